#pragma once
// Work of the start-up that can begin before the application object exists,
// made once as the first thing in main:
// - The font configuration (the system's font list and its rules) is read on
//   a worker thread while the application connects to the display. Reading
//   it is the largest part of the first text the main window measures, and
//   nothing else needs it before then.
// - Where no session bus is known and none can be found or started (no bus
//   socket in the runtime folder, no dbus-launch), the bus library would still
//   fork a child to look for one when the accessibility support first asks.
//   That fork costs the whole process a second fault on every page it writes
//   afterwards; the bus address is set to one that fails at once instead, so
//   the outcome (no bus) is the same without the fork.
// Free of Qt: nothing here may need the application object.
#include <thread>

namespace brivex {

class EarlyStart {
  public:
    // Starts the work; call it before any other thread exists (it may set an
    // environment variable).
    EarlyStart();
    // Waits for the worker thread.
    ~EarlyStart();
    EarlyStart(const EarlyStart &) = delete;
    EarlyStart &operator=(const EarlyStart &) = delete;

    // Waits until the font configuration has been read. Call before the first
    // font is used, so the application does not read it a second time.
    void waitForFonts();

    // Whether the session bus was found to be unreachable and its address set
    // so that a connection fails at once.
    bool busUnreachable() const { return m_busUnreachable; }

    // The decision behind busUnreachable(): no address set, no socket at
    // <runtimeDir>/bus and no dbus-launch in any folder of searchPath (folders
    // separated by ':', an empty one meaning the current folder).
    static bool sessionBusUnreachable(const char *address, const char *runtimeDir,
                                      const char *searchPath);

  private:
    std::thread m_fonts;
    bool m_busUnreachable = false;
};

} // namespace brivex
