#pragma once
// The four pictures of a played flight. They need FreeType, libpng and
// PLplot; a build without them plays and checks all the same and says the
// pictures are not available.
#include <filesystem>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace tarnwick::play {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kPlotWidth = 1200, kPlotHeight = 800;

// A part of the simulated screen, in screen coordinates (boxels, y grows
// upward), and the pixels a boxel takes in the picture (the interface scale).
struct ScreenArea {
    int left = 0, bottom = 0, right = kScreenWidth, top = kScreenHeight;
    double scale = 1.0;
};

struct FlightSample {
    double seconds, latitude, longitude, altitudeFeet, airspeedKnots;
};

bool PicturesAvailable();
// Both throw std::runtime_error with a one-line reason.
void WriteScreenPicture(const std::vector<simhost::DrawOp> &screen, const ScreenArea &area,
                        const std::filesystem::path &path);
// The cockpit as the simulated host showed it.
void WritePanelPicture(const simhost::Cockpit &cockpit, const std::filesystem::path &path);
void WriteFlightPlot(const std::vector<FlightSample> &samples, const std::string &title,
                     const std::filesystem::path &path);

}  // namespace tarnwick::play
