#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace wtd {

// Creates the application object of the window path. When Qt reaches no window system (DISPLAY
// unset, a display that cannot be opened, an unknown or failing QT_QPA_PLATFORM or -platform), the
// process ends with status 1 after one line on standard error that names what could not be opened
// and how to run without a window, in place of Qt's abort. So does an X screen that Qt cannot
// paint on (an 8-bit one), where the window would stay black. Qt's messages of a start that
// succeeds are passed on unchanged once the object exists.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

// Why the window system just started cannot show the window (empty when it can): on X, a screen
// of fewer than 15 bits of color.
QString screenRefusal();

} // namespace wtd
