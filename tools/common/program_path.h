#pragma once
// Where the running program's own file is, for the files shipped beside it.
#include <filesystem>

namespace tarnwick::tools {

// The running program's own file, or an empty path when it cannot be told.
std::filesystem::path ProgramPath();

}  // namespace tarnwick::tools
