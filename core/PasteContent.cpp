#include "core/PasteContent.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <array>

namespace wtd {

bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

QString withoutControlCharacters(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
    });
    return text;
}

qsizetype directionChanges(QStringView text)
{
    qsizetype changes = 0;
    int last = -1; // the last strong direction: 0 left to right, 1 right to left
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            changes += last == 1 ? 1 : 0;
            last = 0;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            changes += last == 0 ? 1 : 0;
            last = 1;
            break;
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            ++changes;
            break;
        default:
            break;
        }
    }
    return changes;
}

qsizetype longestCluster(QStringView text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype longest = 0, from = 0;
    for (qsizetype at = clusters.toNextBoundary(); at >= 0; at = clusters.toNextBoundary()) {
        longest = std::max(longest, at - from);
        from = at;
    }
    return longest;
}

PasteSize pasteSizeOf(QStringView text)
{
    PasteSize s;
    s.characters = text.size();
    s.runs = text.isEmpty() ? 0 : 1;
    for (const QChar c : text)
        s.paragraphs += isLineEnd(c) ? 1 : 0;
    if (s.characters <= kMaxPasteCharacters) { // refused anyway otherwise
        s.directionChanges = directionChanges(text);
        s.longestCluster = longestCluster(text);
    }
    return s;
}

PasteSize pasteSizeOf(const RtfDocument &doc)
{
    qsizetype characters = 0;
    for (const RtfRun &run : doc.runs)
        characters += run.text.size();
    PasteSize s;
    if (characters > kMaxPasteCharacters)
        s.characters = characters;
    else
        s = pasteSizeOf(doc.plainText());
    s.runs = doc.runs.size();
    return s;
}

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Builds the text with the blanks collapsed: a run of blanks is one space, none at a line's start
// or end.
class TextSink
{
public:
    void text(QChar c)
    {
        if (m_pendingSpace && !m_out.isEmpty() && !m_out.endsWith(u'\n') && !m_out.endsWith(u'\t'))
            m_out += u' ';
        m_pendingSpace = false;
        m_out += c;
    }
    void space() { m_pendingSpace = true; }
    void lineEnd()
    {
        m_pendingSpace = false;
        m_out += u'\n';
    }
    void paragraphEnd()
    {
        m_pendingSpace = false;
        if (!m_out.isEmpty() && !m_out.endsWith(u'\n'))
            m_out += u'\n';
    }
    void cellEnd()
    {
        m_pendingSpace = false;
        m_out += u'\t';
    }
    QString result()
    {
        while (!m_out.isEmpty() && isHtmlSpace(m_out.back()))
            m_out.chop(1);
        return m_out;
    }

private:
    QString m_out;
    bool m_pendingSpace = false;
};

// Returns the character a reference stands for, or nothing when `ref` (the text between '&' and
// ';') is not one we know.
std::optional<char32_t> decodeReference(QStringView ref)
{
    struct Named
    {
        const char16_t *name;
        char32_t code;
    };
    static constexpr std::array<Named, 8> kNamed {{{u"amp", U'&'},
                                                   {u"lt", U'<'},
                                                   {u"gt", U'>'},
                                                   {u"quot", U'"'},
                                                   {u"apos", U'\''},
                                                   {u"nbsp", 0xA0},
                                                   {u"copy", 0xA9},
                                                   {u"shy", 0xAD}}};
    if (ref.startsWith(u'#')) {
        const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
        const QStringView digits = ref.mid(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const uint v = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok)
            return std::nullopt;
        if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return char32_t(0xFFFD);
        return char32_t(v);
    }
    for (const Named &n : kNamed) {
        if (ref == QStringView(n.name))
            return n.code;
    }
    return std::nullopt;
}

bool isBlockTag(QStringView name)
{
    static constexpr std::array<const char16_t *, 22> kBlocks {
        u"p",   u"div", u"tr",      u"li",      u"ul",   u"ol",   u"table", u"h1",
        u"h2",  u"h3",  u"h4",      u"h5",      u"h6",   u"dt",   u"dd",    u"blockquote",
        u"pre", u"hr",  u"section", u"article", u"body", u"tbody"};
    for (const char16_t *b : kBlocks) {
        if (name.compare(QStringView(b), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> htmlToPlainText(QStringView html)
{
    if (html.size() > kMaxPasteHtml)
        return std::nullopt;
    TextSink out;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(u"-->", i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            qsizetype j = i + 1;
            const bool closing = j < n && html[j] == u'/';
            if (closing)
                ++j;
            const qsizetype nameStart = j;
            while (j < n && isAsciiAlnum(html[j]))
                ++j;
            const QStringView name = html.mid(nameStart, j - nameStart);
            if (name.isEmpty() && !(j < n && (html[j] == u'!' || html[j] == u'?'))) {
                out.text(c); // a lone '<' is text
                ++i;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', j);
            i = close < 0 ? n : close + 1;
            // The bodies of these carry no text of the page.
            if (!closing
                && (name.compare(u"script", Qt::CaseInsensitive) == 0
                    || name.compare(u"style", Qt::CaseInsensitive) == 0
                    || name.compare(u"title", Qt::CaseInsensitive) == 0)) {
                const QString endTag = QStringLiteral("</") + name.toString();
                const qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
                if (end < 0) {
                    i = n;
                } else {
                    const qsizetype gt = html.indexOf(u'>', end);
                    i = gt < 0 ? n : gt + 1;
                }
                continue;
            }
            if (name.compare(u"br", Qt::CaseInsensitive) == 0)
                out.lineEnd();
            else if (closing
                     && (name.compare(u"td", Qt::CaseInsensitive) == 0
                         || name.compare(u"th", Qt::CaseInsensitive) == 0))
                out.cellEnd();
            else if (isBlockTag(name))
                out.paragraphEnd();
            continue;
        }
        if (c == u'&') {
            qsizetype j = i + 1;
            while (j < n && j - i <= 10 && (isAsciiAlnum(html[j]) || html[j] == u'#'))
                ++j;
            if (j < n && html[j] == u';') {
                if (const std::optional<char32_t> code =
                        decodeReference(html.mid(i + 1, j - i - 1))) {
                    const char32_t u = *code;
                    if (QChar::requiresSurrogates(u)) {
                        out.text(QChar(QChar::highSurrogate(u)));
                        out.text(QChar(QChar::lowSurrogate(u)));
                    } else {
                        out.text(QChar(char16_t(u)));
                    }
                    i = j + 1;
                    continue;
                }
            }
            out.text(c);
            ++i;
            continue;
        }
        if (isHtmlSpace(c))
            out.space();
        else
            out.text(c);
        ++i;
    }
    return out.result();
}

QString decodeHtml(const QByteArray &bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    const auto byte = [&](qsizetype i) { return uchar(bytes.at(i)); };
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
        encoding = QStringConverter::Utf16LE;
    else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)
        encoding = QStringConverter::Utf16BE;
    else if (bytes.size() >= 2 && bytes.size() % 2 == 0 && byte(0) != 0 && byte(1) == 0)
        encoding = QStringConverter::Utf16LE;
    else if (const std::optional<QStringConverter::Encoding> declared =
                 QStringConverter::encodingForHtml(bytes))
        encoding = *declared;
    QStringDecoder decoder(encoding);
    return decoder(bytes);
}

// As Qt's QMimeData::text() gives URLs: each displayed, one a line, no line end after a lone one.
QString uriListAsText(QByteArrayView list)
{
    QString text;
    int count = 0;
    for (QByteArrayView line : QByteArray::fromRawData(list.data(), list.size()).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        text += QUrl::fromEncoded(line.toByteArray()).toDisplayString() + u'\n';
        ++count;
    }
    if (count == 1)
        text.chop(1);
    return text;
}

} // namespace wtd
