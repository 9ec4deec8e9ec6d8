#pragma once
// Which names are data files: the file dialog lists them, the tools judge
// and place files by the same rule.

namespace tarnwick {

// The default extension of a data file, added to a typed name without one.
extern const char *const DataFileExtension;

// The text from the name's last '.' is ".frd" in any case, as Windows file
// names are case-blind.
bool IsDataFileName(const char *name);

}  // namespace tarnwick
