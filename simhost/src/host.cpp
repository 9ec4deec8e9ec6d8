#include "host.h"

#include "simhost/driver.h"

#include <filesystem>
#include <memory>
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
