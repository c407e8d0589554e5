/*
 * Checks an RTF writer and reader against exact bytes, against each other and against malformed
 * input. The writer turns an RtfDocument (font, background and a list of colored runs) into bytes,
 * and the reader turns bytes back into such a document or into nothing. Tables of rows feed the
 * escape, round-trip, reader and malformed-input tests, while the others build their input in
 * code. Fixed expected strings pin each side down on its own, so the round trip cannot pass merely
 * because both sides share a mistake.
 */
#include "core/Rtf.h"

#include <QRandomGenerator>
#include <QTest>

using namespace wtd;

// Lets RtfRun, and so the list of runs used as a test column, travel through QVariant. The macro
// specializes a Qt template and has to stand at global scope, outside the namespaces below.
Q_DECLARE_METATYPE(wtd::RtfRun)

namespace {

using Runs = QList<RtfRun>;

// An empty color means the automatic one, written as \cf0; it is not the same as black.
RtfRun run(const QString &text, std::optional<TColor> color)
{
    return RtfRun {text, color};
}

// Renders runs as text so that a failed comparison shows which run differs. The color is in
// hexadecimal, or "-" when unset: "Title" in 0x000080FF gives "[80ff Title]".
QString describe(const Runs &runs)
{
    QString s;
    for (const RtfRun &r : runs) {
        s += QStringLiteral("[%1 ").arg(r.color ? QString::number(*r.color, 16) : "-");
        s += QString(r.text).replace(u'\n', QLatin1String("\\n")) + "]";
    }
    return s;
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls the slot of the same name once per
// row, so the two names must stay paired.
class tst_Rtf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writerOutput();
    void writerEscapes_data();
    void writerEscapes();
    void roundTrip_data();
    void roundTrip();
    void reader_data();
    void reader();
    void readerColorsAndFont();
    void hostile_data();
    void hostile();
    void largeInput();
    void randomBytes();
};

void tst_Rtf::writerOutput()
{
    // The runs cover a color shared by neighbors, a color used again later (clLime) and a run
    // without any color.
    RtfDocument doc;
    doc.fontFamily = QStringLiteral("Tahoma");
    doc.fontHalfPoints = 16;
    doc.runs = {run("Title", 0x000080FF), run("\n\n", 0x000080FF), run("a", clLime),
                run("b\n", clSilver),     run("c", std::nullopt),  run("d", clLime)};
    const QByteArray rtf = writeRtf(doc);

    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.endsWith('}'));
    QVERIFY(!rtf.contains('\0'));
    // Equal counts show balanced groups here because none of the runs contains a brace that would
    // be written escaped.
    QCOMPARE(rtf.count('{'), rtf.count('}'));
    for (char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    // A sans-serif family, so that a reader without Tahoma takes its own sans-serif face.
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}}"));
    // Colors in first-use order, each once, after the automatic color.
    const QByteArray colors = "{\\colortbl ;\\red255\\green128\\blue0;\\red0\\green255\\blue0;"
                              "\\red192\\green192\\blue192;";
    // The blank lines have the title's color, so no second \cf1 appears. Each newline becomes \par
    // plus a raw line end, which readers ignore. The last run goes back to \cf2, as lime already
    // has that place in the table.
    const QByteArray body = "\\cf1 Title\\par\r\n\\par\r\n\\cf2 a\\cf3 b\\par\r\n\\cf0 c\\cf2 d}";
    QVERIFY(rtf.contains(colors + "}"));
    QVERIFY(rtf.contains("\\pard\\plain\\f0\\fs16" + body));
    QVERIFY(!rtf.contains("\\chcbpat"));

    // A background shades every character: a new color joins the table, a used one is shared.
    doc.background = clBlack;
    // The string in colors leaves the table open, so black can be appended as entry 4, the index
    // both shading words then use. All before the table must stay as it was without a background.
    QCOMPARE(writeRtf(doc),
             rtf.left(rtf.indexOf(colors)) + colors + "\\red0\\green0\\blue0;}\r\n"
                 + "\\pard\\plain\\f0\\fs16\\chshdng0\\chcbpat4\\highlight4" + body);
    // Lime is already entry 2, so the table closes after its three colors.
    doc.background = clLime;
    QVERIFY(writeRtf(doc).contains(colors
                                   + "}\r\n\\pard\\plain\\f0\\fs16\\chshdng0\\chcbpat2"
                                     "\\highlight2\\cf1 Title"));
}

void tst_Rtf::writerEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("specials") << "a\\b{c}d" << QByteArray("a\\\\b\\{c\\}d");
    QTest::newRow("latin") << QStringLiteral("é") << QByteArray("\\u233?");
    QTest::newRow("euro") << QStringLiteral("€5") << QByteArray("\\u8364?5");
    QTest::newRow("beyond 7FFF is negative") << QStringLiteral("\uFF01") << QByteArray("\\u-255?");
    // Each UTF-16 half is written by itself: 0xD834 is 55348 - 65536 = -10188, and 0xDD1E is 56606
    // - 65536 = -8930.
    QTest::newRow("surrogate pair")
        << QStringLiteral("\U0001D11E") << QByteArray("\\u-10188?\\u-8930?");
    // The blank ends the control word; without it the output would read as the unknown word \tabb.
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    QTest::newRow("controls dropped") << QStringLiteral("a\x01\rb") << QByteArray("ab");
}

void tst_Rtf::writerEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    RtfDocument doc;
    doc.runs = {run(text, clRed)};
    // The text's single color is entry 1, so the escaped text must stand between "\cf1 " and the
    // closing brace. On failure the whole output is printed.
    QVERIFY2(writeRtf(doc).endsWith("\\cf1 " + expected + "}"), writeRtf(doc).constData());
}

// Neighboring runs differ in color in each row, because the reader joins adjacent text of one
// color and would return fewer runs otherwise.
void tst_Rtf::roundTrip_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("halfPoints");
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<std::optional<TColor>>("background");

    QTest::newRow("log lines") << "Tahoma" << 16
                               << Runs {run(" -----  All results ! -----\n\n", 0x000080FF),
                                        run("Elec power = ", clSilver),
                                        run("10.0 W", clLime),
                                        run(" - [4.47 Vrms / 2 ohms]\n", clSilver),
                                        run(" 6.0 dB", clYellow),
                                        run(" / 1 m ref.)\n", clSilver)}
                               << std::optional<TColor>(clBlack);
    QTest::newRow("escapes and unicode")
        << "Liberation Sans" << 24
        << Runs {run(QStringLiteral("{a}\\ é € \U0001D11E\tz"), clRed), run("\n", clBlue)}
        << std::optional<TColor>(clBlue);
    // An unset color and black must stay two runs: the first comes back unset, not as black.
    QTest::newRow("default colour")
        << "Arial" << 20 << Runs {run("auto ", std::nullopt), run("black", clBlack)}
        << std::optional<TColor>();
    QTest::newRow("blank lines only")
        << "Arial" << 20 << Runs {run("\n\n\n", clBlack)} << std::optional<TColor>(clBlack);
    QTest::newRow("empty") << "Arial" << 20 << Runs {} << std::optional<TColor>(clBlack);
    // Braces and a backslash in the name would break the font table's groups if written unescaped.
    QTest::newRow("braces in font name")
        << "A{b}\\c" << 16 << Runs {run("x", clWhite)} << std::optional<TColor>();
}

void tst_Rtf::roundTrip()
{
    QFETCH(QString, family);
    QFETCH(int, halfPoints);
    QFETCH(Runs, runs);
    QFETCH(std::optional<TColor>, background);
    // The reader takes the text and its colors; the shading under them is the writer's alone.
    RtfDocument doc {family, halfPoints, runs, background};
    const std::optional<RtfDocument> back = readRtf(writeRtf(doc));
    QVERIFY(back);
    // Compared as text first for a readable message; the exact comparison follows because
    // describe() shows a newline and a typed "\n" alike.
    QCOMPARE(describe(back->runs), describe(runs));
    QCOMPARE(back->runs, runs);
    // Without runs the font is left unchecked, so the empty row asks only for an empty list.
    if (!runs.isEmpty()) {
        QCOMPARE(back->fontFamily, family);
        QCOMPARE(back->fontHalfPoints, halfPoints);
    }
}

void tst_Rtf::reader_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("par and line") << QByteArray("{\\rtf1 a\\par b\\line c}") << "a\nb\nc";
    QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("raw line ends ignored") << QByteArray("{\\rtf1 a\r\nb\\par\r\nc}") << "ab\nc";
    // Only one blank after a control word is its delimiter; the second one after \b0 is text.
    QTest::newRow("delimiting blank eaten") << QByteArray("{\\rtf1\\b bold\\b0  x}") << "bold x";
    QTest::newRow("escaped specials") << QByteArray("{\\rtf1 \\\\\\{\\}}") << "\\{}";
    QTest::newRow("u with fallback")
        << QByteArray("{\\rtf1 \\u233?t\\u233\\'e9}") << "\u00e9t\u00e9";
    QTest::newRow("uc2") << QByteArray("{\\rtf1\\uc2 \\u8364 EUx}") << "\u20acx";
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 \\u8364 x}") << "\u20acx";
    QTest::newRow("uc scoped to group") << QByteArray("{\\rtf1{\\uc0 \\u65 B}\\u67 DE}") << "ABCE";
    QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-10188?\\u-8930?}")
                                << QStringLiteral("\U0001D11E");
    // These bytes follow Windows-1252, where 80, 93 and 96 are the euro sign, a quotation mark and
    // a dash, unlike in Latin-1.
    QTest::newRow("hex cp1252") << QByteArray("{\\rtf1 \\'e9\\'80\\'93\\'96}")
                                << "\u00e9\u20ac\u201c\u2013";
    QTest::newRow("raw high byte cp1252") << QByteArray("{\\rtf1 \xe9}") << "\u00e9";
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\tab b\\emdash\\~\\bullet\\-}")
                             << "a\tb\u2014\u00a0\u2022";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss{\\*\\panose 020b}Tahoma;}}"
                      "{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
                      "{\\info{\\title T}{\\author A}}{\\*\\generator Riched20 10;}"
                      "{\\*\\unknown x}{\\pict\\wmetafile8 0a0b0c}{\\header H}text}")
        << "text";
    QTest::newRow("field result kept")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end}")
        << "link end";
    // The five raw bytes are "}}{{\". Parsed as RTF they would upset the nesting; skipped by
    // count, they leave the next brace to close the picture.
    QTest::newRow("binary skipped") << QByteArray("{\\rtf1 a{\\pict\\bin5 }}{{\\}b}") << "ab";
    QTest::newRow("binary in text skipped") << QByteArray("{\\rtf1 a\\bin3 xyzb}") << "ab";
    QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1\\foo12\\bar-3 x\\qc y}") << "xy";
    QTest::newRow("leading blanks") << QByteArray("\r\n {\\rtf1 x}") << "x";
}

void tst_Rtf::reader()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const std::optional<RtfDocument> doc = readRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->plainText(), text);
}

// \deff1 selects the second font. Closing the group brings back red, \cf9 lies beyond the table
// and counts as automatic, so its text joins "auto", and \plain drops the blue.
void tst_Rtf::readerColorsAndFont()
{
    const QByteArray rtf = "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fnil Tahoma;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                           "\\fs18\\cf1 red {\\cf2 blue\\par}red\\cf0 auto\\cf9 badindex"
                           "\\cf2 b\\plain p}";
    const std::optional<RtfDocument> doc = readRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->fontFamily, QStringLiteral("Tahoma"));
    QCOMPARE(doc->fontHalfPoints, 18);
    const Runs expected {run("red ", clRed), run("blue\n", clBlue),
                         run("red", clRed),  run("autobadindex", std::nullopt),
                         run("b", clBlue),   run("p", std::nullopt)};
    QCOMPARE(describe(doc->runs), describe(expected));
}

// A row with readable false expects no document at all; damage after a valid header still has to
// yield the text that can be made out.
void tst_Rtf::hostile_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << false << "";
    QTest::newRow("not rtf") << QByteArray("hello") << false << "";
    QTest::newRow("html") << QByteArray("<b>x</b>") << false << "";
    QTest::newRow("unterminated") << QByteArray("{\\rtf1 abc{\\b def") << true << "abcdef";
    // The first brace closes the document, and whatever follows is ignored.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << true << "a";
    QTest::newRow("early close in group") << QByteArray("{\\rtf1 a{b}}c}") << true << "ab";
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 a\\") << true << "a";
    // Without two hex digits the escape itself is dropped and the characters after it are read as
    // text.
    QTest::newRow("cut hex") << QByteArray("{\\rtf1 a\\'4") << true << "a4";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << true << "azzb";
    QTest::newRow("huge colour index")
        << QByteArray("{\\rtf1{\\colortbl;\\red9;}\\cf99999999999999999999999999 x}") << true
        << "x";
    QTest::newRow("huge negative number")
        << QByteArray("{\\rtf1\\fs-999999999999999999 x}") << true << "x";
    // Numbers outside the 16-bit range give no character, yet their fallback is still skipped.
    QTest::newRow("huge u") << QByteArray("{\\rtf1 \\u99999999999999?x\\u-99999?y}") << true
                            << "xy";
    QTest::newRow("u zero dropped") << QByteArray("{\\rtf1 a\\u0?b}") << true << "ab";
    // The count is held to 16: the characters 0 to 9 and a to f are skipped, and "XYZ" remains.
    QTest::newRow("huge uc clamped") << QByteArray("{\\rtf1\\uc999999999999 \\u65 "
                                                   "0123456789abcdefXYZ}")
                                     << true << "AXYZ";
    // A length beyond the remaining input swallows the rest, closing brace included.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999999 bcd}") << true << "a";
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << true << "ab";
    QTest::newRow("overlong word")
        << "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}" << true << "ab";
    QTest::newRow("many digits") << "{\\rtf1 a\\cf" + QByteArray(100000, '7') + " b}" << true
                                 << "ab";
    // Together with the next row this brackets the depth limit: 900 open groups are read, 100000
    // are refused. The row after that shows that closed groups don't count towards it.
    QTest::newRow("nesting 900 deep")
        << "{\\rtf1 " + QByteArray(900, '{') + "x" + "}" << true << "x";
    QTest::newRow("nesting 100000 deep")
        << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') << false << "";
    QTest::newRow("nesting open-close repeated")
        << "{\\rtf1 " + QByteArray("{}").repeated(200000) + "x}" << true << "x";
    QTest::newRow("endless colour table")
        << "{\\rtf1{\\colortbl" + QByteArray("\\red1;").repeated(100000) + "}\\cf5000 x}" << true
        << "x";
    QTest::newRow("endless font table") << "{\\rtf1{\\fonttbl{\\f1 " + QByteArray(100000, 'F')
            + ";}" + QByteArray("{\\f2 A;}").repeated(20000)
            + "}x}" << true << "x";
    // The explicit length of 21 is needed because the literal contains a NUL, at which a plain C
    // string would end.
    QTest::newRow("nul and controls")
        << QByteArray("{\\rtf1 a\0b\x07\\'00\\'7fc}", 21) << true << "abc";
    // \* before an unknown word skips the enclosing group, here the whole document, which is still
    // readable but empty.
    QTest::newRow("star at top") << QByteArray("{\\rtf1\\*\\x a}") << true << "";
}

void tst_Rtf::hostile()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, readable);
    QFETCH(QString, text);
    const std::optional<RtfDocument> doc = readRtf(rtf);
    QCOMPARE(doc.has_value(), readable);
    if (doc)
        QCOMPARE(doc->plainText(), text);
}

void tst_Rtf::largeInput()
{
    // Megabytes of text come through whole; beyond the input limit nothing is read.
    QByteArray big = "{\\rtf1{\\colortbl;\\red1;\\red2;}";
    big += QByteArray("\\cf1 abcdefgh\\cf2 ijklmnop\\par ").repeated(200000);
    big += '}';
    const std::optional<RtfDocument> doc = readRtf(big);
    QVERIFY(doc);
    // Each repetition gives 8 + 8 letters and a newline, 17 characters. It also gives two runs, as
    // the newline takes the second color and the colors alternate.
    QCOMPARE(doc->plainText().size(), qsizetype(17 * 200000));
    QCOMPARE(doc->runs.size(), qsizetype(400000));

    // One byte over the limit. The header replaces as many bytes as it has, 7, so the size stays;
    // with a valid start, only the length can cause the refusal.
    QByteArray tooBig(kMaxRtfInput + 1, 'a');
    tooBig.replace(0, 7, "{\\rtf1 ");
    QVERIFY(!readRtf(tooBig));
}

void tst_Rtf::randomBytes()
{
    // Random mixes of RTF's significant pieces: the reader must end and keep its output bounded.
    static const char *const pieces[] = {
        "{",   "}",    "\\",   "\\par ",     "\\u",       "-", "9",     "\\'", "f", "\\bin", "3",
        "\\*", "\\cf", "\\uc", "\\colortbl", "\\fonttbl", ";", "\\red", "x",   " ", "\xff",  "\0"};
    // A fixed seed repeats the same 3000 inputs in each run, so a failure can be reproduced.
    QRandomGenerator rng(12345);
    for (int i = 0; i < 3000; ++i) {
        QByteArray in = "{\\rtf1";
        // At most 199 pieces, so the nesting stays well below the depth known to be accepted and a
        // document must come back.
        const int n = rng.bounded(200);
        for (int k = 0; k < n; ++k)
            in += pieces[rng.bounded(int(std::size(pieces)))];
        const std::optional<RtfDocument> doc = readRtf(in);
        QVERIFY(doc);
        // No piece may expand: a character of text costs at least one byte of input.
        QVERIFY(doc->plainText().size() <= in.size());
    }
}

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_Rtf)
#include "tst_rtf.moc"
