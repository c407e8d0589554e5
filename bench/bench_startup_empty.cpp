// The second reference for bench/startup.sh: an empty main window with the program's 818 x 642
// client area, no text at all, built with the same flags, start-up probe added.
#include "firstframe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(818, 642);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
