#include "host.h"

#include <filesystem>
#include <system_error>

namespace simhost {

Host::Host() {
    AddStandardDatarefs(datarefs);
    std::error_code ignored;
    facts.systemPath = std::filesystem::current_path(ignored).string();
    if (facts.systemPath.empty() || facts.systemPath.back() != '/') facts.systemPath += '/';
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
