// Numbers with their units read "100 W" in every widget of the window, whichever the layout
// direction (-reverse, a right-to-left language): measured on the window's painted pixels.
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/RadioButton.h"
#include "widgets/TrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace wtd;

namespace {

// Two labels of one kind of widget, in window coordinates, as two pictures of the window show
// them: each area holds one label's glyphs (and perhaps a tick or other marks one row high).
struct LabelPair
{
    QImage first, second;
    QRect firstArea, secondArea;
};
using LabelsOf = std::function<LabelPair(TForm1 &)>;

QImage picture(TForm1 &form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect inWindow(const QWidget *w, const QRect &r, const TForm1 &form)
{
    return r.translated(w->mapTo(&form, QPoint(0, 0)));
}

// The columns of `area` where glyphs lie: those with pixels other than the area's most common
// color in two rows or more (a tick mark or a rule is one row high).
struct Ink
{
    int first = -1, last = -1; // image columns
};
Ink inkOf(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            rows += image.pixel(x, y) != background;
        if (rows >= 2) {
            if (ink.first < 0)
                ink.first = x;
            ink.last = x;
        }
    }
    return ink;
}

// The first or the last kEndColumns columns of a label's glyphs, over its area's rows, moved by
// (dx, dy).
constexpr int kEndColumns = 4;
QImage endOf(const QImage &image, const QRect &area, const Ink &ink, bool right, int dx, int dy)
{
    const int x = right ? ink.last - kEndColumns + 1 : ink.first;
    return image.copy(x + dx, area.top() + dy, kEndColumns, area.height());
}

// How many pixels of two pictures of one size differ by more than 3/8 of full scale in a channel:
// a glyph drawn at another fraction of a pixel changes the edges' shades by less.
int stronglyDifferent(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                           std::abs(qBlue(p) - qBlue(q))})
                > 96;
        }
    }
    return n;
}

// How far the two labels' ends differ at best: their glyphs may lie a pixel apart, or at
// another fraction of a pixel, in labels of other lengths or rows.
int endsDiffer(const LabelPair &pair, const Ink &first, const Ink &second, bool right)
{
    const QImage a = endOf(pair.first, pair.firstArea, first, right, 0, 0);
    int best = a.width() * a.height();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::min(
                best,
                stronglyDifferent(a, endOf(pair.second, pair.secondArea, second, right, dx, dy)));
    return best;
}

// A band one text line high around the row y of widget w, between columns left and right.
QRect band(const QWidget *w, int y, int left, int right, const TForm1 &form)
{
    const int half = QFontMetrics(w->font()).height() / 2 + 1;
    return inWindow(w, QRect(QPoint(left, y - half), QPoint(right, y + half)), form);
}

} // namespace

class tst_RightToLeft : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void numberThenUnit_data();
    void numberThenUnit();
    void accessibleTextsUnchanged();
};

void tst_RightToLeft::initTestCase()
{
    registerFonts();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_RightToLeft::cleanup()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_RightToLeft::numberThenUnit_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<LabelsOf>("labels");
    // Whether the two labels' numbers begin with different digits.
    QTest::addColumn<bool>("firstDigitsDiffer");

    // The power slider's tick labels "100 W" and "5 W", right of their ticks.
    const LabelsOf slider = [](TForm1 &form) {
        TrackBar *t = form.findChild<TrackBar *>(QStringLiteral("tbElecPower"));
        t->setPosition(t->minimum());
        const QImage image = picture(form);
        const int left = t->thumbRect().right() + 1;
        return LabelPair {image, image, band(t, t->yOfValue(100), left, t->width() - 1, form),
                          band(t, t->yOfValue(5), left, t->width() - 1, form)};
    };
    // The range buttons "100 W" and "1 kW", beside their indicators.
    const LabelsOf rangeButtons = [](TForm1 &form) {
        const auto text = [&form](const char *name) {
            auto *b = form.findChild<RadioButton *>(QLatin1String(name));
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const QRect indicator =
                b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b);
            // The buttons overlap: a band one line high around the caption's middle row.
            if (indicator.center().x() > b->width() / 2)
                return band(b, b->height() / 2, 0, indicator.left() - 1, form);
            return band(b, b->height() / 2, indicator.right() + 1, b->width() - 1, form);
        };
        const QImage image = picture(form);
        return LabelPair {image, image, text("rbElecPower100W"), text("rbElecPower1000W")};
    };
    // The power's value label at 12.5 W and at 20 W: texts of one length, centred alike.
    const LabelsOf valueLabel = [](TForm1 &form) {
        TrackBar *t = form.findChild<TrackBar *>(QStringLiteral("tbElecPower"));
        auto *label = form.findChild<QLabel *>(QStringLiteral("lblElecPower"));
        t->setPosition(12.5);
        const QImage first = picture(form);
        t->setPosition(20);
        const QImage second = picture(form);
        const QRect r = inWindow(label, label->rect(), form);
        return LabelPair {first, second, r, r};
    };
    // The power meter's scale labels "100 W" and "0 W", left of the bar.
    const LabelsOf meter = [](TForm1 &form) {
        auto *m = form.findChild<TvrLineMeter *>(QStringLiteral("vrScalePower"));
        const QImage image = picture(form);
        // The scale's ends, 100 W and 0 W, at the bar's top and bottom.
        const QRect bar = m->meterRect();
        return LabelPair {image, image, band(m, bar.top(), 0, bar.left() - 2, form),
                          band(m, bar.bottom(), 0, bar.left() - 2, form)};
    };
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const char *tag = direction == Qt::LeftToRight ? "left to right" : "right to left";
        QTest::addRow("slider tick labels, %s", tag) << direction << slider << true;
        QTest::addRow("range buttons, %s", tag) << direction << rangeButtons << false;
        QTest::addRow("value label, %s", tag) << direction << valueLabel << true;
        QTest::addRow("meter scale, %s", tag) << direction << meter << true;
    }
}

// Two labels with the same unit and numbers of other last digits: the unit is last when both
// labels end in the same glyphs; the number is first when they begin with other glyphs.
void tst_RightToLeft::numberThenUnit()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(LabelsOf, labels);
    QFETCH(bool, firstDigitsDiffer);

    QGuiApplication::setLayoutDirection(direction);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.layoutDirection(), direction);

    const LabelPair pair = labels(form);
    const Ink first = inkOf(pair.first, pair.firstArea);
    const Ink second = inkOf(pair.second, pair.secondArea);
    QVERIFY(first.last - first.first > 2 * kEndColumns);
    QVERIFY(second.last - second.first > 2 * kEndColumns);
    const int rightDiff = endsDiffer(pair, first, second, true);
    const int leftDiff = endsDiffer(pair, first, second, false);
    // Measured: the same glyph at most 2 pixels apart, two digits 9 or more.
    QVERIFY2(rightDiff <= 3,
             qPrintable(QStringLiteral("the ends differ in %1 pixels").arg(rightDiff)));
    if (firstDigitsDiffer)
        QVERIFY2(leftDiff >= 6,
                 qPrintable(QStringLiteral("the beginnings differ in %1 pixels").arg(leftDiff)));
}

// What a screen reader gets of the labels does not depend on how they are painted.
void tst_RightToLeft::accessibleTextsUnchanged()
{
    QStringList texts[2];
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(direction);
        TForm1 form;
        QStringList &t = texts[direction == Qt::RightToLeft];
        for (const char *name : {"rbElecPower100W", "rbElecPower1000W", "tbElecPower",
                                 "lblElecPower", "vrScalePower"}) {
            QAccessibleInterface *a =
                QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(name));
            QVERIFY(a);
            t << a->text(QAccessible::Name) << a->text(QAccessible::Description)
              << a->text(QAccessible::Value);
        }
    }
    QCOMPARE(texts[1], texts[0]);
}

QTEST_MAIN(tst_RightToLeft)
#include "tst_righttoleft.moc"
