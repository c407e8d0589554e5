#include "widgets/LogWriter.h"

#include "widgets/RichLog.h"

namespace wtd {

void writeLog(RichLog &log, const LevelValues &levels, const QLocale &locale)
{
    writeLog(log, logElements(levels, locale));
}

void writeLog(RichLog &log, const QList<LogElement> &elements)
{
    log.beginUpdate();
    log.clearContent();
    for (const LogElement &e : elements) {
        switch (e.kind) {
        case LogElement::Kind::Run:
            log.appendRun(e.text, e.color);
            break;
        case LogElement::Kind::LineBreak:
            log.appendLineBreak();
            break;
        case LogElement::Kind::Rule:
            log.appendRule(e.color, e.penWidth, e.penStyle);
            break;
        }
    }
    log.endUpdate();
}

} // namespace wtd
