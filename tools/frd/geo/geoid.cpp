#include "geo/geoid.h"

#include <cmath>

#include "failure.h"

#if defined(FRD_WITH_PROJ)
#include <proj.h>

#include <string>
#endif
#if defined(FRD_PROJ_DATA_BESIDE_PROGRAM)
#include "common/program_path.h"
#endif

namespace tarnwick::frd::geo {

#if defined(FRD_WITH_PROJ)

namespace {

#if defined(FRD_PROJ_DATA_BESIDE_PROGRAM)
// The grid and PROJ's database ship in a folder beside the program; the
// program reads them there, whatever the user's environment says.
std::string ProjDataFolder() { return (tools::ProgramPath().parent_path() / "proj").u8string(); }

std::string MissingGrid() {
    return "the EGM96 geoid grid egm96_15.gtx or PROJ's database proj.db is missing from " + ProjDataFolder() +
           ", so heights above the ellipsoid cannot be turned into heights above mean sea level";
}

void UseProjDataFolder(PJ_CONTEXT *context) {
    const std::string folder = ProjDataFolder();
    const char *const paths[] = {folder.c_str()};
    proj_context_set_search_paths(context, 1, paths);
}
#else
std::string MissingGrid() {
    return "the EGM96 geoid grid egm96_15.gtx is not installed (Debian package proj-data), so heights above the "
           "ellipsoid cannot be turned into heights above mean sea level";
}

// PROJ finds its data where the system installed it.
void UseProjDataFolder(PJ_CONTEXT *) {}
#endif

// PROJ's own messages are not shown: frd says in its words what failed.
void IgnoreProjMessage(void *, int, const char *) {}

// Ellipsoidal heights (EPSG:4979) to EGM96 heights (EPSG:5773), made once.
class GeoidTransform {
public:
    GeoidTransform() {
        context_ = proj_context_create();
        proj_log_level(context_, PJ_LOG_NONE);
        proj_log_func(context_, nullptr, IgnoreProjMessage);
        // Only the grid installed on this machine, never one from the network.
        proj_context_set_enable_network(context_, 0);
        UseProjDataFolder(context_);
        transform_ = proj_create_crs_to_crs(context_, "EPSG:4979", "EPSG:4326+5773", nullptr);
    }
    ~GeoidTransform() {
        if (transform_ != nullptr) proj_destroy(transform_);
        proj_context_destroy(context_);
    }
    GeoidTransform(const GeoidTransform &) = delete;
    GeoidTransform &operator=(const GeoidTransform &) = delete;

    double Height(double latitude, double longitude) {
        if (transform_ == nullptr) throw Failure(MissingGrid());
        // Both systems take latitude first, in degrees.
        const PJ_COORD out = proj_trans(transform_, PJ_FWD, proj_coord(latitude, longitude, 0.0, 0.0));
        const double mslOfEllipsoidZero = out.v[2];
        if (!std::isfinite(mslOfEllipsoidZero) || std::fabs(mslOfEllipsoidZero) > 200.0) throw Failure(MissingGrid());
        return -mslOfEllipsoidZero;
    }

private:
    PJ_CONTEXT *context_ = nullptr;
    PJ *transform_ = nullptr;
};

}  // namespace

bool HaveGeoid() { return true; }

double GeoidHeightMetres(double latitude, double longitude) {
    // Built on the first call and reused by later ones.
    static GeoidTransform transform;
    return transform.Height(latitude, longitude);
}

#else

// Tells only which build this is; in the PROJ build a missing grid still shows up as a Failure
// from GeoidHeightMetres.
bool HaveGeoid() { return false; }

double GeoidHeightMetres(double, double) {
    throw Failure(
        "this frd is built without PROJ, so heights above the ellipsoid cannot be turned into heights above "
        "mean sea level (the EGM96 geoid)");
}

#endif

}  // namespace tarnwick::frd::geo
