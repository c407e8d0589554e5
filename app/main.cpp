#include "Fonts.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WattsToDecibels"));
    wtd::registerFonts();
    TForm1 form;
    form.show();
    return QApplication::exec();
}
