#pragma once
// The names in a folder, as the host lists them, page by page.

namespace tarnwick {

// Calls each(name, context) for every name the host lists in directory (a
// path ending with its separator), however many the folder holds; names
// the host returns only in part are passed over.
void ForEachFolderName(const char *directory, void (*each)(const char *name, void *context), void *context);

}  // namespace tarnwick
