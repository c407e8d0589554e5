/*
 * Checks a text label that does its own painting by drawing it next to a plain QLabel given the
 * same settings and comparing the images exactly. Methods ending in _data fill a table of rows,
 * and QTest runs the method of the matching name once for each row. The offscreen tests send both
 * widgets through the same two helpers, one that applies a look and one that renders it, so a
 * difference can only come from the painting. The last test instead works on a shown window and
 * compares the screen after an incremental change with a full repaint.
 */
#include "widgets/TextLabel.h"

#include "core/Fonts.h"
#include "core/PaintCache.h"

#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

using namespace wtd;

// A TextLabel paints what QLabel paints, pixel for pixel, at every device ratio.
class TstTextLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void samePixelsAsQLabel_data();
    void samePixelsAsQLabel();
    void followsTextAndFontChanges();
    void othersArePaintedByQLabel();
    void changeTextRepaintsTheChangedGlyphs_data();
    void changeTextRepaintsTheChangedGlyphs();
};

namespace {

struct Look
{
    QString text;
    QFont font;
    Qt::Alignment alignment;
    QSize size;
    QColor color, background;
    bool filled;
};

// Takes the base class so that the reference and the tested label get identical settings. The
// palette is copied and changed in two roles only; the others stay as the label had them.
void apply(QLabel &label, const Look &look)
{
    label.setTextFormat(Qt::PlainText);
    label.setFont(look.font);
    label.setAlignment(look.alignment);
    label.resize(look.size);
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, look.color);
    p.setColor(QPalette::Window, look.background);
    label.setPalette(p);
    label.setAutoFillBackground(look.filled);
    label.setText(look.text);
}

// The label painted over the window's button face (under transparent labels), whole or only
// within `area`, as when a neighbour's change repaints a sliver of it.
QImage picture(QWidget &w, qreal ratio, const QRegion &area = QRegion())
{
    // Sizes round to whole device pixels: 113 x 47 at 1.5 gives 169.5 x 70.5, so the image is 170
    // x 71.
    QImage image((QSizeF(w.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory. The fill gives pixels outside a partial `area` the
    // same value in both pictures, so they compare equal.
    image.fill(QColor(212, 208, 200));
    // An empty region makes render() draw the whole widget, which is why the default argument
    // means "everything".
    w.render(&image, QPoint(), area);
    return image;
}

} // namespace

// Lets QTest keep a Look in a table column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Look)

void TstTextLabel::samePixelsAsQLabel_data()
{
    QTest::addColumn<Look>("look");
    QTest::addColumn<qreal>("ratio");
    const QFont value = layoutFont(QStringLiteral("Courier New"), 21, true);
    const QFont caption = layoutFont(QStringLiteral("Tahoma"), 11);
    const Qt::Alignment centre = Qt::AlignCenter, top = Qt::AlignHCenter | Qt::AlignTop;
    const QList<std::pair<const char *, Look>> looks = {
        {"value",
         {QStringLiteral("100.0 W"), value, centre, {138, 42}, Qt::green, QColor(0x202020), true}},
        {"comma value",
         {QStringLiteral("90,3 dB"), value, centre, {113, 47}, Qt::yellow, Qt::black, true}},
        {"level",
         {QStringLiteral("103 dBSPL"), value, centre, {146, 43}, Qt::cyan, QColor(0x202020), true}},
        {"no level",
         {QStringLiteral("-"), value, centre, {146, 42}, Qt::cyan, QColor(0x202020), true}},
        {"two lines",
         {QStringLiteral("Sound Pressure Level at 1 m\n(dB SPL / 15 W / 1 m)"),
          caption,
          top,
          {146, 26},
          Qt::black,
          Qt::white,
          false}},
        {"carriage return",
         {QStringLiteral("Speaker Distance (SD)\r(SD = 2.0 meters)"),
          caption,
          top,
          {130, 26},
          Qt::black,
          Qt::white,
          false}},
        {"wider than the label",
         {QStringLiteral("1000.0 W and more"),
          value,
          centre,
          {60, 42},
          Qt::green,
          Qt::black,
          true}},
        {"lower than its lines",
         {QStringLiteral("a\nb\nc\nd"), caption, centre, {40, 20}, Qt::black, Qt::white, true}},
        {"left, bottom",
         {QStringLiteral("2.5 m"),
          caption,
          Qt::AlignLeft | Qt::AlignBottom,
          {80, 30},
          Qt::red,
          Qt::white,
          true}},
        {"right to left, centred",
         {QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12"),
          caption,
          centre,
          {80, 30},
          Qt::black,
          Qt::white,
          true}},
        {"accents and symbols",
         {QStringLiteral("Énergie ≥ 5 µW © ñ"),
          caption,
          centre,
          {120, 26},
          Qt::blue,
          Qt::white,
          true}},
    };
    for (const auto &[name, look] : looks) {
        // Each look gets three rows, 33 in all, with names such as "value at 1.5". At 1.5, odd
        // sizes do not fall on whole device pixels.
        for (const qreal ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%s at %g", name, ratio) << look << ratio;
    }
}

void TstTextLabel::samePixelsAsQLabel()
{
    QFETCH(Look, look);
    QFETCH(qreal, ratio);
    QLabel reference;
    TextLabel label;
    apply(reference, look);
    apply(label, look);
    // Without this check a label that fell back to QLabel's painting would pass the comparisons
    // below without testing anything.
    QVERIFY(label.paintsItself());
    const QImage want = picture(reference, ratio);
    QCOMPARE(picture(label, ratio), want);
    // Painted again from the kept layout, still the same; and in parts.
    QCOMPARE(picture(label, ratio), want);
    const int w = look.size.width(), h = look.size.height();
    // Right edge, left edge, a strip in the middle and the bottom rows. For a 138 x 42 label the
    // strip covers x 46 to 91 and y 21 to 24, so it cuts through glyphs.
    for (const QRegion &part : {QRegion(w - 2, 0, 2, h), QRegion(0, 0, 3, h),
                                QRegion(w / 3, h / 2, w / 3, 4), QRegion(0, h - 3, w, 3)})
        QCOMPARE(picture(label, ratio, part), picture(reference, ratio, part));
}

// One label is kept through all the changes, so a layout left over from an earlier text or font
// would show up as a difference.
void TstTextLabel::followsTextAndFontChanges()
{
    const Look first {QStringLiteral("10.0 W"),
                      layoutFont(QStringLiteral("Courier New"), 21, true),
                      Qt::AlignCenter,
                      {138, 42},
                      Qt::green,
                      Qt::black,
                      true};
    TextLabel label;
    apply(label, first);
    picture(label, 1); // lays the first text out
    Look second = first;
    second.text = QStringLiteral("11.0 W");
    Look third = second;
    third.font = layoutFont(QStringLiteral("Tahoma"), 11);
    // Each step changes one thing: first a single digit at equal length, then only the font. The
    // reference is built anew each time and carries no earlier state.
    for (const Look &look : {second, third}) {
        QLabel reference;
        apply(reference, look);
        apply(label, look);
        QCOMPARE(picture(label, 1), picture(reference, 1));
    }
}

// Each condition is undone before the next is set, so every refusal has a single cause, and the
// checks in between show that the label returns to its own painting.
void TstTextLabel::othersArePaintedByQLabel()
{
    TextLabel label;
    label.setText(QStringLiteral("plain"));
    QVERIFY(label.paintsItself());
    label.setText(QStringLiteral("<b>rich</b>"));
    QVERIFY(!label.paintsItself()); // rich text under AutoText
    // The text is still the one with tags; as plain text they are ordinary characters.
    label.setTextFormat(Qt::PlainText);
    QVERIFY(label.paintsItself());
    label.setWordWrap(true);
    QVERIFY(!label.paintsItself());
    label.setWordWrap(false);
    label.setAlignment(Qt::AlignRight);
    QVERIFY(!label.paintsItself());
    label.setAlignment(Qt::AlignCenter);
    label.setEnabled(false);
    QVERIFY(!label.paintsItself());
}

void TstTextLabel::changeTextRepaintsTheChangedGlyphs_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("narrow"); // whether less than half the label's width is repainted
    const QFont value = layoutFont(QStringLiteral("Courier New"), 21, true);
    const QFont caption = layoutFont(QStringLiteral("Tahoma"), 11);
    // Only the first two digits differ and the length stays the same, so the rest of the centred
    // text keeps its place.
    QTest::newRow("digits") << value << "15.0 W"
                            << "20.0 W" << true;
    // One more character shifts the centred line, so glyphs that did not change move too.
    QTest::newRow("wider, centred again") << value << "9.5 W"
                                          << "10.0 W" << false;
    QTest::newRow("second line") << caption << "Sound Pressure Level at 1 m\n(dB SPL / 15 W / 1 m)"
                                 << "Sound Pressure Level at 1 m\n(dB SPL / 20 W / 1 m)" << true;
    QTest::newRow("a line more") << caption << "(SD = 2.0 meters)"
                                 << "Speaker Distance (SD)\n(SD = 2.0 meters)" << false;
}

// What reaches the screen after a change equals a fresh paint of the whole label.
void TstTextLabel::changeTextRepaintsTheChangedGlyphs()
{
    QFETCH(QFont, font);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, narrow);
    QWidget window;
    window.resize(160, 60);
    // The label has no fill of its own, so the window's black must be painted again under changed
    // glyphs, or the old ones would remain visible. The yellow text color reaches the label
    // through the window's palette.
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::yellow);
    window.setPalette(black);
    auto *label = new TextLabel(&window);
    label->setGeometry(7, 9, 146, 42);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setText(from);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers outstanding paint events now, so that the filter installed below records only what
    // changeText() causes.
    QCoreApplication::processEvents();

    struct PaintedArea : QObject
    {
        // The union over all paint events, as one change may arrive in several.
        QRegion area;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                area += static_cast<QPaintEvent *>(e)->region();
            // Returning false passes the event on, so the label still paints.
            return false;
        }
    } painted;
    label->installEventFilter(&painted);
    label->changeText(to);
    QCoreApplication::processEvents();
    QCOMPARE(label->text(), to);
    QVERIFY(!painted.area.isEmpty());
    // Half of 146 is 73. Comparing with `narrow` tests both ways: a false row must repaint a span
    // of at least 73. Separate patches count with the gap between them.
    QCOMPARE(painted.area.boundingRect().width() < label->width() / 2, narrow);
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // Created after the screen has been read and alive during the grab below, so it covers only
    // the reference picture.
    const PaintFromScratch scratch;
    // QImage equality also depends on the format, so both pictures are converted to RGB32 first.
    QCOMPARE(shown, window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TstTextLabel)
#include "tst_textlabel.moc"
