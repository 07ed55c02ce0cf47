/*
 * Asks the desktop's screen-saver service over D-Bus to hold off, and keeps the returned cookie to
 * lift that request later. Destroying the object releases a hold still in place.
 */
#include "game/app/screen_saver.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>

namespace qor {

namespace {

bool BusAvailable() {
  if (QGuiApplication::platformName() == "offscreen") return false;
  if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return false;
  return QDBusConnection::sessionBus().isConnected();
}

}  // namespace

ScreenSaverInhibitor::~ScreenSaverInhibitor() { Hold(false); }

void ScreenSaverInhibitor::Hold(bool hold) {
  if (hold == m_held) return;
  // Recorded before the bus is checked, so IsHeld reports what was asked for, not whether the
  // service agreed.
  m_held = hold;
  if (!BusAvailable()) return;
  QDBusInterface service("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                         "org.freedesktop.ScreenSaver", QDBusConnection::sessionBus());
  if (!service.isValid()) return;
  if (hold) {
    QDBusReply<uint32_t> reply = service.call("Inhibit", QString("Qor"), QString("A mission is running"));
    // Without a valid reply there is no cookie, and the later release sends nothing.
    m_hasCookie = reply.isValid();
    if (m_hasCookie) m_cookie = reply.value();
  } else if (m_hasCookie) {
    service.call("UnInhibit", m_cookie);
    m_hasCookie = false;
  }
}

}  // namespace qor
