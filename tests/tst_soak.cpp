// Random user actions on the real main window, with everything it shows checked after each one
// against a fresh computation from the slider positions. WTD_SOAK_ACTIONS sets the number of
// actions (split between a point and a comma locale), WTD_SOAK_SEED the seed; the seed used is
// printed.
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "core/Format.h"
#include "core/Inputs.h"
#include "core/LogContent.h"
#include "core/NumberParse.h"
#include "core/Rtf.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>

using namespace wtd;

namespace {

// The spinners' repeat timer, ticked by the test.
class ManualTimer : public RepeatTimer
{
public:
    // The interval is dropped, so no time passes on its own: a hold advances just when the test
    // calls tick(), and the number of steps is known beforehand.
    void start(int, std::function<void()> tick) override { m_tick = std::move(tick); }
    void stop() override { m_tick = nullptr; }
    void tick()
    {
        // Call a copy, since the callback may stop the timer, which would destroy m_tick while it
        // is running. After stop() there is nothing to call and a tick does nothing.
        if (const auto t = m_tick)
            t();
    }

private:
    std::function<void()> m_tick;
};

// Reads one memory figure of this process, in KiB, from the kernel's status file; -1 when the file
// can't be opened or has no such field.
long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match, not just its beginning. From "VmRSS:   5120 kB"
    // the steps below leave "5120 kB", then 5120.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// What a dialog may be answered with; std::nullopt is Cancel.
const std::optional<QString> kDialogTexts[] = {
    std::nullopt,
    QString(),
    QStringLiteral(" "),
    QStringLiteral("0"),
    QStringLiteral("-0"),
    QStringLiteral("50"),
    QStringLiteral("  7.5  "),
    QStringLiteral("7,5"),
    QStringLiteral("0.01"),
    QStringLiteral("0,009"),
    QStringLiteral("100"),
    QStringLiteral("100.0000001"),
    QStringLiteral("1000"),
    QStringLiteral("1e3"),
    QStringLiteral("1E-2"),
    QStringLiteral("+95"),
    QStringLiteral("--5"),
    QStringLiteral("-1"),
    QStringLiteral("5e"),
    QStringLiteral("5e+"),
    QStringLiteral("1,234.5"),
    QStringLiteral("1.234,5"),
    QStringLiteral("1 000"),
    QStringLiteral("nan"),
    QStringLiteral("NaN"),
    QStringLiteral("inf"),
    QStringLiteral("-Infinity"),
    QStringLiteral("1e308"),
    QStringLiteral("1e309"),
    QStringLiteral("-1e309"),
    QStringLiteral("1e-400"),
    QStringLiteral("4.9e-324"),
    QStringLiteral("0x10"),
    QStringLiteral("50 W"),
    QStringLiteral("%s%n%d"),
    QStringLiteral("<b>5</b>"),
    QStringLiteral("5\n"),
    QStringLiteral("\t7\t"),
    QStringLiteral("9\u00a0"),
    QStringLiteral("\u0661\u0660"),                   // Arabic-Indic digits
    QStringLiteral("\uff11\uff12"),                   // full-width digits
    QStringLiteral("\u202e12"),                       // right-to-left override
    QStringLiteral("\u221e"),                         // infinity sign
    QStringLiteral("\U0001F4AF"),                     // emoji
    QString(QChar(0xD800)) + QStringLiteral("5"),     // lone surrogate
    QString(QChar(0)) + QStringLiteral("5"),          // NUL
    QString(400, u'9'),                               // overflows
    QStringLiteral("0.") + QString(400, u'0') + u'1', // underflows
    QStringLiteral("1") + QString(20000, u'0'),
    QStringLiteral("99.99999999999999999999"),
};

// RTF a user might paste: what the log itself writes, other programs' RTF, and damaged input.
const QByteArray kGoodRtf[] = {
    QByteArrayLiteral("{\\rtf1 plain words\\par second line}"),
    QByteArrayLiteral("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"
                      "\\cf1 red\\cf2 green\\line\\cf0 default \\u8364? \\'e9}"),
    QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}{\\info{\\title t}}"
                      "\\f0\\fs40 big{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}"),
    QByteArrayLiteral("{\\rtf1 tab\\tab cell\\cell row\\row\\emdash\\bullet{\\pict\\bin4 }}}end}"),
};
const QByteArray kBrokenRtf[] = {
    QByteArray(),
    QByteArrayLiteral("rtf1 no brace"),
    QByteArrayLiteral("<html><b>x</b></html>"),
    QByteArrayLiteral("{\\rtx1 close}"),
    QByteArray(1200, '{').prepend("{\\rtf1 "), // nested too deep
    QByteArrayLiteral("\xff\xfe{\x00\\\x00r\x00t\x00f\x00"),
};

// A slider write as TrackBar::setPosition takes it.
double written(double position, double value, const TrackBar *t)
{
    // A value outside the range is refused, not clamped: with a maximum of 100, writing 100.5 at
    // position 99.5 leaves 99.5. NaN needs the isfinite test because it passes both comparisons.
    if (!std::isfinite(value) || value < t->minimum() || value > t->maximum())
        return position;
    return value;
}

bool hasNanOrInf(const QString &s)
{
    // Lower case catches every spelling. The search also matches inside words, so a text
    // containing "info" would count as a fault.
    const QString l = s.toLower();
    return l.contains(QLatin1String("nan")) || l.contains(QLatin1String("inf"));
}

} // namespace

// Each row builds a window and repeats one cycle: act() does a random action and checks its direct
// effect, the window's signals move the model on through recompute(), and broken() compares
// everything shown with the slider positions and that model.
class tst_Soak : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void randomActions_data();
    void randomActions();

private:
    void setUpForm();
    void recompute();
    void act(int kind);
    QString broken() const;
    QString compare(const QString &what, const QString &actual, const QString &expected) const;

    // Seeded anew for each row, so a printed seed repeats the run, provided the same standard
    // library is used: the distributions may differ between libraries.
    std::mt19937_64 m_rng;
    std::unique_ptr<TForm1> f;
    // Not owned: each spinner holds its timer, so these pointers are good only while the current
    // window lives.
    ManualTimer *m_timers[3] = {};
    // Set by act() before its own comparisons where it can be, so that a failure report names the
    // action that caused it.
    QString m_lastAction;
    std::optional<QString> m_answer;
    SoundLevels m_model;      // what the level meters show: the last positive power's levels
    bool m_logEdited = false; // a paste changed the log and no rewrite came since
    int m_rewrites = 0;       // events that run UpdateValues
    // Empty until the first RTF copy; a paste of the last copy before that offers an empty value.
    QByteArray m_lastCopiedRtf;
    // How often the actions reached what they aim at, printed at the end.
    int m_moves = 0, m_acceptedDialogs = 0, m_pastes = 0, m_zeroPower = 0;
};

void tst_Soak::initTestCase()
{
    // Done once, before either row builds its window.
    registerFonts();
}

void tst_Soak::randomActions_data()
{
    // The locale decides the decimal separator, both in the texts shown and in how dialog answers
    // are read.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France);
}

void tst_Soak::setUpForm()
{
    // If an earlier row failed, its window is still held here and is destroyed by this assignment,
    // once the new one exists.
    f = std::make_unique<TForm1>();
    SpinnerPair *spinners[] = {f->VrSpinner1, f->VrSpinner2, f->VrSpinner3};
    for (int i = 0; i < 3; ++i) {
        auto timer = std::make_unique<ManualTimer>();
        // Taken before the move below, which leaves the local pointer empty.
        m_timers[i] = timer.get();
        spinners[i]->setRepeatTimer(std::move(timer));
    }
    // The lambda reads m_answer when the dialog would open, so an action must set it before its
    // double click. The three arguments are ignored.
    f->setInputQuery(
        [this](const QString &, const QString &, const QString &) { return m_answer; });
    // Every event that runs UpdateValues also moves the model on: at zero power the levels keep
    // the last positive result, which may be one a drag only passed through.
    for (TrackBar *t : {f->tbElecPower, f->tbSpeakerSensitvity, f->tbDistance}) {
        connect(t, &TrackBar::positionChanging, this, &tst_Soak::recompute);
        connect(t, &TrackBar::positionChanged, this, &tst_Soak::recompute);
    }
    for (QRadioButton *r : {f->rbElecPower100W, f->rbElecPower1000W}) {
        // Switching the range toggles both buttons, one off and one on. Counting just the one
        // turned on gives one recompute per switch.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                recompute();
        });
    }
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    // Both rows run on the same test object, so the model and counters of the row before have to
    // be cleared.
    m_model = SoundLevels();
    m_moves = m_acceptedDialogs = m_pastes = m_zeroPower = 0;
    // The starting positions were set before the signals were connected, so the model is brought
    // up to them by hand.
    recompute();
    m_logEdited = false;
}

void tst_Soak::recompute()
{
    // Without a positive power there are no levels and m_model stays as it was. Drag from 10 W to
    // 0 and the model keeps the levels of the last positive position passed on the way.
    if (const auto sound =
            computeLevels(f->tbElecPower->position(), f->tbSpeakerSensitvity->position(),
                          f->tbDistance->position())
                .sound)
        m_model = *sound;
    // Counted at zero power too, because the log is rewritten there as well. One action may add
    // several; act() asks only whether the count changed.
    ++m_rewrites;
}

void tst_Soak::randomActions()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);

    // A text that is not a number reads as 0, which the lower bound below turns into one action
    // per row.
    const qint64 total = qEnvironmentVariableIsSet("WTD_SOAK_ACTIONS")
        ? qEnvironmentVariable("WTD_SOAK_ACTIONS").toLongLong()
        : 3000;
    const quint64 seed = qEnvironmentVariableIsSet("WTD_SOAK_SEED")
        ? qEnvironmentVariable("WTD_SOAK_SEED").toULongLong()
        : 20240611;
    // Half for each of the two rows: 3000 gives 1500 each, and an odd action is dropped.
    const qint64 actions = std::max<qint64>(total / 2, 1);
    // A fifth of the row, within 100 to 2000: 1500 actions give 300, 400 would give 80 and get
    // 100, 20000 would give 4000 and get 2000.
    const qint64 warmUp = std::clamp<qint64>(actions / 5, 100, 2000);
    qInfo("seed %llu, %lld actions", seed, actions);
    m_rng.seed(seed);

    setUpForm();
    // The untouched window has to agree first, otherwise the first action would be blamed for a
    // fault that was there from the start.
    QVERIFY2(broken().isEmpty(), qPrintable(broken()));

    QElapsedTimer clock;
    clock.start();
    long rssAfterWarmUp = 0;
    // The kinds are weighted by how many numbers lead to them: drags take three of the fourteen,
    // pastes two (12 and 13, by the default branch), a track click one.
    std::uniform_int_distribution<int> kinds(0, 13);
    for (qint64 i = 0; i < actions; ++i) {
        const int kind = kinds(m_rng);
        act(kind);
        // A failed QCOMPARE or QVERIFY in act() returns from act() alone. Asking here ends the
        // loop and adds the action's number and the seed.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(
                QStringLiteral("action %1 (%2), seed %3").arg(i).arg(m_lastAction).arg(seed)));
        const QString fault = broken();
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("after action %1 (%2), seed %3: %4")
                                 .arg(i)
                                 .arg(m_lastAction)
                                 .arg(seed)
                                 .arg(fault)));
        // Caches and pools filled by the first actions should not count as growth, so the
        // comparison starts here and not at zero.
        if (i + 1 == warmUp)
            rssAfterWarmUp = statusKiB("VmRSS");
        if ((i + 1) % 10000 == 0)
            qInfo("%lld actions, %.1f s, VmRSS %ld KiB", i + 1, clock.elapsed() / 1000.0,
                  statusKiB("VmRSS"));
    }
    // Read while the window still exists, as the warm-up figure was, so that both measure the same
    // state.
    const long rssEnd = statusKiB("VmRSS");
    qInfo("%lld actions in %.1f s; VmRSS %ld KiB after %lld warm-up actions, %ld KiB at the end, "
          "peak %ld KiB",
          actions, clock.elapsed() / 1000.0, rssAfterWarmUp, warmUp, rssEnd, statusKiB("VmHWM"));
    qInfo("%d actions moved something, %d dialog answers taken, %d pastes read, %d at zero power",
          m_moves, m_acceptedDialogs, m_pastes, m_zeroPower);
    // AddressSanitizer keeps freed memory in quarantine: resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool isMemoryMeaningful = false;
#elif defined(__has_feature)
    // Clang tells of the sanitizer through __has_feature, GCC through the macro tested above.
    constexpr bool isMemoryMeaningful = !__has_feature(address_sanitizer);
#else
    constexpr bool isMemoryMeaningful = true;
#endif
    // A short run never reaches the warm-up mark and has no figure to compare with. Where the
    // status file is missing both readings are -1 and the growth is 0.
    if (actions > warmUp && isMemoryMeaningful)
        QVERIFY2(rssEnd - rssAfterWarmUp < 1024,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(rssEnd - rssAfterWarmUp)));
    // The window goes before the next row sets another default locale; m_timers points at nothing
    // valid until setUpForm() fills it again.
    f.reset();
}

// Does one random action through real input events. Where the result can be foretold, it is
// computed beside the action and compared here; for drags, track clicks and keys the check is left
// to broken().
void tst_Soak::act(int kind)
{
    std::uniform_int_distribution<int> three(0, 2);
    TrackBar *sliders[] = {f->tbElecPower, f->tbSpeakerSensitvity, f->tbDistance};
    SpinnerPair *spinners[] = {f->VrSpinner1, f->VrSpinner2, f->VrSpinner3};
    QLabel *valueLabels[] = {f->lblElecPower, f->lblSpeakerSensitvity, f->lblDistance};
    // The three arrays above run in the same order, so one index picks a slider with its own
    // spinner and value label.
    const int which = three(m_rng);
    TrackBar *t = sliders[which];
    // Reaches 20 pixels past either end, so that drags and clicks also aim beyond the slider.
    const auto randomY = [&] {
        return std::uniform_int_distribution<int>(-20, t->height() + 20)(m_rng);
    };
    const int rewritesBefore = m_rewrites;

    switch (kind) {
    case 0:
    case 1:
    case 2: { // drag a thumb
        const QPoint grab = t->thumbRect().center();
        QTest::mousePress(t, Qt::LeftButton, {}, grab);
        const int moves = std::uniform_int_distribution<int>(1, 4)(m_rng);
        QPoint at = grab;
        for (int m = 0; m < moves; ++m) {
            // Offsets start from the grab point and don't add up, so the pointer stays within 30
            // pixels sideways of it.
            at = QPoint(grab.x() + std::uniform_int_distribution<int>(-30, 30)(m_rng), randomY());
            QTest::mouseMove(t, at);
        }
        QTest::mouseRelease(t, Qt::LeftButton, {}, at);
        m_lastAction = QStringLiteral("drag %1 to y %2").arg(t->objectName()).arg(at.y());
        break;
    }
    case 3: { // click on the track
        const QPoint at(t->thumbRect().center().x(), randomY());
        QTest::mouseClick(t, Qt::LeftButton, {}, at);
        m_lastAction = QStringLiteral("click %1 at y %2").arg(t->objectName()).arg(at.y());
        break;
    }
    case 4:
    case 5: { // a key on a slider
        static const Qt::Key keys[] = {Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,
                                       Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                                       Qt::Key_Home,  Qt::Key_End,    Qt::Key_A};
        // The upper bound is the last index of the nine keys and has to follow the array.
        const Qt::Key key = keys[std::uniform_int_distribution<int>(0, 8)(m_rng)];
        t->setFocus();
        QTest::keyClick(t, key);
        m_lastAction = QStringLiteral("key %1 on %2").arg(int(key), 0, 16).arg(t->objectName());
        break;
    }
    case 6:
    case 7: { // spinner click or hold
        SpinnerPair *s = spinners[which];
        // Up is twice as likely as down.
        const bool up = three(m_rng) != 0;
        const QPoint over = up ? QPoint(9, 11) : QPoint(9, 35);
        // A click releases before any repeat; a hold gets 1 to 12 of them.
        const int ticks = kind == 6 ? 0 : std::uniform_int_distribution<int>(1, 12)(m_rng);
        const bool releaseOver = kind == 6 || three(m_rng) != 0;
        // Followed step by step rather than as start plus a total, because each step may be
        // refused at an end of the range: at 99.5 W of 100, every further step up leaves 99.5.
        double expected = t->position();
        const auto step = [&] {
            const double p = expected;
            switch (which) {
            case 0:
                expected = written(p, up ? p + 1 : p - 1, t);
                break;
            case 1:
                expected = written(p, up ? p + 0.1 : p - 0.1, t);
                break;
            default:
                expected = written(p, up ? distanceStepUp(p) : distanceStepDown(p), t);
                break;
            }
        };
        // The press alone moves nothing. Each tick is one step and so is a release over the
        // button: three ticks released there make four steps, released elsewhere three.
        QTest::mousePress(s, Qt::LeftButton, {}, over);
        for (int k = 0; k < ticks; ++k) {
            m_timers[which]->tick();
            step();
        }
        if (releaseOver) {
            QTest::mouseRelease(s, Qt::LeftButton, {}, over);
            step();
        } else {
            // At x 40 the pointer has left the button. The tick that follows has no matching
            // step() since it must not move the slider, and neither may the release.
            QTest::mouseMove(s, QPoint(40, over.y()));
            m_timers[which]->tick(); // off its button, the press pauses
            QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(40, over.y()));
        }
        m_lastAction = QStringLiteral("%1 %2 %3, %4 ticks, release %5")
                           .arg(s->objectName(), up ? "up" : "down", kind == 6 ? "click" : "hold")
                           .arg(ticks)
                           .arg(releaseOver ? "over" : "elsewhere");
        QCOMPARE(t->position(), expected);
        break;
    }
    case 8:
    case 9: { // a dialog behind a value label
        m_answer = kDialogTexts[std::uniform_int_distribution<size_t>(
            0, std::size(kDialogTexts) - 1)(m_rng)];
        const double before = t->position();
        double expected = before;
        // Cancel and text that is no number both leave the slider alone. A number still has to fit
        // the range: with the power maximum at 100, a parsed 1000 changes nothing.
        if (m_answer) {
            const QLocale l;
            if (const auto v = parseLocaleNumber(swapFirstOtherSeparator(*m_answer, l), l))
                expected = written(before, *v, t);
        }
        QTest::mouseDClick(valueLabels[which], Qt::LeftButton);
        // Adds one only if the answer moved the slider; a valid answer equal to the current
        // position is not counted.
        m_acceptedDialogs += expected != before;
        m_lastAction = QStringLiteral("dialog on %1 answered %2")
                           .arg(valueLabels[which]->objectName(),
                                m_answer ? QStringLiteral("\"%1\"").arg(m_answer->left(40))
                                         : QStringLiteral("Cancel"));
        QCOMPARE(t->position(), expected);
        break;
    }
    case 10: { // range switch
        // The larger range is twice as likely, which leaves the power more room to move.
        QRadioButton *r = three(m_rng) == 0 ? f->rbElecPower100W : f->rbElecPower1000W;
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
        m_lastAction = QStringLiteral("click %1").arg(r->objectName());
        // Holds for a button that was already checked too; such a click toggles nothing and causes
        // no rewrite.
        QVERIFY(r->isChecked());
        break;
    }
    case 11: { // one of the two copies
        QClipboard *cb = QGuiApplication::clipboard();
        if (three(m_rng) == 0) {
            f->ActEditCopyRaw->trigger();
            m_lastAction = QStringLiteral("copy B/W");
            QCOMPARE(cb->text(), f->reLog->plainText());
        } else {
            f->ActEditCopyRTF->trigger();
            m_lastAction = QStringLiteral("copy RTF");
            const QMimeData *mime = cb->mimeData();
            QVERIFY(mime && mime->hasFormat(QStringLiteral("text/rtf")));
            m_lastCopiedRtf = mime->data(QStringLiteral("text/rtf"));
            // The copy is read back with the application's own reader, and the runs must match the
            // log in text as well as in color.
            const auto doc = readRtf(m_lastCopiedRtf);
            QVERIFY(doc);
            QCOMPARE(doc->runs, f->reLog->richContent().runs);
        }
        break;
    }
    default: { // paste RTF over the whole log: good, broken, or what was copied last
        // Four in ten pastes are good samples, four broken ones and two the last copy. The first
        // four values index kGoodRtf directly, so its size and this bound belong together.
        const int choice = std::uniform_int_distribution<int>(0, 9)(m_rng);
        QByteArray rtf;
        if (choice < 4)
            rtf = kGoodRtf[choice];
        else if (choice < 8)
            rtf = kBrokenRtf[std::uniform_int_distribution<size_t>(0, std::size(kBrokenRtf) - 1)(
                m_rng)];
        else
            rtf = m_lastCopiedRtf;
        // The clipboard takes ownership. RTF is the one format offered, so a paste that can't be
        // read has no plain text to fall back on.
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"), rtf);
        QGuiApplication::clipboard()->setMimeData(mime);
        const QString before = f->reLog->plainText();
        f->reLog->setFocus();
        // With everything selected, a paste that works leaves exactly the pasted document and
        // nothing of the old log.
        f->reLog->selectAll();
        QTest::keyClick(f->reLog, Qt::Key_V, Qt::ControlModifier);
        m_lastAction = QStringLiteral("paste %1 bytes of RTF").arg(rtf.size());
        // The reader decides which outcome to expect, not the list the bytes came from: a document
        // must replace the log, anything else must leave it untouched.
        if (const auto doc = readRtf(rtf)) {
            // Both sides come from rich content, which ends lines with "\n"; the log's own
            // plainText() uses "\r\n" and would not match.
            QCOMPARE(f->reLog->richContent().plainText(), doc->plainText());
            m_logEdited = true;
            ++m_pastes;
        } else {
            QCOMPARE(f->reLog->plainText(), before);
        }
        break;
    }
    }
    // A rewrite replaces whatever was pasted, so from here the log can be compared again. An
    // action that moved nothing leaves the paste in place.
    if (m_rewrites != rewritesBefore) {
        m_logEdited = false;
        ++m_moves;
    }
    m_zeroPower += f->tbElecPower->position() == 0;
}

QString tst_Soak::compare(const QString &what, const QString &actual, const QString &expected) const
{
    // An empty result means agreement, which the check in broken() passes over.
    if (actual == expected)
        return {};
    return QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(what, actual, expected);
}

// Everything the window shows against the slider positions; empty when all agree.
QString tst_Soak::broken() const
{
    // Takes the default locale that the row set, the same one the window formats with.
    const QLocale locale;
    const double p = f->tbElecPower->position();
    const double s = f->tbSpeakerSensitvity->position();
    const double d = f->tbDistance->position();
    const std::optional<SoundLevels> sound = computeLevels(p, s, d).sound;
    const bool positive = sound.has_value();
    // At zero power there is nothing fresh to compare the meters with, so the model's levels stand
    // in.
    const SoundLevels v = sound.value_or(m_model);
    QString fault;
    // Only the first fault is kept; an empty text leaves things as they are, so results of
    // compare() can be passed in directly.
    const auto check = [&fault](const QString &f) {
        if (fault.isEmpty())
            fault = f;
    };
    // No tolerance: what is shown must be the very same double. Seventeen digits make two values
    // that differ in the last bit print differently.
    const auto near = [&check](const QString &what, double actual, double expected) {
        if (actual != expected)
            check(QStringLiteral("%1 is %2, expected %3")
                      .arg(what)
                      .arg(actual, 0, 'g', 17)
                      .arg(expected, 0, 'g', 17));
    };

    const bool is1k = f->rbElecPower1000W->isChecked();
    if (is1k == f->rbElecPower100W->isChecked())
        check(QStringLiteral("both or neither range button checked"));
    const double powerMax = is1k ? 1000 : 100;
    near(QStringLiteral("power maximum"), f->tbElecPower->maximum(), powerMax);
    near(QStringLiteral("power meter maximum"), f->vrScalePower->Scale()->max(), powerMax);
    struct Range
    {
        const TrackBar *t;
        double min, max;
    };
    // The limits are written out here instead of asked from the sliders, so a slider with wrong
    // limits of its own is noticed.
    for (const Range &r :
         {Range {f->tbElecPower, 0, powerMax}, Range {f->tbSpeakerSensitvity, 80, 110},
          Range {f->tbDistance, 0.01, 100}}) {
        const double pos = r.t->position();
        if (!std::isfinite(pos) || pos < r.min || pos > r.max)
            check(QStringLiteral("%1 at %2, outside [%3, %4]")
                      .arg(r.t->objectName())
                      .arg(pos)
                      .arg(r.min)
                      .arg(r.max));
    }

    const auto label = [](const QLabel *l) { return l->text(); };
    // The format texts separate their lines with "\r", while the labels hold "\n".
    const auto caption = [](QString s) { return s.replace(u'\r', u'\n'); };
    check(compare(QStringLiteral("lblElecPower"), label(f->lblElecPower),
                  format(u"%3.1f W", {p}, locale)));
    check(compare(QStringLiteral("lblSpeakerSensitvity"), label(f->lblSpeakerSensitvity),
                  format(u"%3.1f dB", {s}, locale)));
    // The singular includes exactly 1 m, whereas the two-decimal form below starts under 1 m: at 1
    // the text says "1.0 meter", yet the other labels already use their far form.
    check(compare(QStringLiteral("lblDistance_desc"), label(f->lblDistance_desc),
                  caption(format(d <= 1 ? u"Speaker Distance (SD)\r(SD = %.1f meter)"
                                        : u"Speaker Distance (SD)\r(SD = %.1f meters)",
                                 {d}, locale))));
    check(compare(
        QStringLiteral("lblSPL_1W_1m_desc"), label(f->lblSPL_1W_1m_desc),
        caption(format(u"Sound Pressure Level at 1 m\r(dB SPL / %.0f W / 1 m)", {p}, locale))));
    // Short distances need the second decimal: 0.25 m would otherwise lose its last digit, and the
    // captions without decimals would show 0 m.
    const bool near1m = d < 1;
    check(compare(QStringLiteral("lblDistance"), label(f->lblDistance),
                  format(near1m ? u"%.2f m" : u"%.1f m", {d}, locale)));
    check(compare(QStringLiteral("vrScaleSPL_Xm caption"), f->vrScaleSPL_Xm->caption(),
                  format(near1m ? u"dB SPL / %.2f m" : u"dB SPL / %.0f m", {d}, locale)));
    check(compare(QStringLiteral("lblSPL_1W_Xm_desc"), label(f->lblSPL_1W_Xm_desc),
                  caption(format(near1m ? u"Sound Pressure Level at SD\r(dB SPL / %.0f W / %.2f m)"
                                        : u"Sound Pressure Level at SD\r(dB SPL / %.0f W / %.0f m)",
                                 {p, d}, locale))));
    // The labels show a dash at zero power even though the meters beside them keep their last
    // levels.
    check(compare(QStringLiteral("lblSPL_1W_1m"), label(f->lblSPL_1W_1m),
                  positive ? format(u"%3.0f dBSPL", {v.SplAt1m}, locale) : QStringLiteral("-")));
    check(compare(QStringLiteral("lblSPL_1W_Xm"), label(f->lblSPL_1W_Xm),
                  positive ? format(u"%3.0f dBSPL", {v.SplAtDistance}, locale)
                           : QStringLiteral("-")));

    // The two regions meet at the power, with no gap or overlap between them.
    near(QStringLiteral("power Region1 to"), f->vrScalePower->Region1()->toValue(), p);
    near(QStringLiteral("power Region2 from"), f->vrScalePower->Region2()->fromValue(), p);
    // At zero power the level meters keep what the last positive power gave, as the model does.
    struct LevelMeter
    {
        const TvrLineMeter *m;
        double level;
    };
    for (const LevelMeter &m : {LevelMeter {f->vrScaleSPL_1m, v.SplAt1m},
                                LevelMeter {f->vrScaleSPL_Xm, v.SplAtDistance}}) {
        const QString name = m.m->objectName();
        near(name + QStringLiteral(" Region1 to"), m.m->Region1()->toValue(), m.level);
        near(name + QStringLiteral(" Region2 from"), m.m->Region2()->fromValue(), m.level);
        near(name + QStringLiteral(" Value"), m.m->Value()->value(), m.level);
        near(name + QStringLiteral(" PeakMax"), m.m->PeakMax()->value(), m.level);
        // The unrounded level decides: 119.6 is still lime, 120 itself is red.
        if (m.m->Region1()->color() != (m.level >= 120 ? clRed : clLime))
            check(name + QStringLiteral(" Region1 colour"));
    }
    // The meter for the chosen distance marks the level at 1 m as its reference, so this one value
    // comes from the other meter's level.
    near(QStringLiteral("vrScaleSPL_Xm SetPoint"), f->vrScaleSPL_Xm->SetPoint()->value(),
         v.SplAt1m);

    const QString log = f->reLog->plainText();
    // After a paste the log no longer follows from the sliders, so its text and colors are left
    // out until the next rewrite.
    if (!m_logEdited) {
        QString expected;
        QList<RtfRun> runs;
        // Builds the log twice from fresh elements: as plain text with "\r\n" for a line end and
        // as colored runs with "\n", matching the two forms the log returns.
        for (const LogElement &e : logElements(computeLevels(p, s, d), locale)) {
            const QString text = e.kind == LogElement::Kind::Run ? e.text : QStringLiteral("\n");
            appendRtfText(runs, text, e.color);
            expected += e.kind == LogElement::Kind::Run ? e.text : QStringLiteral("\r\n");
        }
        check(compare(QStringLiteral("log"), log, expected));
        QList<RtfRun> actual = f->reLog->richContent().runs;
        // Line ends carry no color of their own that anyone sees; compare the text runs.
        const auto textOnly = [](QList<RtfRun> rs) {
            QList<RtfRun> out;
            for (RtfRun &r : rs) {
                // Cuts a run at its line ends and strips their color: a red "a\nb" becomes red
                // "a", an uncolored break and red "b", the same as if the three had been separate
                // runs.
                const QStringList parts = r.text.split(u'\n');
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i > 0)
                        out.append(RtfRun {QStringLiteral("\n"), std::nullopt});
                    appendRtfText(out, parts[i], r.color);
                }
            }
            return out;
        };
        if (textOnly(actual) != textOnly(runs))
            check(QStringLiteral("log colours differ from a fresh rewrite"));
    }

    // The log is searched even after a paste, so the text shown by the good RTF samples must not
    // contain "nan" or "inf".
    QStringList shown = {log, f->vrScaleSPL_Xm->caption(), f->vrScalePower->caption(),
                         f->vrScaleSPL_1m->caption(), f->windowTitle()};
    // The search goes through all levels of children, so a label added later is covered without
    // being named here.
    for (const QLabel *l : f->findChildren<QLabel *>())
        shown << l->text();
    for (const QString &text : std::as_const(shown)) {
        if (hasNanOrInf(text))
            check(QStringLiteral("\"%1\" shown").arg(text));
    }
    return fault;
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
