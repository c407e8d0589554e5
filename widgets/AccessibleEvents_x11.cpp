#include "widgets/AccessibleEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace wtd {

void announceDescription(QObject *object, const QString &description)
{
    DescriptionAnnouncement event(object, description);
    QAccessible::updateAccessibility(&event);
    if (!QAccessible::isActive())
        return;
    // Qt's bridge talks to the accessibility bus over the connection it names "a11y"; without it
    // (no bus, or another platform's bridge) Qt's own event above is all there is.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
        + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
    bus.send(signal);
}

} // namespace wtd
