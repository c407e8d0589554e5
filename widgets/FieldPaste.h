#pragma once

class QLineEdit;

namespace wtd {

// A line edit's pastes that never wait for another program. On X, Ctrl+V, Shift+Insert, the middle
// button and the context menu's Paste read another program's clipboard or selection off the
// window's thread (SelectionPaste) and insert its plain text once it has arrived; while one is on
// its way, another starts nothing. The context menu asks no owner to open: its Paste is offered
// when the clipboard has an owner. Our own clipboard, and other platforms, paste as the line edit
// always does.
void readPastesOffThread(QLineEdit *edit);

} // namespace wtd
