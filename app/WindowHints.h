#pragma once

#include <array>
#include <cstdint>

class QWidget;

namespace wtd {

// What a fixed-size top-level window lets the window manager offer: the main window a title bar
// with its menu, minimise and close; the about box a bare title bar.
enum class TitleButtons { MenuMinimiseClose, None };

// The _MOTIF_WM_HINTS property for a fixed window with these buttons: flags, functions,
// decorations, input mode, status. Both the function and the decoration bits are set, since
// window managers differ in which they read; neither resizing nor maximising is ever offered.
std::array<std::uint32_t, 5> motifWmHints(TitleButtons buttons);

// Writes motifWmHints(buttons) on `window` each time it is shown on X, after Qt has written its own
// (Qt always offers resizing and, for a title bar without buttons, leaves the decorations to the
// manager). No effect on other window systems.
void keepWindowHints(QWidget *window, TitleButtons buttons);

} // namespace wtd
