#include "app/Caption.h"

#include "widgets/TextLabel.h"

#include <QLabel>

namespace wtd {

void setCaption(QLabel *label, const QString &caption)
{
    QString text = caption;
    text.replace(u'\r', u'\n');
    if (text == label->text())
        return;
    if (auto *kept = qobject_cast<TextLabel *>(label))
        kept->changeText(text);
    else
        label->setText(text);
}

} // namespace wtd
