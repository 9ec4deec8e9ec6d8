#pragma once
// Text from outside (file names, cells of an input) as the tools show it in
// a message: control characters as \xNN, so that a message stays one line
// and never drives the terminal.
#include <string>

namespace tarnwick::tools {

std::string Printable(const std::string &text);

}  // namespace tarnwick::tools
