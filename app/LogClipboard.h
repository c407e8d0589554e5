#pragma once

class QWidget;

namespace wtd {
class RichLog;

// "Copy log text (RTF)": the whole log as RTF alone on the clipboard. From then on a paste into the
// log accepts RTF only.
void copyLogRtf(RichLog &log);

// "Copy log text (B/W)": the log's plain text, and the same text as one run of RTF in the default
// color, copied together from a hidden editor owned by `owner` that lives only for this call.
void copyLogPlain(RichLog &log, QWidget *owner);

} // namespace wtd
