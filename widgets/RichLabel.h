#pragma once

#include "core/Colors.h"

#include <QLabel>
#include <QList>

#include <optional>

namespace wtd {

// A piece of text in one color; without a color it takes the label's text color.
struct TextRun
{
    QString text;
    std::optional<TColor> color;
};

// The runs as one HTML paragraph, texts escaped, with no space added between the runs.
QString textRunsToHtml(const QList<TextRun> &runs);

// Transparent one-paragraph label whose text is a sequence of colored runs, in the label's font.
class RichLabel : public QLabel
{
    Q_OBJECT
public:
    explicit RichLabel(QWidget *parent = nullptr);

    void setRuns(const QList<TextRun> &runs);
    const QList<TextRun> &runs() const { return m_runs; }

private:
    QList<TextRun> m_runs;
};

} // namespace wtd
