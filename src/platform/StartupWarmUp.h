#pragma once
// Work of the start-up that waits on the system rather than on the program:
// the connection to the desktop's session bus, which the accessibility support
// of the windows opens when the first window needs it (where no session bus
// runs, the bus is even started first). It begins on a worker thread right
// after the application object is made, while the main thread builds the
// windows; the accessibility support then waits only for what is left. Qt's
// D-Bus connections may be opened from any thread.
#include <thread>

namespace brivex {

class StartupWarmUp {
  public:
    // Needs the QGuiApplication; starts the work when openBus is set.
    explicit StartupWarmUp(bool openBus = true);
    // Waits for the work to end.
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

  private:
    std::thread m_bus;
};

} // namespace brivex
