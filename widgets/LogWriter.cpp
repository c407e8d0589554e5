#include "widgets/LogWriter.h"

#include "core/PaintCache.h"
#include "widgets/RichLog.h"

namespace wtd {

void writeLog(RichLog &log, const LevelValues &levels, const QLocale &locale)
{
    writeLog(log, logElements(levels, locale));
}

void writeLog(RichLog &log, const QList<LogElement> &elements, QList<int> *runStarts)
{
    if (runStarts)
        runStarts->clear();
    log.beginUpdate();
    log.clearContent();
    for (const LogElement &e : elements) {
        if (runStarts)
            runStarts->append(e.kind == LogElement::Kind::Run ? log.endPosition() : -1);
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

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

bool LogUpdater::sameShape(const QList<LogElement> &elements) const
{
    if (elements.size() != m_shown.size() || m_runStarts.size() != m_shown.size())
        return false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const LogElement &now = elements[i];
        const LogElement &was = m_shown[i];
        if (now.kind != was.kind)
            return false;
        if (now.kind != LogElement::Kind::Run) {
            if (now != was)
                return false;
            continue;
        }
        // An empty run leaves no fragment behind; a line break would make a new paragraph.
        if (now.color != was.color || now.text.isEmpty() || was.text.isEmpty()
            || hasLineBreak(now.text) || hasLineBreak(was.text))
            return false;
    }
    return true;
}

void LogUpdater::write(RichLog &log, const QList<LogElement> &elements)
{
    // From scratch (core/PaintCache.h), every list is written whole.
    const bool untouched = !log.isTouched() && !paintFromScratch();
    if (untouched && elements == m_shown)
        return;
    if (!untouched || !sameShape(elements)) {
        writeLog(log, elements, &m_runStarts);
        m_shown = elements;
        log.markUntouched();
        return;
    }
    QList<RichLog::RunText> changed;
    int shift = 0;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (m_runStarts[i] < 0)
            continue;
        const QString &was = m_shown[i].text;
        const QString &now = elements[i].text;
        if (now != was)
            changed.append({m_runStarts[i], int(was.size()), now, elements[i].color});
        m_runStarts[i] += shift;
        shift += int(now.size() - was.size());
    }
    log.replaceRuns(changed);
    m_shown = elements;
    log.markUntouched();
}

} // namespace wtd
