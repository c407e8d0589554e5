#include "app/Caption.h"

#include <QLabel>

namespace wtd {

void setCaption(QLabel *label, const QString &caption)
{
    QString text = caption;
    text.replace(u'\r', u'\n');
    if (text != label->text())
        label->setText(text);
}

} // namespace wtd
