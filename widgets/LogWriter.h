#pragma once

#include "core/LogContent.h"

namespace wtd {

class RichLog;

// Rewrites the whole log with logElements() inside one update bracket.
void writeLog(RichLog &log, const LevelValues &levels, const QLocale &locale = QLocale());
// Rewrites the whole log with `elements` inside one update bracket.
void writeLog(RichLog &log, const QList<LogElement> &elements);

} // namespace wtd
