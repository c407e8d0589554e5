#include "app/CommandLine.h"
#include "app/Process.h"
#include "app/WindowSystem.h"
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "version.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Read before any application object exists: help, version, printing and errors run on a
    // QCoreApplication and never load a window system.
    wtd::prepareStandardStreams();
    const wtd::CommandLine commandLine = wtd::parseCommandLine(wtd::programArguments(argc, argv));
    if (commandLine.action != wtd::CommandLine::Action::OpenWindow)
        return wtd::runWithoutWindow(argc, argv, commandLine);

    // Without a window system this ends the process with one line and status 1.
    const std::unique_ptr<QApplication> app = wtd::createApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WattsToDecibels"));
    QApplication::setApplicationVersion(QStringLiteral(WTD_VERSION_STRING));
    QApplication::setOrganizationDomain(QStringLiteral("wattstodecibels.org"));
    // The installed desktop entry's id: Wayland compositors find the icon and the menu entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wattstodecibels.WattsToDecibels"));
    wtd::registerFonts();
    wtd::TForm1 form;
    wtd::applyStartOptions(form, commandLine.options);
    form.show();
    // The main window already carries the icon; other windows share it without decoding it again.
    // Set after the window exists: set before, the window system would get the icon twice, once
    // as the application's when the window is made and once as the window's own.
    QApplication::setWindowIcon(form.windowIcon());
    return QApplication::exec();
}
