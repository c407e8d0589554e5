#pragma once

#include <QAccessible>
#include <QString>

class QObject;

namespace wtd {

// Qt's description change of announceDescription(), carrying the text it announces (for
// in-process listeners such as tests; Qt's own bridge reads only the object).
class DescriptionAnnouncement : public QAccessibleEvent
{
public:
    DescriptionAnnouncement(QObject *object, QString text)
        : QAccessibleEvent(object, QAccessible::DescriptionChanged)
        , m_text(std::move(text))
    {
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Tells assistive technology that an object's accessible description is now `description`.
//
// Qt 6.4's AT-SPI bridge sends a description change with the object in place of the new text, so
// Orca 43 speaks nothing for it. Besides Qt's own event (for in-process listeners and readers that
// ask again), the same AT-SPI signal goes out with the text, from the object's path on Qt's
// accessibility connection: a reader then speaks it while the object has the focus.
void announceDescription(QObject *object, const QString &description);

} // namespace wtd
