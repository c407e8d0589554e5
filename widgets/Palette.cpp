#include "widgets/Palette.h"

#include <QPalette>
#include <QWidget>

namespace wtd {

void setColors(QWidget *w, TColor text, std::optional<TColor> background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, toQColor(text));
    p.setColor(QPalette::Text, toQColor(text));
    p.setColor(QPalette::ButtonText, toQColor(text));
    if (background) {
        p.setColor(QPalette::Window, toQColor(*background));
        w->setBackgroundRole(QPalette::Window); // not the client area's button face
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

} // namespace wtd
