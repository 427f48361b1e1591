#pragma once
// Work of the start-up that must happen before the application object
// exists, made once as the first thing in main:
// - Where no session bus is known and none can be found or started (no bus
//   socket in the runtime folder, no dbus-launch), the bus library would still
//   fork a child to look for one when the accessibility support first asks.
//   That fork costs the whole process a second fault on every page it writes
//   afterwards; the bus address is set to one that fails at once instead, so
//   the outcome (no bus) is the same without the fork.
// Free of Qt: nothing here may need the application object.
namespace brivex {

class EarlyStart {
  public:
    // Does the work; call it before any other thread exists (it may set an
    // environment variable).
    EarlyStart();

    // Whether the session bus was found to be unreachable and its address set
    // so that a connection fails at once.
    bool busUnreachable() const { return m_busUnreachable; }

    // The decision behind busUnreachable(): no address set, no socket at
    // <runtimeDir>/bus and no dbus-launch in any folder of searchPath (folders
    // separated by ':', an empty one meaning the current folder).
    static bool sessionBusUnreachable(const char *address, const char *runtimeDir,
                                      const char *searchPath);

  private:
    bool m_busUnreachable = false;
};

} // namespace brivex
