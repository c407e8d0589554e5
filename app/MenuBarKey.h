#pragma once

class QMainWindow;

namespace wtd {

// F10 opens the first menu of the window's menu bar, as in every desktop program; it is also the
// way in where a screen reader takes the lone Alt.
void addMenuBarKey(QMainWindow *window);

} // namespace wtd
