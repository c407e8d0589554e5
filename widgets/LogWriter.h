#pragma once

#include "core/LogContent.h"

namespace wtd {

class RichLog;

// Rewrites the whole log with logElements() inside one update bracket.
void writeLog(RichLog &log, const LevelValues &levels, const QLocale &locale = QLocale());
// Rewrites the whole log with `elements` inside one update bracket. With `runStarts`, also gives
// where each element went in the document (-1 for the elements that are not runs).
void writeLog(RichLog &log, const QList<LogElement> &elements, QList<int> *runStarts = nullptr);

// Keeps a log showing a list of elements. While the log is untouched since the last write and the
// new list differs from the shown one only in the texts of runs (none with a line break), only
// those runs are replaced: the document is the one a rewrite would make, laid out and painted
// again only where it changed. Otherwise, and from scratch (core/PaintCache.h), the log is
// rewritten whole.
class LogUpdater
{
public:
    // `untouched`: nothing but this updater changed the log since its last write.
    void write(RichLog &log, const QList<LogElement> &elements, bool untouched);

private:
    bool sameShape(const QList<LogElement> &elements) const;

    QList<LogElement> m_shown;
    QList<int> m_runStarts;
};

} // namespace wtd
