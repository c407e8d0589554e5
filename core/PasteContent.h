#pragma once

#include "core/Rtf.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace wtd {

// What one paste into the log may bring, and what the log may hold after it, so that repeated
// pastes cannot grow it without end. The figures keep the insertion and the layout that follows it
// within 100 ms on a shown log (bench/bench_paste.cpp measures the costliest accepted shapes); a
// paste beyond any of them inserts nothing.
inline constexpr qsizetype kMaxPasteCharacters = 10000; // line ends included
inline constexpr qsizetype kMaxPasteParagraphs = 1000;  // line ends in the pasted text
inline constexpr qsizetype kMaxPasteRuns = 1000;        // color runs of pasted rich text
inline constexpr qsizetype kMaxLogCharacters = 12000;
inline constexpr qsizetype kMaxLogParagraphs = 1200;
inline constexpr qsizetype kMaxLogRuns = 1200; // runs of one format, the log's rules included
// Shaping one long cluster (a letter with thousands of marks, a chain of joined emoji) and text
// that keeps changing direction cost far more than their length: Unicode's stream-safe text allows
// 30 marks after a letter; a change is a step between left-to-right and right-to-left letters, or
// a direction control. The changes count in the paste and in the log after it.
inline constexpr qsizetype kMaxCluster = 32; // UTF-16 code units of one grapheme cluster
inline constexpr qsizetype kMaxDirectionChanges = 500;
// Raw clipboard data read at all. RTF beyond this (pictures, mostly) gives way to the plain-text
// form; HTML beyond it is not converted.
inline constexpr qsizetype kMaxPasteRtfBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kMaxPasteHtml = 512 * 1024;
// The bytes of a text or HTML form read from another program at most: the longest that can still
// decode within the character limits (three UTF-8 bytes a UTF-16 unit, and a trailing NUL or a
// byte-order mark). Reading stops as soon as a transfer passes them.
inline constexpr qsizetype kMaxPasteTextBytes = 3 * kMaxPasteCharacters + 1;
inline constexpr qsizetype kMaxPasteHtmlBytes = 3 * kMaxPasteHtml + 2;

struct PasteSize
{
    qsizetype characters = 0;
    qsizetype paragraphs = 0;
    qsizetype runs = 0;
    qsizetype directionChanges = 0;
    qsizetype longestCluster = 0;

    bool fits() const
    {
        return characters <= kMaxPasteCharacters && paragraphs <= kMaxPasteParagraphs
            && runs <= kMaxPasteRuns && directionChanges <= kMaxDirectionChanges
            && longestCluster <= kMaxCluster;
    }
};

// Every character that starts a new paragraph or line when the text is inserted into a document:
// LF, CR, the Unicode line and paragraph separators and the two frame marks.
bool isLineEnd(QChar c);

// `text` without NUL and the other C0 control characters (tab and the line ends LF and CR apart),
// DEL and the C1 controls U+0080 to U+009F: pasted text keeps none of them, so no copy of the log
// carries them on.
QString withoutControlCharacters(QString text);

qsizetype directionChanges(QStringView text);
// The longest grapheme cluster of `text`, in UTF-16 code units.
qsizetype longestCluster(QStringView text);

// The size of a paste; beyond the character limit only that is measured.
PasteSize pasteSizeOf(QStringView text);
PasteSize pasteSizeOf(const RtfDocument &doc);

// The plain text of an HTML fragment, read as text only: tags are dropped (block ends and <br>
// become line ends, cells a tab), script and style bodies and comments are skipped, blanks collapse
// as a browser collapses them and the common character references are decoded. Nothing is laid out
// or loaded; time is linear in the input. Input longer than kMaxPasteHtml gives no result.
std::optional<QString> htmlToPlainText(QStringView html);

// The text of an HTML form as the clipboard gives it: UTF-16 with a byte-order mark, or without
// one as some browsers write it, else the charset the page declares, UTF-8 by default.
QString decodeHtml(const QByteArray &bytes);
// A file manager's text/uri-list as plain text: its URLs (comments skipped) readable, one a line.
QString uriListAsText(QByteArrayView list);

} // namespace wtd
