#include "host.h"

#include <filesystem>
#include <system_error>

namespace simhost {

Host::Host() {
    AddStandardDatarefs(datarefs);
    std::error_code ignored;
    facts.systemPath = AsFolderPath(std::filesystem::current_path(ignored).string());
}

std::string AsFolderPath(std::string path) {
    // Windows takes '/' as a separator too.
    const bool endsWithSeparator = !path.empty() && (path.back() == '/' || path.back() == DirectorySeparator);
    if (!endsWithSeparator) path += DirectorySeparator;
    return path;
}

Host &TheHost() {
    static Host host;
    return host;
}

Host &HostFor(const char *function) {
    Host &host = TheHost();
    host.diagnostics.Record(function);
    return host;
}

}  // namespace simhost
