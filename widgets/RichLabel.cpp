#include "widgets/RichLabel.h"

namespace wtd {

QString textRunsToHtml(const QList<TextRun> &runs)
{
    QString html = QStringLiteral("<p style=\"margin:0; white-space:pre\">");
    for (const TextRun &run : runs) {
        if (run.color) {
            html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(toQColor(*run.color).name(), run.text.toHtmlEscaped());
        } else {
            html += run.text.toHtmlEscaped();
        }
    }
    html += QStringLiteral("</p>");
    return html;
}

RichLabel::RichLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void RichLabel::setRuns(const QList<TextRun> &runs)
{
    m_runs = runs;
    setText(textRunsToHtml(m_runs));
}

} // namespace wtd
