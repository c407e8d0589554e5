#include "app/WindowHints.h"

namespace wtd {

// Windows draws the title bar from the window's flags (Qt's fixed-size dialog hint keeps it from
// being resized or maximised): nothing to add.
void keepWindowHints(QWidget *, TitleButtons) { }

} // namespace wtd
