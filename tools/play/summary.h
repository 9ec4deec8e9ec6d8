#pragma once
// What the tool tells the user about one played flight.
#include <string>
#include <vector>

#include "session.h"

namespace tarnwick::play {

struct FlightReport {
    std::string flight;              // the path as given
    std::vector<std::string> notes;  // renamed for the dialog, folder kept, pictures missing
    std::vector<std::string> written;
    double pictureSeconds = 0;
    bool pictureFailed = false;
};

// The full summary, several lines.
std::string SummaryText(const FlightReport &report, const FlightResult &result);
// One line, for --quiet.
std::string SummaryLine(const FlightReport &report, const FlightResult &result);

}  // namespace tarnwick::play
