#pragma once

class QMimeData;

namespace wtd {

// Puts `data` on the clipboard, taking it over. On X through Qt's clipboard, every format Qt
// offers for it. On Windows the formats alone, each written as it is: "text/plain" as Unicode text
// and "Rich Text Format" under that registered name, with nothing of OLE's beside them.
void putOnClipboard(QMimeData *data);

} // namespace wtd
