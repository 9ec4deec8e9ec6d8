#include "host.h"

#include "simhost/driver.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace simhost {

Host::Host() {
    AddStandardDatarefs(datarefs);
    std::error_code ignored;
    facts.systemPath = std::filesystem::current_path(ignored).string();
    if (facts.systemPath.empty() || facts.systemPath.back() != '/') facts.systemPath += '/';
}

namespace {

std::unique_ptr<Host> &HostSlot() {
    static std::unique_ptr<Host> host;
    return host;
}

}  // namespace

Host &TheHost() {
    std::unique_ptr<Host> &host = HostSlot();
    if (!host) host = std::make_unique<Host>();
    return *host;
}

void ResetHost() {
    std::unique_ptr<Host> &host = HostSlot();
    if (host && host->plugin.Loaded()) UnloadPlugin();
    host = std::make_unique<Host>();
}

Host &HostFor(const char *function) {
    Host &host = TheHost();
    host.diagnostics.Record(function);
    return host;
}

}  // namespace simhost
