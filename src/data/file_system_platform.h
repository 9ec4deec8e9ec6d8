#pragma once
// Between file_system.cpp and the two system files: the pieces the shared
// code needs from the system, and the shared pieces the system files use.
#include <cstdio>
#include <string>

namespace tarnwick {

// How often a fresh name is tried before giving up.
constexpr int CreateAttempts = 64;

// ---- Each system's own (file_system_posix.cpp, file_system_windows.cpp) ----

bool IsSeparator(char c);
// The folder's full path with every link resolved; empty when it cannot be opened.
std::string ResolvedFolder(const std::string &folder);
// Creates path only when no file or link has it. Null with `taken` set when
// the name is in use, null alone for any other failure.
std::FILE *CreateExclusively(const std::string &path, bool *taken);

// ---- Shared (file_system.cpp) ----

// A fresh name beside target that a save uses while it works.
std::string TemporaryNameBeside(const char *target);

}  // namespace tarnwick
