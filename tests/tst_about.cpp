/*
 * Checks the about box, TfmAbout, as built, painted, read by a screen reader and closed, together
 * with the gradient, text-run and scrolling functions behind its parts. Tests look up controls by
 * object name and compare them with fixed geometry, texts, colours and pixels. Layout, texts and
 * painting are read from a box that is never shown; tests of closing and centring open it modally
 * through execWhile, whose callback runs inside exec() and has to end it. Boxes are built afresh
 * for each test row, so the shared state is limited to the locale and fonts set once by
 * initTestCase.
 */
#include "app/AppIcon.h"
#include "app/frmAbout.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "widgets/GradientPanel.h"
#include "widgets/RichLabel.h"
#include "widgets/ScrollStrip.h"
#include "widgets/VersionInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <functional>
#include <memory>

using namespace wtd;

// Lets closeRoutes_data store a close action in a test-data column and QFETCH read it back. The
// macro has to stand at global scope, so it spells the type out; BoxAction below is an alias of
// the same type and is covered by it.
Q_DECLARE_METATYPE(std::function<void(TfmAbout &)>)

namespace {

using BoxAction = std::function<void(TfmAbout &)>;

// Looks a control up by object name among the direct children, so a widget nested in another
// control is not found. The result is null when the name is missing or the object is not a T;
// callers that dereference it straight away rely on the control being there.
template<typename T = QWidget>
T *child(const QObject &box, const char *name)
{
    return box.findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// A missing label gives a marker text with its name instead of a null pointer, so the comparison
// fails with a message that tells which label is gone.
QString labelText(const QObject &box, const char *name)
{
    const QLabel *label = child<QLabel>(box, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Runs the box modally; `whileShown` runs inside exec() and must close the box. A box still open a
// few seconds later is ended with result -1 so that a test fails instead of hanging.
int execWhile(TfmAbout &box, const BoxAction &whileShown)
{
    // A zero timer fires from the next event loop to run, which is the one inside exec(), so the
    // action finds the box already shown. The action is captured by copy; the box is the context
    // object, so the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, &box, [&box, whileShown] { whileShown(box); });
    // This also covers a check that fails inside the action: QCOMPARE and QVERIFY then return from
    // the action alone, before it closes the box. The qualified call goes straight to
    // QDialog::done, past any override, and -1 differs from both Accepted (1) and Rejected (0).
    QTimer::singleShot(5000, &box, [&box] {
        if (box.isVisible())
            box.QDialog::done(-1);
    });
    return box.exec();
}

// DrawChildren without DrawWindowBackground keeps the widget's own background out of the picture,
// so pixels that nothing paints keep the given colour. Callers choose that colour to tell painted
// from unpainted.
QImage renderOf(QWidget *widget, QRgb background = qRgb(255, 255, 255))
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Grows a rectangle over the pixels that differ from the background. It starts as a null
// rectangle, which takes no part in a union, so the first ink pixel sets it; a blank image returns
// it still null, and QRect::contains() is false for a null rectangle.
QRect inkBounds(const QImage &image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The thresholds leave out the pale edges of smoothed letters: half red on white, about (255, 128,
// 128), counts neither as red nor as dark.
bool isRedInk(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool isDarkInk(QRgb c)
{
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot named like a test with _data
// added supplies that test's rows, so the two names have to be changed together.
class tst_About : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void window();
    void layout_data();
    void layout();
    void bevelsAreEtchedTopRules_data();
    void bevelsAreEtchedTopRules();
    void rulesAreSeparatorsToScreenReaders();
    void readInVisualOrder();
    void labelTexts_data();
    void labelTexts();
    void textsFitTheirBoxes();
    void versionLabels();
    void absentValue_data();
    void absentValue();
    void gradientFormula_data();
    void gradientFormula();
    void gradientRows();
    void title();
    void runsAsHtml();
    void pictures();
    void emptyBlueStrip();
    void scrollOffset_data();
    void scrollOffset();
    void closeRoutes_data();
    void closeRoutes();
    void centredOnScreen_data();
    void centredOnScreen();
    void twoOpeningsBuildTwoBoxes();
};

void tst_About::initTestCase()
{
    // The C locale keeps number and text formatting the same on every machine. The fonts are
    // registered before the first box is built, because label sizes and painted text are measured
    // with them.
    QLocale::setDefault(QLocale::c());
    registerFonts();
}

void tst_About::window()
{
    // The owner is declared before the box, here and in the other tests, so that the box is
    // destroyed first and leaves its parent. In the reverse order the owner would delete a child
    // that lives on the stack.
    QWidget owner;
    TfmAbout box(&owner);
    QCOMPARE(box.windowTitle(), QStringLiteral("A propos..."));
    QCOMPARE(box.size(), QSize(305, 193));
    // Equal minimum and maximum sizes are what keeps the user from resizing the box.
    QCOMPARE(box.minimumSize(), QSize(305, 193));
    QCOMPARE(box.maximumSize(), QSize(305, 193));
    QCOMPARE(box.parentWidget(), &owner);
    QVERIFY(box.isModal());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // The title bar shows a caption without buttons, so the box is left by its OK button, the
    // keyboard or a close() call, the routes that closeRoutes goes through.
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        QVERIFY(!flags.testFlag(hint));
    QCOMPARE(box.font().family(), QStringLiteral("Arial"));
    QCOMPARE(box.font().pixelSize(), 11);

    // OK is the default button and the only control that takes the focus.
    auto *ok = child<QPushButton>(box, "btnOK");
    QVERIFY(ok);
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // Unlike child(), findChildren searches the whole tree, so a widget inside another control is
    // checked for focus as well.
    const auto widgets = box.findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w != ok)
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
    }
    QVERIFY(ok->focusPolicy() & Qt::TabFocus);

    // The reader is a non-visual child.
    QVERIFY(box.findChild<VersionInfo *>(QStringLiteral("ExeInfo1")));
}

void tst_About::layout_data()
{
    // The row name doubles as the object name: layout() finds the control through
    // currentDataTag(). Renaming a control therefore means renaming its row.
    QTest::addColumn<QRect>("geometry"); // width and height -1: sized to its content

    // In creation order, so that the stacking can be checked too.
    QTest::newRow("VrGradient1") << QRect(0, 0, 305, 193);
    QTest::newRow("lblInitStatus") << QRect(8, 152, 289, 14);
    QTest::newRow("lblThanks") << QRect(8, 144, -1, -1);
    QTest::newRow("ProgramIcon") << QRect(16, 16, 32, 32);
    QTest::newRow("Bevel2") << QRect(16, 56, 273, 9);
    QTest::newRow("Image1") << QRect(16, 72, 12, 12);
    QTest::newRow("Version") << QRect(32, 72, -1, -1);
    QTest::newRow("Image2") << QRect(16, 88, 12, 12);
    QTest::newRow("Copyright") << QRect(32, 88, -1, -1);
    QTest::newRow("Image3") << QRect(16, 104, 12, 12);
    QTest::newRow("Comments") << QRect(32, 104, -1, -1);
    QTest::newRow("Bevel1") << QRect(8, 136, 289, 9);
    QTest::newRow("Label2") << QRect(106, 40, 183, 14);
    QTest::newRow("RTFLabel1") << QRect(72, 8, 225, 33);
    QTest::newRow("lblVersion") << QRect(112, 72, -1, -1);
    QTest::newRow("lblCopyright") << QRect(112, 88, -1, -1);
    QTest::newRow("lblComments") << QRect(112, 104, -1, -1);
    QTest::newRow("btnOK") << QRect(216, 160, 81, 25);
    QTest::newRow("JvScrollText1") << QRect(8, 160, 200, 25);
}

void tst_About::bevelsAreEtchedTopRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Bevel1") << "Bevel1";
    QTest::newRow("Bevel2") << "Bevel2";
}

// The rule's two rows lie at the top of its box, the dark one over the light one; nothing else of
// the box is painted.
void tst_About::bevelsAreEtchedTopRules()
{
    QFETCH(QString, name);
    QWidget owner;
    TfmAbout box(&owner);
    auto *bevel = child<QWidget>(box, name.toLatin1().constData());
    QVERIFY(bevel);
    // The image starts fully transparent, so an alpha of 0 from row 2 down proves that the rule
    // left those rows alone. A white start could not tell an unpainted pixel from a white one.
    QImage image(bevel->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bevel->render(&image, {}, {}, QWidget::DrawChildren);
    const QRgb dark = bevel->palette().color(QPalette::Dark).rgba();
    const QRgb light = bevel->palette().color(QPalette::Light).rgba();
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(image.pixel(x, 0), dark);
        QCOMPARE(image.pixel(x, 1), light);
        for (int y = 2; y < image.height(); ++y)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

// A screen reader hears the rules as separators, not as "frame" (the role AT-SPI gives a window),
// and a label, also a QFrame underneath, keeps its own role.
void tst_About::rulesAreSeparatorsToScreenReaders()
{
    QWidget owner;
    TfmAbout box(&owner);
    for (const char *name : {"Bevel1", "Bevel2"}) {
        QAccessibleInterface *rule = QAccessible::queryAccessibleInterface(child(box, name));
        QVERIFY2(rule, name);
        QCOMPARE(rule->role(), QAccessible::Separator);
    }
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(child(box, "Label2"));
    QVERIFY(label);
    QCOMPARE(label->role(), QAccessible::StaticText);
}

// A screen reader reads the box's children in order: the title first, each caption with its value,
// OK last; the pictures and the backdrop are not there to be read.
void tst_About::readInVisualOrder()
{
    QWidget owner;
    // Builds version data with a single string table. Handing it to the box replaces the program's
    // own version data, so the captions read below do not depend on how the test program was
    // built.
    const auto table = [](QList<std::pair<QString, QString>> strings) {
        return VersionResource {{{QStringLiteral("040C04E4"), strings}}};
    };
    TfmAbout box(&owner, table({{"FileVersion", "1.0.0.3"}, {"LegalCopyright", "(c) X"}}));
    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(dialog);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QStringList read;
    QList<QRect> places;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface *c = dialog->child(i);
        QVERIFY(c);
        // Assistive software walks the tree in both directions, so parent() and indexOfChild()
        // have to agree with child(i). A reordered list that changed child() alone would fail
        // here.
        QCOMPARE(c->parent(), dialog);
        QCOMPARE(dialog->indexOfChild(c), i);
        QVERIFY2(c->role() != QAccessible::Graphic, qPrintable(c->object()->objectName()));
        read << c->text(QAccessible::Name);
        places << static_cast<QWidget *>(c->object())->geometry();
    }
    // The title is spoken as three words though it is painted as one. A caption is joined to its
    // value by a space, and "Commentaires :" stands alone because the data has no Comments string.
    // The two empty names are the rules, Bevel2 and Bevel1.
    const QStringList expected {"Watts To Decibels",
                                "Indicateur niveau pression acoustique",
                                "",
                                "Version : 1.0.0.3",
                                "Copyright : (c) X",
                                "Commentaires :",
                                "",
                                "Remerciements",
                                "OK"};
    // This is not creation order: lblThanks is created third but read eighth. The tops of the
    // controls read are 8, 40, 56, 72, 88, 104, 136, 144 and 160, which the loop below checks for
    // never going back up.
    QCOMPARE(read, expected);
    // Top to bottom, as the eye reads.
    for (int i = 1; i < places.size(); ++i)
        QVERIFY2(places[i].top() >= places[i - 1].top(), qPrintable(read[i]));
    // The value labels are read with their captions, not a second time.
    for (const char *name : {"lblVersion", "ProgramIcon", "Image1", "VrGradient1"})
        QCOMPARE(dialog->indexOfChild(QAccessible::queryAccessibleInterface(child(box, name))), -1);
}

void tst_About::layout()
{
    QFETCH(QRect, geometry);
    QWidget owner;
    TfmAbout box(&owner);
    const QWidget *w = child(box, QTest::currentDataTag());
    QVERIFY(w);
    QCOMPARE(w->pos(), geometry.topLeft());
    // A width of -1 marks a control sized to its content, whose width depends on the font. Its
    // position is still exact, but its size is held to a non-zero width and the height of one line
    // of 11-pixel text.
    if (geometry.width() >= 0) {
        QCOMPARE(w->size(), geometry.size());
    } else {
        QVERIFY(w->width() > 0);
        QVERIFY(w->height() >= 11 && w->height() <= 16);
    }
    // Stacking follows creation order: each control lies above the gradient, under the later ones.
    const QObjectList &order = box.children();
    // Searches children(), whose order is also the painting order: later siblings lie on top.
    // Non-visual children such as ExeInfo1 take up an index too, which is harmless because indexes
    // are compared with each other and not with fixed numbers.
    const auto widgetIndex = [&order](const char *name) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order.at(i)->objectName() == QLatin1String(name))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype at = widgetIndex(QTest::currentDataTag());
    QVERIFY(at >= widgetIndex("VrGradient1"));
    QVERIFY(at <= widgetIndex("JvScrollText1"));
}

void tst_About::labelTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color"); // invalid: the form's window-text color
    QTest::addColumn<bool>("bold");

    // toQColor turns a TColor, which keeps blue in its high byte, into a QColor. lblCopyright has
    // no row here; versionLabels compares it with the program's own version data instead.
    QTest::newRow("lblInitStatus") << "Initialisation en cours..." << toQColor(clYellow) << true;
    QTest::newRow("lblThanks") << "Remerciements" << toQColor(clSilver) << false;
    QTest::newRow("Version") << "Version :" << toQColor(clMaroon) << false;
    QTest::newRow("Copyright") << "Copyright :" << toQColor(clMaroon) << false;
    QTest::newRow("Comments") << "Commentaires :" << toQColor(clMaroon) << false;
    QTest::newRow("Label2") << "Indicateur niveau pression acoustique" << QColor() << false;
    QTest::newRow("lblVersion") << "1.0.0.3" << toQColor(clYellow) << false;
    QTest::newRow("lblComments") << "Freeware" << toQColor(clYellow) << false;
}

void tst_About::labelTexts()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(bool, bold);
    QWidget owner;
    TfmAbout box(&owner);
    const QLabel *label = child<QLabel>(box, QTest::currentDataTag());
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // An invalid colour in the row stands for "not set on the label", so the label has to show the
    // same window-text colour as the box.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             color.isValid() ? color : box.palette().color(QPalette::WindowText));
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(label->font().pixelSize(), 11);
    QCOMPARE(label->font().bold(), bold);
    QVERIFY(!label->autoFillBackground()); // the gradient shows through
}

void tst_About::textsFitTheirBoxes()
{
    QWidget owner;
    TfmAbout box(&owner);
    // The ink of each fixed-size label lies inside its box, placed as its alignment places it.
    // Each fixed-size label's text, drawn as the label draws it but without clipping, inks only
    // columns and rows of its box.
    for (const char *name : {"Label2", "lblInitStatus"}) {
        const QLabel *label = child<QLabel>(box, name);
        const int margin = 20;
        QImage image(label->size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(label->font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(margin, margin), label->size()), int(label->alignment()),
                             label->text());
        }
        const QRect ink = inkBounds(image, qRgb(255, 255, 255)).translated(-margin, -margin);
        QVERIFY2(QRect(QPoint(), label->size()).contains(ink),
                 qPrintable(QStringLiteral("%1: ink %2,%3 to %4,%5")
                                .arg(QLatin1String(name))
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(ink.bottom())));
    }
    // The captions end before the values start; the values end inside the box.
    for (const char *name : {"Version", "Copyright", "Comments"})
        QVERIFY2(child(box, name)->geometry().right() < 112, name);
    // right() is the last pixel inside, so the values may reach column 296. That is where Bevel1
    // ends too: 8 + 289 - 1 = 296, an 8-pixel margin in a box 305 wide. The 112 above is the left
    // edge of the value labels.
    for (const char *name : {"lblVersion", "lblCopyright", "lblComments", "lblThanks"})
        QVERIFY2(child(box, name)->geometry().right() < 305 - 8, name);
    const QWidget *title = child(box, "RTFLabel1");
    QVERIFY(title->sizeHint().width() <= title->width());
    QVERIFY(title->sizeHint().height() <= title->height());
}

void tst_About::versionLabels()
{
    QWidget owner;
    TfmAbout box(&owner);
    // Reads the version data of the running test program, the source the box uses when it is given
    // none. The test program therefore has to carry the same FileVersion and Comments as the
    // strings expected here.
    VersionInfo own;
    own.readOwn();
    QCOMPARE(labelText(box, "lblVersion"), QStringLiteral("1.0.0.3"));
    QCOMPARE(labelText(box, "lblCopyright"), own.value(u"LegalCopyright"));
    QVERIFY(!labelText(box, "lblCopyright").isEmpty());
    QCOMPARE(labelText(box, "lblComments"), QStringLiteral("Freeware"));
    // Each label is sized to its value.
    const QLabel *version = child<QLabel>(box, "lblVersion");
    QCOMPARE(version->width(), version->sizeHint().width());
}

void tst_About::absentValue_data()
{
    QTest::addColumn<VersionResource>("resource");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("comments");

    const auto table = [](QList<std::pair<QString, QString>> strings) {
        return VersionResource {{{QStringLiteral("040C04E4"), strings}}};
    };
    QTest::newRow("no comments") << table({{"FileVersion", "3.1"}, {"LegalCopyright", "(c) X"}})
                                 << "3.1"
                                 << "(c) X"
                                 << "";
    QTest::newRow("no copyright") << table({{"FileVersion", "3.1"}, {"Comments", "Free"}}) << "3.1"
                                  << ""
                                  << "Free";
    QTest::newRow("no file version") << table({{"Comments", "Free"}}) << ""
                                     << ""
                                     << "Free";
    // Two kinds of absence differ: a string missing from an existing table empties its label,
    // while data without a table leaves the placeholder text in all three labels.
    QTest::newRow("no information") << VersionResource {} << "Updated at run-time"
                                    << "Updated at run-time"
                                    << "Updated at run-time";
}

void tst_About::absentValue()
{
    QFETCH(VersionResource, resource);
    QFETCH(QString, version);
    QFETCH(QString, copyright);
    QFETCH(QString, comments);
    QWidget owner;
    TfmAbout box(&owner, resource);
    QCOMPARE(labelText(box, "lblVersion"), version);
    QCOMPARE(labelText(box, "lblCopyright"), copyright);
    QCOMPARE(labelText(box, "lblComments"), comments);
    QCOMPARE(labelText(box, "Version"), QStringLiteral("Version :"));
    QCOMPARE(labelText(box, "Copyright"), QStringLiteral("Copyright :"));
    QCOMPARE(labelText(box, "Comments"), QStringLiteral("Commentaires :"));
}

void tst_About::gradientFormula_data()
{
    // Colours travel as plain numbers laid out as 0xBBGGRR, so aqua is 0xFFFF00 and blue 0xFF0000,
    // and between them the green byte alone changes.
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("end");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("rows");
    QTest::addColumn<uint>("expected");

    QTest::newRow("aqua-blue row 0") << uint(clAqua) << uint(clBlue) << 0 << 193 << 0xFFFF00u;
    QTest::newRow("aqua-blue row 1") << uint(clAqua) << uint(clBlue) << 1 << 193 << 0xFFFE00u;
    // 255 - 24480 / 193: truncating toward zero gives 129 where flooring would give 128.
    QTest::newRow("aqua-blue row 96") << uint(clAqua) << uint(clBlue) << 96 << 193 << 0xFF8100u;
    // The last row stops short of the end colour because the divisor is the row count, not the
    // count less one: 255 * 192 / 193 is 253, which leaves green at 2.
    QTest::newRow("aqua-blue row 192") << uint(clAqua) << uint(clBlue) << 192 << 193 << 0xFF0200u;
    QTest::newRow("rising row 96") << uint(clBlack) << uint(clWhite) << 96 << 193 << 0x7E7E7Eu;
    // Channels move independently: half way, the low byte rises from 0x10 to 0x20, the middle one
    // stays at 0x20 and the high one falls from 0x30 to 0x20. A calculation on the whole number
    // would carry from one byte into the next.
    QTest::newRow("channels apart") << 0x102030u << 0x302010u << 5 << 10 << 0x202020u;
    // Zero rows must give the start colour without dividing by the row count.
    QTest::newRow("no rows") << uint(clRed) << uint(clBlue) << 0 << 0 << uint(clRed);
}

void tst_About::gradientFormula()
{
    QFETCH(uint, start);
    QFETCH(uint, end);
    QFETCH(int, y);
    QFETCH(int, rows);
    QFETCH(uint, expected);
    QCOMPARE(verticalGradientRow(start, end, y, rows), TColor(expected));
}

void tst_About::gradientRows()
{
    QWidget owner;
    TfmAbout box(&owner);
    auto *gradient = child<GradientPanel>(box, "VrGradient1");
    QVERIFY(gradient);
    // The odd background colour (1, 2, 3) appears nowhere in the gradient, so a row left unpainted
    // fails the red and blue checks.
    const QImage image = renderOf(gradient, qRgb(1, 2, 3));
    QCOMPARE(image.height(), 193);
    int previousGreen = 256;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb left = image.pixel(0, y);
        QCOMPARE(image.pixel(image.width() - 1, y), left);
        QCOMPARE(qRed(left), 0);
        QCOMPARE(qBlue(left), 255);
        // The painted rows have to follow the same truncating division as verticalGradientRow: row
        // 96 gives 255 - 126 = 129. The 256 before the loop lets the first row pass the check that
        // green never rises.
        QCOMPARE(qGreen(left), 255 - 255 * y / 193);
        QVERIFY(qGreen(left) <= previousGreen);
        previousGreen = qGreen(left);
    }
    QCOMPARE(qGreen(image.pixel(0, 0)), 255);
    QCOMPARE(qGreen(image.pixel(0, 192)), 2);
}

void tst_About::title()
{
    QWidget owner;
    TfmAbout box(&owner);
    auto *title = child<RichLabel>(box, "RTFLabel1");
    QVERIFY(title);
    QCOMPARE(title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(title->font().pixelSize(), 24);
    QVERIFY(title->font().bold());
    QCOMPARE(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(!title->wordWrap());

    const QList<TextRun> &runs = title->runs();
    // The size is checked first because the lines below index three runs; a failed QCOMPARE leaves
    // the test before they are reached.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].text + runs[1].text + runs[2].text, QStringLiteral("WattsToDecibels"));
    QCOMPARE(runs[0].text, QStringLiteral("Watts"));
    QCOMPARE(runs[0].color, std::optional<TColor>(clRed));
    QCOMPARE(runs[1].text, QStringLiteral("To"));
    // A run without a colour takes the label's own text colour, which the painted check below
    // expects to be dark.
    QVERIFY(!runs[1].color);
    QCOMPARE(runs[2].color, std::optional<TColor>(clRed));

    // Painted: red, then dark "To", then red, ending at the right edge, nothing clipped.
    const QImage image = renderOf(title);
    // The left edges start beyond the image and the right edges at -1, so the first matching pixel
    // replaces them. A colour that is never found keeps -1 and fails the first check after the
    // loop.
    int redLeft = image.width(), redRight = -1, darkLeft = image.width(), darkRight = -1;
    int inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (isRedInk(c)) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            } else if (isDarkInk(c)) {
                darkLeft = std::min(darkLeft, x);
                darkRight = std::max(darkRight, x);
            }
            // Faint edge pixels count here though they are neither red nor dark, so the last image
            // row has to be wholly blank to show that no letter is cut off at the bottom.
            if (c != qRgb(255, 255, 255))
                inkBottom = std::max(inkBottom, y);
        }
    }
    QVERIFY(redRight >= 0 && darkRight >= 0);
    // Ink in column 0 would suggest a title cut off at the left, since right-aligned text that is
    // too wide runs out on that side.
    QVERIFY(redLeft > 0);
    QVERIFY(redLeft < darkLeft && darkRight < redRight);
    QVERIFY2(redRight >= image.width() - 4, qPrintable(QString::number(redRight)));
    QVERIFY(inkBottom < image.height() - 1);
}

void tst_About::runsAsHtml()
{
    // The first run looks like a tag on purpose: left unescaped, "<b>" would vanish from the plain
    // text as markup. The spaces around "&" must survive too. Red and blue together reveal swapped
    // channels, because a TColor holds its bytes in the opposite order to #rrggbb.
    const QList<TextRun> runs {{QStringLiteral("a<b>"), clRed},
                               {QStringLiteral(" & "), std::nullopt},
                               {QStringLiteral("c"), clBlue}};
    const QString html = textRunsToHtml(runs);
    QCOMPARE(QTextDocumentFragment::fromHtml(html).toPlainText(), QStringLiteral("a<b> & c"));
    QVERIFY(html.contains(QStringLiteral("color:#ff0000\">a&lt;b&gt;</span>")));
    QVERIFY(html.contains(QStringLiteral("color:#0000ff\">c</span>")));
}

void tst_About::pictures()
{
    QWidget owner;
    TfmAbout box(&owner);

    for (const char *name : {"Image1", "Image2", "Image3"}) {
        const QLabel *image = child<QLabel>(box, name);
        const QImage bullet = image->pixmap().toImage();
        QCOMPARE(bullet.size(), QSize(12, 12));
        QCOMPARE(bullet.pixelColor(0, 0), QColor(255, 192, 192)); // light edge, top left
        QCOMPARE(bullet.pixelColor(0, 6), QColor(255, 192, 192));
        QCOMPARE(bullet.pixelColor(6, 6), QColor(255, 0, 0));
        QCOMPARE(bullet.pixelColor(11, 6), QColor(128, 0, 0)); // dark edge, bottom right
        QCOMPARE(bullet.pixelColor(6, 11), QColor(128, 0, 0));
        QVERIFY(!bullet.hasAlphaChannel());
    }

    const QIcon icon = applicationIcon();
    for (int size : applicationIconSizes) {
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // QIcon may hand back a smaller pixmap than requested, so the exact size shows that the
        // icon really holds an image that large.
        QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    }
    const QLabel *programIcon = child<QLabel>(box, "ProgramIcon");
    QCOMPARE(programIcon->pixmap().size(), QSize(32, 32));
    QVERIFY(programIcon->hasScaledContents());
    // QImage treats images of different pixel formats as unequal, so the icon's image is first
    // converted to the format of the label's pixmap.
    QCOMPARE(programIcon->pixmap().toImage(),
             icon.pixmap(QSize(32, 32))
                 .toImage()
                 .convertToFormat(programIcon->pixmap().toImage().format()));
}

void tst_About::emptyBlueStrip()
{
    QWidget owner;
    TfmAbout box(&owner);
    auto *strip = child<ScrollStrip>(box, "JvScrollText1");
    QVERIFY(strip);
    QVERIFY(strip->lines().isEmpty());
    QCOMPARE(strip->interval(), 100);
    QCOMPARE(strip->step(), 1);
    QCOMPARE(strip->font().family(), QStringLiteral("MS Sans Serif"));
    // Forty steps of one pixel are more than the strip's 25 rows, so the strip is checked after a
    // full pass has gone by. With no lines it has to remain plain blue.
    for (int i = 0; i < 40; ++i)
        strip->advance();
    const QImage image = renderOf(strip);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0, 255));
    }
}

void tst_About::scrollOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("expected");

    // The text is gone once the offset passes view height plus text height, here 25 + 13 = 38. So
    // 37 still moves on to 38, and 38 would become 39 and starts again at 0. With no text the
    // limit is the view height: 25 would become 26 and gives 0.
    QTest::newRow("start") << 0 << 25 << 13 << 1;
    QTest::newRow("rising") << 20 << 25 << 13 << 21;
    QTest::newRow("last line leaving") << 37 << 25 << 13 << 38;
    QTest::newRow("gone, starts again") << 38 << 25 << 13 << 0;
    QTest::newRow("empty strip wraps") << 25 << 25 << 0 << 0;
}

void tst_About::scrollOffset()
{
    QFETCH(int, offset);
    QFETCH(int, viewHeight);
    QFETCH(int, textHeight);
    QFETCH(int, expected);
    QCOMPARE(nextScrollOffset(offset, 1, viewHeight, textHeight), expected);
}

void tst_About::closeRoutes_data()
{
    QTest::addColumn<BoxAction>("close");
    QTest::addColumn<int>("result");

    // The actions run after this function has returned, so they capture this helper by value. It
    // finds the button in the box it is given, since no box exists yet when the rows are made.
    const auto ok = [](TfmAbout &box) { return child<QPushButton>(box, "btnOK"); };
    QTest::newRow("OK clicked") << BoxAction([ok](TfmAbout &box) {
        QTest::mouseClick(ok(box), Qt::LeftButton);
    }) << int(QDialog::Accepted);
    QTest::newRow("Return") << BoxAction([ok](TfmAbout &box) {
        QTest::keyClick(ok(box), Qt::Key_Return);
    }) << int(QDialog::Accepted);
    QTest::newRow("Enter") << BoxAction([ok](TfmAbout &box) {
        QTest::keyClick(ok(box), Qt::Key_Enter);
    }) << int(QDialog::Accepted);
    QTest::newRow("Space") << BoxAction([ok](TfmAbout &box) {
        QTest::keyClick(ok(box), Qt::Key_Space);
    }) << int(QDialog::Accepted);
    QTest::newRow("Escape") << BoxAction([](TfmAbout &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
    }) << int(QDialog::Rejected);
    // close() on a visible dialog ends in reject(), hence the same result as Escape.
    QTest::newRow("close()") << BoxAction([](TfmAbout &box) { box.close(); })
                             << int(QDialog::Rejected);
}

void tst_About::closeRoutes()
{
    QFETCH(BoxAction, close);
    QFETCH(int, result);
    QWidget owner;
    owner.show();
    TfmAbout box(&owner);
    auto *strip = child<ScrollStrip>(box, "JvScrollText1");
    // The spy is attached after the box is built and expects one change, to false. Showing the box
    // must therefore emit nothing, and closing it must stop the strip exactly once.
    QSignalSpy activeChanges(strip, &ScrollStrip::activeChanged);
    // Set inside the modal loop after the other checks. If one of them fails, the action returns
    // early and this stays false, so the test fails here as well.
    bool wasShownRunning = false;
    const int got = execWhile(box, [&](TfmAbout &shown) {
        auto *ok = child<QPushButton>(shown, "btnOK");
        QCOMPARE(shown.focusWidget(), ok);
        // isVisible() depends on the parents being shown, so these two labels can be told apart
        // only while the box is open.
        QVERIFY(!child(shown, "lblInitStatus")->isVisible());
        QVERIFY(child(shown, "Label2")->isVisible());
        wasShownRunning = shown.isVisible() && strip->isActive();
        close(shown);
    });
    QVERIFY(wasShownRunning);
    QCOMPARE(got, result);
    QVERIFY(!box.isVisible());
    QVERIFY(!strip->isActive());
    QCOMPARE(activeChanges.size(), 1);
    QCOMPARE(activeChanges.first().first().toBool(), false);
}

void tst_About::centredOnScreen_data()
{
    // The owner is put in different places to show that the box is centred on the screen and not
    // over its owner.
    QTest::addColumn<QPoint>("ownerAt");

    QTest::newRow("top left") << QPoint(0, 0);
    QTest::newRow("middle") << QPoint(200, 150);
    QTest::newRow("bottom right") << QPoint(600, 450);
}

void tst_About::centredOnScreen()
{
    QFETCH(QPoint, ownerAt);
    QWidget owner;
    owner.resize(300, 200);
    owner.move(ownerAt);
    owner.show();
    const QRect screen = owner.screen()->geometry();
    TfmAbout box(&owner);

    QPoint centres[2];
    for (QPoint &centre : centres) {
        execWhile(box, [&centre](TfmAbout &shown) {
            centre = shown.frameGeometry().center();
            shown.accept();
        });
        // Moving the box away means the second centre cannot be right merely because the box
        // stayed where the first opening left it.
        box.move(screen.topLeft()); // a later opening is centred again
    }
    for (const QPoint &centre : centres) {
        // One pixel of slack allows for the rounding when odd and even sizes are halved.
        QVERIFY2(qAbs(centre.x() - screen.center().x()) <= 1,
                 qPrintable(QString::number(centre.x())));
        QVERIFY2(qAbs(centre.y() - screen.center().y()) <= 1,
                 qPrintable(QString::number(centre.y())));
    }
}

void tst_About::twoOpeningsBuildTwoBoxes()
{
    QWidget owner;
    owner.show();
    QPointer<TfmAbout> previous;
    // What the main window's "About..." does, twice in a row.
    for (int opening = 0; opening < 2; ++opening) {
        // The box is a child of the owner but held by the unique_ptr, which deletes it at the end
        // of each pass; deleting it also takes it off the owner's list, so it is not deleted
        // twice.
        auto box = std::make_unique<TfmAbout>(&owner);
        // QPointer turns null when its object is destroyed, so from the second pass on this proves
        // that the earlier box is gone.
        QVERIFY(previous.isNull());
        bool freshWhileShown = false;
        execWhile(*box, [&](TfmAbout &shown) {
            // One TfmAbout under the owner, a running strip and a filled version label show that
            // this opening has a new box and not a stopped one left from before.
            freshWhileShown = owner.findChildren<TfmAbout *>().size() == 1
                && child<ScrollStrip>(shown, "JvScrollText1")->isActive()
                && labelText(shown, "lblVersion") == QStringLiteral("1.0.0.3");
            QTest::keyClick(child(shown, "btnOK"), Qt::Key_Return);
        });
        QVERIFY2(freshWhileShown, qPrintable(QString::number(opening)));
        previous = box.get();
    }
    QVERIFY(previous.isNull());
    QVERIFY(owner.findChildren<TfmAbout *>().isEmpty());
}

// QTEST_MAIN creates the QApplication that the widgets need before it runs the slots. The class is
// declared in a source file, so the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(tst_About)
#include "tst_about.moc"
