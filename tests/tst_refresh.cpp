// How the main window refreshes its display on an input change: each meter shows one finished
// picture per change, identical to what writing every setting on its own shows, and nothing that
// did not change is redone.
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "core/LogContent.h"
#include "core/PaintCache.h"
#include "core/Rtf.h"
#include "meter/vrLineMeter.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <array>
#include <memory>

using namespace wtd;

namespace {

// Counts the paints that reach a meter's window and those of them painted without its caption.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TvrLineMeter *meter)
        : m_meter(meter)
    {
        meter->installEventFilter(this);
    }
    int paints = 0;
    int withoutCaption = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (!m_meter->isShowCaption())
                ++withoutCaption;
        }
        return false;
    }

private:
    TvrLineMeter *m_meter;
};

std::array<TvrLineMeter *, 3> metersOf(const TForm1 &f)
{
    return {f.vrScalePower, f.vrScaleSPL_1m, f.vrScaleSPL_Xm};
}

// The window painted afresh, without the focus frame, which only the active window shows. From
// scratch with `scratch`, otherwise through the widgets' caches.
QImage windowPicture(TForm1 &f, bool scratch)
{
    if (QWidget *focus = f.focusWidget())
        focus->clearFocus();
    const PaintFromScratch paint(scratch);
    return f.grab().toImage();
}

QStringList labelTexts(const TForm1 &f)
{
    QStringList texts;
    for (const QLabel *l : f.findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

class tst_Refresh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void meterGroup_data();
    void meterGroup();
    void groupedWritesMatchSingleWrites();
    void unchangedInputPaintsNothing();
    void logRewrite_data();
    void logRewrite();
    void screenEqualsAFreshPaint();
    void logRunsReplacedInPlace();
};

void tst_Refresh::initTestCase()
{
    registerFonts();
}

void tst_Refresh::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The meter's own rule for a group of writes: one paint at the end of the outermost bracket, and
// none when no write inside it changed anything.
void tst_Refresh::meterGroup_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("paints");
    QTest::newRow("no write changes") << 1 << false << 0;
    QTest::newRow("writes change") << 1 << true << 1;
    QTest::newRow("nested, no change") << 2 << false << 0;
    QTest::newRow("nested, change") << 2 << true << 1;
}

void tst_Refresh::meterGroup()
{
    QFETCH(int, depth);
    QFETCH(bool, change);
    QFETCH(int, paints);
    QWidget window;
    auto *m = new TvrLineMeter(&window);
    m->setGeometry(0, 0, 146, 425);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m->Value()->setValue(90);
    const int before = m->paintCount();
    for (int i = 0; i < depth; ++i)
        m->BeginUpdate();
    m->Value()->setValue(change ? 95 : 90);
    m->Region1()->setToValue(change ? 95 : m->Region1()->toValue());
    for (int i = 0; i < depth; ++i) {
        m->endUpdateIfChanged();
        if (i < depth - 1)
            QCOMPARE(m->paintCount(), before); // only the outermost bracket paints
    }
    QCOMPARE(m->paintCount() - before, paints);
    // A single write outside a bracket still repaints at once.
    m->Value()->setValue(100);
    QCOMPARE(m->paintCount() - before, paints + 1);
}

// A seeded run of input changes, applied alike to a window that groups its meter writes and to one
// that paints from scratch (every setting written on its own, every paint from nothing): after
// every change the meters show the same pixels, the grouped window painted each meter at most once,
// and never without the distance meter's caption.
void tst_Refresh::groupedWritesMatchSingleWrites()
{
    const int changes = qEnvironmentVariableIntValue("WTD_REFRESH_CHANGES") > 0
        ? qEnvironmentVariableIntValue("WTD_REFRESH_CHANGES")
        : 3000;
    // The reference paints as Qt does by itself: every meter write at once and every meter paint
    // from nothing, the labels by QLabel, the log rewritten whole and shaped and repainted
    // paragraph by paragraph. The switch is on whenever the reference is built, changed or painted.
    TForm1 grouped;
    const auto fromScratch = [&](TForm1 *f) { return PaintFromScratch(f != &grouped); };
    std::unique_ptr<TForm1> made;
    {
        const PaintFromScratch scratch;
        made = std::make_unique<TForm1>();
    }
    TForm1 &single = *made;
    for (TForm1 *f : {&grouped, &single}) {
        const PaintFromScratch paint = fromScratch(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    PaintWatch groupedXm(grouped.vrScaleSPL_Xm);
    PaintWatch singleXm(single.vrScaleSPL_Xm);

    QRandomGenerator rng(20240611);
    int groupedPaints = 0, singlePaints = 0;
    for (int n = 0; n < changes; ++n) {
        // Quantised values, so that many changes repeat what is already shown.
        const int kind = rng.bounded(7);
        const double power = rng.bounded(0, 2001) * 0.5;
        const double sensitivity = 80 + rng.bounded(0, 301) * 0.1;
        const double distance = rng.bounded(1, 10001) * 0.01;
        const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
        const int key = keys[rng.bounded(4)];
        const int slider = rng.bounded(3);
        const bool kilowatt = rng.bounded(2) == 1;

        std::array<int, 3> before {};
        std::array<int, 3> beforeSingle {};
        for (int i = 0; i < 3; ++i) {
            before[i] = metersOf(grouped)[i]->paintCount();
            beforeSingle[i] = metersOf(single)[i]->paintCount();
        }
        for (TForm1 *f : {&grouped, &single}) {
            const PaintFromScratch paint = fromScratch(f);
            const std::array<TrackBar *, 3> sliders {f->tbElecPower, f->tbSpeakerSensitvity,
                                                     f->tbDistance};
            switch (kind) {
            case 0:
                f->tbElecPower->setPosition(power);
                break;
            case 1:
                f->tbSpeakerSensitvity->setPosition(sensitivity);
                break;
            case 2:
            case 3:
                f->tbDistance->setPosition(distance);
                break;
            case 4:
                (kilowatt ? f->rbElecPower1000W : f->rbElecPower100W)->setChecked(true);
                break;
            case 5:
                QTest::keyClick(sliders[slider], Qt::Key(key));
                break;
            default:
                f->UpdateValues();
                break;
            }
        }
        for (int i = 0; i < 3; ++i) {
            const TvrLineMeter *g = metersOf(grouped)[i];
            const TvrLineMeter *s = metersOf(single)[i];
            QVERIFY2(g->image() == s->image(),
                     qPrintable(QStringLiteral("change %1 (kind %2), meter %3: pictures differ")
                                    .arg(n)
                                    .arg(kind)
                                    .arg(g->objectName())));
            QVERIFY2(g->paintCount() - before[i] <= 1,
                     qPrintable(QStringLiteral("change %1: %2 painted %3 times")
                                    .arg(n)
                                    .arg(g->objectName())
                                    .arg(g->paintCount() - before[i])));
            groupedPaints += g->paintCount() - before[i];
            singlePaints += s->paintCount() - beforeSingle[i];
        }
        QCOMPARE(labelTexts(grouped), labelTexts(single));
        QCOMPARE(grouped.reLog->plainText(), single.reLog->plainText());
        QCOMPARE(writeRtf(grouped.reLog->richContent()), writeRtf(single.reLog->richContent()));
        // The whole windows, freshly painted, every 25th change (a paint of both costs ~20 ms).
        if (n % 25 == 0) {
            const QImage a = windowPicture(grouped, false), b = windowPicture(single, true);
            QVERIFY2(
                a == b,
                qPrintable(QStringLiteral("change %1 (kind %2): windows differ").arg(n).arg(kind)));
        }
    }
    QCOMPARE(groupedXm.withoutCaption, 0);
    // The reference does paint the caption-less intermediate picture: the watch sees it.
    QVERIFY(singleXm.withoutCaption > 0);
    QVERIFY(groupedPaints < singlePaints);
    QCOMPARE(windowPicture(grouped, false), windowPicture(single, true));
}

// An update that changes nothing paints no meter and leaves the log's document alone.
void tst_Refresh::unchangedInputPaintsNothing()
{
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tbDistance->setPosition(0.5);
    std::array<int, 3> before {};
    for (int i = 0; i < 3; ++i)
        before[i] = metersOf(f)[i]->paintCount();
    const int revision = f.reLog->document()->revision();
    f.UpdateValues();
    f.tbElecPower->setPosition(f.tbElecPower->position()); // ignored by the slider
    for (int i = 0; i < 3; ++i)
        QCOMPARE(metersOf(f)[i]->paintCount(), before[i]);
    QCOMPARE(f.reLog->document()->revision(), revision);

    // A change of the distance alone leaves the power meter unpainted.
    f.tbDistance->setPosition(3);
    QCOMPARE(f.vrScalePower->paintCount(), before[0]);
    QCOMPARE(f.vrScaleSPL_Xm->paintCount(), before[2] + 1);
}

// The log is rewritten when the rewrite shows: the content differs, or the user touched the log
// since the last rewrite. Afterwards it always shows the levels from the top, caret at the start.
void tst_Refresh::logRewrite_data()
{
    QTest::addColumn<QString>("touch");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("untouched") << "none" << false;
    QTest::newRow("typed") << "type" << true;
    QTest::newRow("caret moved") << "caret" << true;
    QTest::newRow("selected") << "select" << true;
    QTest::newRow("scrolled") << "scroll" << true;
    QTest::newRow("new font") << "font" << true;
}

void tst_Refresh::logRewrite()
{
    QFETCH(QString, touch);
    QFETCH(bool, rewritten);
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    RichLog *log = f.reLog;
    // Low enough to scroll; the change after it rewrites the log.
    log->resize(log->width(), 30);
    f.tbSpeakerSensitvity->setPosition(91);
    const QString shown = log->plainText();
    if (touch == u"type") {
        log->setFocus();
        QTest::keyClicks(log, QStringLiteral("xy"));
    } else if (touch == u"caret") {
        QTest::keyClick(log, Qt::Key_Right);
    } else if (touch == u"select") {
        log->selectAll();
    } else if (touch == u"scroll") {
        QVERIFY(log->verticalScrollBar()->maximum() > 0);
        log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
    } else if (touch == u"font") {
        QFont font = log->font();
        font.setPixelSize(font.pixelSize() + 2);
        log->setFont(font);
    }
    const int revision = log->document()->revision();
    f.UpdateValues();
    QCOMPARE(log->document()->revision() != revision, rewritten);
    QCOMPARE(log->plainText(), shown);
    QCOMPARE(log->textCursor().position(), 0);
    QVERIFY(!log->textCursor().hasSelection());
    QCOMPARE(log->verticalScrollBar()->value(), 0);
    if (touch == u"font") {
        // The rewrite puts the log's new font on every run.
        QTextCursor c(log->document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().font().pixelSize(), log->font().pixelSize());
    }
}

// What the screen holds after every kind of change, each painted only where it changed (the
// slider's thumb, the meters' bands and markers over their kept scales, the labels, the log),
// equals the whole window painted afresh.
void tst_Refresh::screenEqualsAFreshPaint()
{
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    TrackBar *sliders[] = {f.tbElecPower, f.tbSpeakerSensitvity, f.tbDistance};
    QRandomGenerator random(20261216);
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&] {
        const PaintFromScratch scratch;
        return f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(shown(), fresh());
    for (int i = 0; i < 150; ++i) {
        TrackBar *t = sliders[random.bounded(3)];
        t->setFocus();
        const QPoint centre = t->thumbRect().center();
        switch (random.bounded(6)) {
        case 0:
            QTest::keyClick(t, random.bounded(2) ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 1:
            QTest::keyClick(t, random.bounded(2) ? Qt::Key_Home : Qt::Key_End);
            break;
        case 2: {
            QWheelEvent wheel(centre, t->mapToGlobal(centre), {},
                              {0, random.bounded(2) ? 120 : -120}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(t, &wheel);
            break;
        }
        case 3:
            t->setPosition(t->minimum() + random.bounded(1.0) * (t->maximum() - t->minimum()));
            break;
        case 4:
            (random.bounded(2) ? f.VrSpinner1 : f.VrSpinner3)
                ->clickButton(random.bounded(2) ? SpinnerPair::Button::Up
                                                : SpinnerPair::Button::Down);
            break;
        default:
            (f.rbElecPower100W->isChecked() ? f.rbElecPower1000W : f.rbElecPower100W)
                ->setChecked(true);
            break;
        }
        const QImage screen = shown();
        const QImage whole = fresh();
        if (screen != whole) {
            screen.save(QStringLiteral("refresh-screen.png"));
            whole.save(QStringLiteral("refresh-fresh.png"));
        }
        QVERIFY2(screen == whole, qPrintable(QStringLiteral("change %1").arg(i)));
    }
}

// A log kept up to date run by run holds the document that a rewrite makes (texts, colours,
// paragraphs and rules, hence the same pixels and copies), and leaves the paragraphs that did not
// change as they were.
void tst_Refresh::logRunsReplacedInPlace()
{
    RichLog kept;
    RichLog rewritten;
    for (RichLog *log : {&kept, &rewritten})
        log->resize(785, 89);
    LogUpdater updater;
    QRandomGenerator random(1216);
    LevelValues v = computeLevels(10, 90, 2);
    updater.write(kept, logElements(v));
    for (int i = 0; i < 300; ++i) {
        const double power = random.bounded(3) == 0 ? 0 : random.bounded(1000.0);
        const double distance = 0.01 + random.bounded(100.0);
        const bool distanceOnly = random.bounded(2);
        const QTextBlock header = kept.document()->firstBlock();
        const int headerRevision = header.revision();
        v = computeLevels(distanceOnly ? v.ElecPower : power, 80 + random.bounded(30.0), distance);
        const QList<LogElement> elements = logElements(v);
        updater.write(kept, elements);
        writeLog(rewritten, elements);
        QCOMPARE(kept.document()->toHtml(), rewritten.document()->toHtml());
        QCOMPARE(kept.plainText(), rewritten.plainText());
        QCOMPARE(kept.document()->blockCount(), rewritten.document()->blockCount());
        // The first line never changes: it was left alone, not written again.
        QCOMPARE(kept.document()->firstBlock(), header);
        QCOMPARE(kept.document()->firstBlock().revision(), headerRevision);
    }
    // Touched by the user, the log is rewritten whole.
    QTextCursor(kept.document()).insertText(QStringLiteral("typed "));
    updater.write(kept, logElements(v));
    QCOMPARE(kept.document()->toHtml(), rewritten.document()->toHtml());
}

QTEST_MAIN(tst_Refresh)
#include "tst_refresh.moc"
