#pragma once

#include "core/Colors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace wtd {

// One run of text in one color. '\n' in the text is a paragraph end; no color means the reader's
// default (RTF color index 0).
struct RtfRun
{
    QString text;
    std::optional<TColor> color;

    friend bool operator==(const RtfRun &, const RtfRun &) = default;
};

struct RtfDocument
{
    QString fontFamily;      // the document's font; empty when unknown
    int fontHalfPoints = 24; // RTF's \fs unit; 24 (12 pt) is RTF's own default
    QList<RtfRun> runs;      // consecutive runs never share a color (see appendRtfText)
    // Shading under every character; none leaves the reader's page (white) showing.
    std::optional<TColor> background;

    QString plainText() const; // the runs' texts, '\n' for paragraph ends
};

// RTF's \fs unit (half points) for a font given in pixels at the usual 96 per inch.
int rtfHalfPointsForPixels(int pixels);

// Appends `text` to `runs`, joining it to the last run when the colors are equal, so that equal
// content always gives equal run lists.
void appendRtfText(QList<RtfRun> &runs, QStringView text, std::optional<TColor> color);

// Valid RTF: one sans-serif font (\fswiss, so that a reader without it takes its own sans-serif
// face), a color table of the colors used, \cfN for every run, \par for every '\n', and a
// background as character shading (\chcbpat, which Word and LibreOffice draw) with the same
// color as highlight (\highlight, for RichEdit-based readers).
// The output is 7-bit ASCII: '\', '{' and '}' are escaped, other characters beyond ASCII are
// written as \uN with '?' as the fallback. No terminating NUL.
QByteArray writeRtf(const RtfDocument &doc);

// Reads text, colors and paragraph ends from RTF. Destinations that carry no text of the document
// (font and color tables, stylesheet, info, pictures, \* groups, ...) are skipped; \'hh is read as
// Windows-1252. Input that is not RTF, larger than kMaxRtfInput or nested deeper than kMaxRtfDepth
// gives no result; any other damage (unbalanced braces, cut input, absurd numbers) is tolerated.
// Time and memory are linear in the input.
std::optional<RtfDocument> readRtf(QByteArrayView rtf);

inline constexpr qsizetype kMaxRtfInput = 64 * 1024 * 1024;
inline constexpr int kMaxRtfDepth = 1000;

} // namespace wtd
