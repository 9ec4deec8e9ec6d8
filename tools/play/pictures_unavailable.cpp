// The pictures in a build without FreeType, libpng and PLplot.
#include <stdexcept>

#include "pictures.h"

namespace tarnwick::play {

// Lets a caller ask first, since the three writers below throw in this build instead of returning
// quietly without a file.
bool PicturesAvailable() { return false; }

// The parameters are unnamed because nothing reads them; no file is touched before the throw.
void WriteScreenPicture(const std::vector<simhost::DrawOp> &, const ScreenArea &, const std::filesystem::path &) {
    throw std::runtime_error("pictures are not available in this build");
}

void WritePanelPicture(const simhost::Cockpit &, const std::filesystem::path &) {
    throw std::runtime_error("pictures are not available in this build");
}

void WriteFlightPlot(const std::vector<FlightSample> &, const std::string &, const std::filesystem::path &) {
    throw std::runtime_error("pictures are not available in this build");
}

}  // namespace tarnwick::play
