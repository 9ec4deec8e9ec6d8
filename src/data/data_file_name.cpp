/*
 * Compares the text from the last dot, ignoring case: "a.FRD" matches, "a.frd.bak" does not. The
 * name must not be null.
 */
#include "data/data_file_name.h"

#include <cctype>
#include <cstring>

namespace tarnwick {

const char *const DataFileExtension = ".frd";

bool IsDataFileName(const char *name) {
    const char *dot = std::strrchr(name, '.');
    if (dot == nullptr || std::strlen(dot) != std::strlen(DataFileExtension)) return false;
    for (std::size_t i = 0; dot[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(dot[i])) != DataFileExtension[i]) return false;
    return true;
}

}  // namespace tarnwick
