/*
 * Decides before Qt starts whether a session bus can be reached, and on Linux sets
 * DBUS_SESSION_BUS_ADDRESS to a failing address when it cannot. The constructor gathers the
 * environment and a search path and passes them to the static sessionBusUnreachable. That function
 * checks the address first, then the socket in the runtime folder, then each folder of the path
 * for dbus-launch.
 */
#include "platform/EarlyStart.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brivex {

namespace {

bool isExecutable(const std::string &path) {
    struct stat st {};
    // Only a regular file with execute permission counts; a folder named dbus-launch does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

bool EarlyStart::sessionBusUnreachable(const char *address, const char *runtimeDir,
                                       const char *searchPath) {
    if (address && *address)
        return false;
    if (runtimeDir && *runtimeDir) {
        struct stat st {};
        if (::stat((std::string(runtimeDir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return false;
    }
    const std::string path = searchPath ? searchPath : "";
    std::size_t at = 0;
    // The <= lets a trailing ':' yield a last empty field: "a:" checks "a" and then ".", and an
    // empty path checks "." once.
    while (at <= path.size()) {
        std::size_t end = path.find(':', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string dir = end > at ? path.substr(at, end - at) : std::string(".");
        if (isExecutable(dir + "/dbus-launch"))
            return false;
        at = end + 1;
    }
    return true;
}

EarlyStart::EarlyStart() {
#ifdef __linux__
    // The bus library looks for dbus-launch in its own folder first, then
    // along the search path.
    const char *path = std::getenv("PATH");
    // The fixed folders come first; the user's PATH is appended after a colon only when it is set.
    const std::string searched =
        std::string("/usr/bin:/bin:/usr/local/bin") + (path ? ":" : "") + (path ? path : "");
    if (sessionBusUnreachable(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                              std::getenv("XDG_RUNTIME_DIR"), searched.c_str())) {
        // "disabled:" names no transport: a connection fails at once.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        m_busUnreachable = true;
    }
#endif
}

} // namespace brivex
