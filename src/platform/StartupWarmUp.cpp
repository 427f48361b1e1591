#include "platform/StartupWarmUp.h"

#include <QGuiApplication>
#ifdef BRIVEX_HAVE_QTDBUS
#include <QDBusConnection>
#endif

namespace brivex {

StartupWarmUp::StartupWarmUp(bool openBus) {
#ifdef BRIVEX_HAVE_QTDBUS
    if (!openBus || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Only where the accessibility support talks to the session bus anyway:
    // the desktop platforms of Linux, not the offscreen one.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        m_bus = std::thread([] { (void)QDBusConnection::sessionBus(); });
#else
    (void)openBus;
#endif
}

StartupWarmUp::~StartupWarmUp() {
    if (m_bus.joinable())
        m_bus.join();
}

} // namespace brivex
