#include "widgets/AccessibleEvents.h"

namespace wtd {

// Qt's UI Automation bridge reads the description from the object when the event comes.
void announceDescription(QObject *object, const QString &description)
{
    DescriptionAnnouncement event(object, description);
    QAccessible::updateAccessibility(&event);
}

} // namespace wtd
