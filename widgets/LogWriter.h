#pragma once

#include "core/LogContent.h"

namespace wtd {

class RichLog;

// Rewrites the whole log with logElements() inside one update bracket.
void writeLog(RichLog &log, const LevelValues &levels, const QLocale &locale = QLocale());
// Rewrites the whole log with `elements` inside one update bracket. With `runStarts`, also gives
// where each element went in the document (-1 for the elements that are not runs).
void writeLog(RichLog &log, const QList<LogElement> &elements, QList<int> *runStarts = nullptr);

// Keeps a log showing a list of elements, and alone decides how a new list reaches it. While
// nothing but this updater changed the log since its last write (RichLog::isTouched()):
// - the list it already shows changes nothing;
// - a list that differs only in the texts of runs (none with a line break) replaces just those
//   runs: the document is the one a rewrite would make, laid out and painted again only where it
//   changed.
// Otherwise, and from scratch (core/PaintCache.h), the log is rewritten whole.
class LogUpdater
{
public:
    void write(RichLog &log, const QList<LogElement> &elements);

private:
    bool sameShape(const QList<LogElement> &elements) const;

    QList<LogElement> m_shown;
    QList<int> m_runStarts;
};

} // namespace wtd
