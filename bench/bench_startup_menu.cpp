// The main reference for bench/startup.sh: a main window that also draws text, with a menu bar of
// three menus and one label on the program's 818 x 642 client area, built with the same flags,
// start-up probe added. Any window with text pays for the text stack; this one pays for it too.
#include "firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(818, 642);
    window.setCentralWidget(client);
    QMenuBar *bar = window.menuBar();
    bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    bar->addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Copy"));
    bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About..."));
    auto *label = new QLabel(QStringLiteral("Sound Pressure Level at 1 m"), client);
    label->setGeometry(16, 16, 225, 26);
    window.show();
    return QApplication::exec();
}
