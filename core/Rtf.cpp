#include "core/Rtf.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace wtd {

QString RtfDocument::plainText() const
{
    QString s;
    for (const RtfRun &r : runs)
        s += r.text;
    return s;
}

int rtfHalfPointsForPixels(int pixels)
{
    return 2 * ((pixels * 72 + 48) / 96);
}

void appendRtfText(QList<RtfRun> &runs, QStringView text, std::optional<TColor> color)
{
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.constLast().color == color)
        runs.last().text += text;
    else
        runs.append(RtfRun {text.toString(), color});
}

namespace {

void appendNumber(QByteArray &out, int n)
{
    out += QByteArray::number(n);
}

// Text escaped for RTF; `inBody` turns '\n' into a paragraph end and tabs into \tab.
void appendEscaped(QByteArray &out, QStringView text, bool inBody)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n' && inBody) {
            out += "\\par\r\n";
        } else if (c == u'\t' && inBody) {
            out += "\\tab ";
        } else if (c < 0x20) {
            // Other control characters have no meaning in RTF text.
        } else if (c < 0x7F) {
            out += char(c);
        } else {
            // \uN takes a signed 16-bit number; surrogate pairs are written unit by unit.
            out += "\\u";
            appendNumber(out, c > 0x7FFF ? int(c) - 0x10000 : int(c));
            out += '?';
        }
    }
}

} // namespace

QByteArray writeRtf(const RtfDocument &doc)
{
    QList<TColor> table;
    for (const RtfRun &r : doc.runs) {
        if (r.color && !table.contains(*r.color))
            table.append(*r.color);
    }
    if (doc.background && !table.contains(*doc.background))
        table.append(*doc.background);

    QByteArray out;
    out.reserve(256 + doc.runs.size() * 16 + doc.plainText().size() * 2);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    appendEscaped(out, doc.fontFamily, false);
    out += ";}}\r\n{\\colortbl ;";
    for (TColor c : table) {
        out += "\\red";
        appendNumber(out, redOf(c));
        out += "\\green";
        appendNumber(out, greenOf(c));
        out += "\\blue";
        appendNumber(out, blueOf(c));
        out += ';';
    }
    out += "}\r\n\\pard\\plain\\f0\\fs";
    appendNumber(out, std::max(1, doc.fontHalfPoints));
    if (doc.background) {
        const int index = int(table.indexOf(*doc.background)) + 1;
        out += "\\chshdng0\\chcbpat";
        appendNumber(out, index);
        out += "\\highlight";
        appendNumber(out, index);
    }
    int current = -1;
    for (const RtfRun &r : doc.runs) {
        const int index = r.color ? int(table.indexOf(*r.color)) + 1 : 0;
        if (index != current) {
            out += "\\cf";
            appendNumber(out, index);
            out += ' ';
            current = index;
        }
        appendEscaped(out, r.text, true);
    }
    out += "}";
    return out;
}

namespace {

constexpr int kMaxWord = 32; // RTF's own limit on a control word's letters

// Windows-1252 for 0x80..0x9F; the rest of the code page is Latin-1. Unassigned bytes give C1
// controls, which the reader drops.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t fromCp1252(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Destinations whose content is not text of the document, each between blanks.
constexpr char kSkippedDestinations[] =
    " author annotation atnauthor atnid bkmkend bkmkstart buptim category "
    "colorschememapping comment company creatim datastore docvar doccomm falt "
    "filetbl fldinst footer footerf footerl footerr footnote ftncn ftnsep ftnsepc "
    "generator header headerf headerl headerr info keywords latentstyles "
    "listoverridetable listtable manager mmathPr nonshppict object operator panose "
    "pict pn printim private revtbl revtim rsidtbl shp shpinst stylesheet subject tc "
    "template themedata title txe userprops xe xmlnstbl xmlopen ";

bool isSkippedDestination(const char *w)
{
    char key[kMaxWord + 3];
    std::snprintf(key, sizeof key, " %s ", w);
    return std::strstr(kSkippedDestinations, key) != nullptr;
}

enum class Dest : unsigned char { Text, FontTable, ColorTable, Skip };

struct Group
{
    Dest dest = Dest::Text;
    int color = 0;
    int font = -1;
    int halfPoints = 24;
    int uc = 1;
};

class RtfReader
{
public:
    explicit RtfReader(QByteArrayView in)
        : m_in(in)
    {
    }

    std::optional<RtfDocument> read();

private:
    void controlWord(const char *word, bool hasParam, int param);
    void controlSymbol(char c);
    void character(char16_t c);
    void text(char16_t c);
    void endFontEntry();
    void endColorEntry();

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    std::vector<Group> m_stack;
    Group m_g;
    int m_skipFallback = 0; // characters still to skip after a \uN
    bool m_done = false;

    QList<std::optional<TColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    QHash<int, QString> m_fonts;
    int m_fontEntry = -1;
    QString m_fontName;
    int m_defaultFont = 0;
    bool m_sawText = false;

    RtfDocument m_doc;
};

constexpr int kMaxColors = 4096;
constexpr int kMaxFonts = 4096;
constexpr int kMaxFontName = 256;

std::optional<RtfDocument> RtfReader::read()
{
    if (m_in.size() > kMaxRtfInput)
        return std::nullopt;
    while (m_pos < m_in.size()
           && (m_in[m_pos] == ' ' || m_in[m_pos] == '\t' || m_in[m_pos] == '\r'
               || m_in[m_pos] == '\n'))
        ++m_pos;
    if (!m_in.sliced(m_pos).startsWith(QByteArrayView("{\\rtf")))
        return std::nullopt;
    m_stack.reserve(64);

    // The document group's own '{' is taken here, so that its '}' ends the document.
    ++m_pos;
    m_stack.push_back(m_g);
    const qsizetype n = m_in.size();
    while (!m_done && m_pos < n) {
        const char c = m_in[m_pos++];
        switch (c) {
        case '{':
            if (m_stack.size() >= size_t(kMaxRtfDepth))
                return std::nullopt;
            m_stack.push_back(m_g);
            m_skipFallback = 0;
            break;
        case '}':
            if (m_g.dest == Dest::FontTable)
                endFontEntry();
            m_skipFallback = 0;
            m_g = m_stack.back();
            m_stack.pop_back();
            // An extra closing brace ends the document like the matching one would.
            if (m_stack.empty())
                m_done = true;
            break;
        case '\\': {
            if (m_pos >= n)
                break;
            const char s = m_in[m_pos];
            if (!isLetter(s)) {
                ++m_pos;
                controlSymbol(s);
                break;
            }
            char word[kMaxWord + 1];
            int len = 0;
            bool tooLong = false;
            while (m_pos < n && isLetter(m_in[m_pos])) {
                if (len < kMaxWord)
                    word[len++] = m_in[m_pos];
                else
                    tooLong = true;
                ++m_pos;
            }
            word[len] = '\0';
            bool negative = false;
            if (m_pos + 1 < n && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            bool hasParam = false;
            long long value = 0;
            while (m_pos < n && isDigit(m_in[m_pos])) {
                hasParam = true;
                // Saturate: absurd parameters are clamped, never overflow.
                if (value < 10'000'000'000LL)
                    value = value * 10 + (m_in[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos < n && m_in[m_pos] == ' ')
                ++m_pos;
            if (negative)
                value = -value;
            const int param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
            if (!tooLong)
                controlWord(word, hasParam, param);
            else if (m_skipFallback > 0)
                --m_skipFallback;
            break;
        }
        case '\r':
        case '\n':
            break;
        case '\t':
            character(u'\t');
            break;
        default:
            character(fromCp1252(static_cast<unsigned char>(c)));
            break;
        }
    }
    if (m_doc.fontFamily.isEmpty() && !m_sawText)
        m_doc.fontFamily = m_fonts.value(m_defaultFont);
    return std::move(m_doc);
}

void RtfReader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        character(char16_t(c));
        return;
    case '\'': {
        if (m_pos + 1 < m_in.size()) {
            const int hi = hexValue(m_in[m_pos]);
            const int lo = hexValue(m_in[m_pos + 1]);
            if (hi >= 0 && lo >= 0) {
                m_pos += 2;
                character(fromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
                return;
            }
        }
        return;
    }
    case '*':
        m_g.dest = Dest::Skip;
        return;
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        return;
    case '~':
        character(u'\u00A0');
        return;
    case '_':
        character(u'\u2011');
        return;
    default:
        // \- (optional hyphen), \| and \: and unknown symbols carry no text.
        if (m_skipFallback > 0)
            --m_skipFallback;
        return;
    }
}

void RtfReader::controlWord(const char *w, bool hasParam, int param)
{
    if (std::strcmp(w, "bin") == 0) {
        // Binary data is never text; a length beyond the input ends it.
        const qsizetype len = hasParam && param > 0 ? qsizetype(param) : 0;
        m_pos += std::min(len, m_in.size() - m_pos);
        if (m_skipFallback > 0)
            --m_skipFallback;
        return;
    }
    if (m_g.dest == Dest::Skip)
        return;
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    if (std::strcmp(w, "fonttbl") == 0) {
        m_g.dest = Dest::FontTable;
        return;
    }
    if (std::strcmp(w, "colortbl") == 0) {
        m_g.dest = Dest::ColorTable;
        return;
    }
    if (isSkippedDestination(w)) {
        m_g.dest = Dest::Skip;
        return;
    }

    if (m_g.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (std::strcmp(w, "red") == 0) {
            m_red = v;
            m_colorSet = true;
        } else if (std::strcmp(w, "green") == 0) {
            m_green = v;
            m_colorSet = true;
        } else if (std::strcmp(w, "blue") == 0) {
            m_blue = v;
            m_colorSet = true;
        }
        return;
    }
    if (m_g.dest == Dest::FontTable) {
        if (std::strcmp(w, "f") == 0) {
            endFontEntry();
            m_fontEntry = param;
        }
        return;
    }

    struct Symbol
    {
        const char *word;
        char16_t c;
    };
    static constexpr Symbol symbols[] = {
        {"par", u'\n'},           {"line", u'\n'},          {"sect", u'\n'},
        {"page", u'\n'},          {"row", u'\n'},           {"tab", u'\t'},
        {"cell", u'\t'},          {"emdash", u'\u2014'},    {"endash", u'\u2013'},
        {"bullet", u'\u2022'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
        {"enspace", u'\u2002'},   {"qmspace", u'\u2005'}};
    for (const Symbol &s : symbols) {
        if (std::strcmp(w, s.word) == 0) {
            text(s.c);
            return;
        }
    }

    if (std::strcmp(w, "u") == 0) {
        // A signed 16-bit number; anything beyond that is damage and is dropped.
        int v = param;
        if (v < 0 && v >= -0x8000)
            v += 0x10000;
        if (v >= 0 && v <= 0xFFFF)
            text(char16_t(v));
        m_skipFallback = m_g.uc;
    } else if (std::strcmp(w, "uc") == 0) {
        m_g.uc = std::clamp(param, 0, 16);
    } else if (std::strcmp(w, "cf") == 0) {
        m_g.color = param;
    } else if (std::strcmp(w, "f") == 0) {
        m_g.font = param;
    } else if (std::strcmp(w, "fs") == 0) {
        m_g.halfPoints = hasParam ? std::clamp(param, 1, 3276) : 24;
    } else if (std::strcmp(w, "plain") == 0) {
        m_g.color = 0;
        m_g.font = -1;
        m_g.halfPoints = 24;
    } else if (std::strcmp(w, "deff") == 0) {
        m_defaultFont = param;
    }
}

void RtfReader::character(char16_t c)
{
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    switch (m_g.dest) {
    case Dest::Text:
        text(c);
        break;
    case Dest::FontTable:
        if (c == u';')
            endFontEntry();
        else if (m_fontName.size() < kMaxFontName)
            m_fontName += QChar(c);
        break;
    case Dest::ColorTable:
        if (c == u';')
            endColorEntry();
        break;
    case Dest::Skip:
        break;
    }
}

void RtfReader::text(char16_t c)
{
    if (m_g.dest != Dest::Text)
        return;
    if ((c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c < 0xA0) || c == 0xFFFC)
        return;
    if (!m_sawText) {
        m_sawText = true;
        m_doc.fontFamily = m_fonts.value(m_g.font < 0 ? m_defaultFont : m_g.font);
        m_doc.fontHalfPoints = m_g.halfPoints;
    }
    std::optional<TColor> color;
    if (m_g.color > 0 && m_g.color < m_colors.size())
        color = m_colors.at(m_g.color);
    if (m_doc.runs.isEmpty() || m_doc.runs.constLast().color != color)
        m_doc.runs.append(RtfRun {QString(), color});
    m_doc.runs.last().text += QChar(c);
}

void RtfReader::endFontEntry()
{
    if (m_fontEntry >= 0 && m_fonts.size() < kMaxFonts && !m_fonts.contains(m_fontEntry))
        m_fonts.insert(m_fontEntry, m_fontName.trimmed());
    m_fontEntry = -1;
    m_fontName.clear();
}

void RtfReader::endColorEntry()
{
    if (m_colors.size() < kMaxColors) {
        m_colors.append(m_colorSet ? std::optional<TColor>(tcolorFromRgb(m_red, m_green, m_blue))
                                   : std::nullopt);
    }
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

} // namespace

std::optional<RtfDocument> readRtf(QByteArrayView rtf)
{
    return RtfReader(rtf).read();
}

} // namespace wtd
