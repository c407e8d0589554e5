#pragma once

#include "Rtf.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace wtd {

// What one paste into the log may bring. The figures keep the insertion and the layout that follows
// it within 100 ms on a shown log (bench/bench_paste.cpp measures the largest accepted shapes); a
// paste beyond any of them inserts nothing.
inline constexpr qsizetype kMaxPasteCharacters = 20000; // line ends included
inline constexpr qsizetype kMaxPasteParagraphs = 2000;  // line ends in the pasted text
inline constexpr qsizetype kMaxPasteRuns = 2000;        // colour changes in pasted rich text
// The log after a paste: repeated pastes cannot grow it without end.
inline constexpr qsizetype kMaxLogCharacters = 20000;
// Raw clipboard data read at all. RTF beyond this (pictures, mostly) gives way to the plain-text
// form; HTML beyond it is not converted.
inline constexpr qsizetype kMaxPasteRtfBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kMaxPasteHtml = 1024 * 1024;

struct PasteSize
{
    qsizetype characters = 0;
    qsizetype paragraphs = 0;
    qsizetype runs = 0;

    bool fits() const
    {
        return characters <= kMaxPasteCharacters && paragraphs <= kMaxPasteParagraphs
            && runs <= kMaxPasteRuns;
    }
};

// Every character that starts a new paragraph or line when the text is inserted into a document:
// LF, CR, the Unicode line and paragraph separators and the two frame marks.
bool isLineEnd(QChar c);

PasteSize pasteSizeOf(QStringView text);
PasteSize pasteSizeOf(const RtfDocument &doc);

// The plain text of an HTML fragment, read as text only: tags are dropped (block ends and <br>
// become line ends, cells a tab), script and style bodies and comments are skipped, blanks collapse
// as a browser collapses them and the common character references are decoded. Nothing is laid out
// or loaded; time is linear in the input. Input longer than kMaxPasteHtml gives no result.
std::optional<QString> htmlToPlainText(QStringView html);

} // namespace wtd
