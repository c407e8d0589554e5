#include "app/frmMain.h"
#include "core/Fonts.h"
#include "version.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WattsToDecibels"));
    QApplication::setApplicationVersion(QStringLiteral(WTD_VERSION_STRING));
    QApplication::setOrganizationDomain(QStringLiteral("wattstodecibels.org"));
    // The installed desktop entry's id: Wayland compositors find the icon and the menu entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wattstodecibels.WattsToDecibels"));
    wtd::registerFonts();
    TForm1 form;
    // The main window already carries the icon; other windows share it without decoding it again.
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    return QApplication::exec();
}
