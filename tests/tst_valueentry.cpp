#include "app/frmMain.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <memory>

using namespace wtd;

// The spinner buttons and the value dialogs behind the three input labels.
class tst_ValueEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void spinnerSteps_data();
    void spinnerSteps();
    void spinnerEnds();
    void spinnerSignalsReachHandlers();
    void distanceWalk();

    void dialogTexts_data();
    void dialogTexts();
    void dialogQuestions();
    void dialogCancel();
    void dialogUnchangedText();
    void levelDialogs_data();
    void levelDialogs();
    void levelDialogQuestions();
    void ctrlLAsksTheLevelAtTheDistance_data();
    void ctrlLAsksTheLevelAtTheDistance();
    void realDialog();
    void keysOpenDialog_data();
    void keysOpenDialog();
    void ctrlArrowsStep_data();
    void ctrlArrowsStep();
    void arabicReadsBack();
    void realDialogPaste_data();
    void realDialogPaste();

private:
    // Answers the next dialog with `answer` (nothing = Cancel) and records what it was asked.
    void answer(std::optional<QString> reply);
    QString askedTitle, askedPrompt, askedInitial;
    int asked = 0;
    std::unique_ptr<TForm1> f;
};

void tst_ValueEntry::initTestCase()
{
    wtd::registerFonts();
}

void tst_ValueEntry::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
    asked = 0;
}

void tst_ValueEntry::cleanup()
{
    f.reset();
}

void tst_ValueEntry::answer(std::optional<QString> reply)
{
    f->setInputQuery([this, reply](const QString &t, const QString &p, const QString &i) {
        askedTitle = t;
        askedPrompt = p;
        askedInitial = i;
        ++asked;
        return reply;
    });
}

void tst_ValueEntry::spinnerSteps_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("to");

    QTest::newRow("power up") << "tbElecPower" << 10.0 << true << 11.0;
    QTest::newRow("power down") << "tbElecPower" << 10.0 << false << 9.0;
    QTest::newRow("power up unsnapped") << "tbElecPower" << 12.34 << true << 13.34;
    QTest::newRow("sens up") << "tbSpeakerSensitvity" << 90.0 << true << 90.1;
    QTest::newRow("sens down") << "tbSpeakerSensitvity" << 90.0 << false << 89.9;
    QTest::newRow("dist up below 0.1") << "tbDistance" << 0.01 << true << 0.1;
    QTest::newRow("dist up 0.05") << "tbDistance" << 0.05 << true << 0.1;
    QTest::newRow("dist up at 0.1") << "tbDistance" << 0.1 << true << 0.2;
    QTest::newRow("dist up tenths") << "tbDistance" << 0.5 << true << 0.6;
    QTest::newRow("dist up metres") << "tbDistance" << 1.0 << true << 2.0;
    QTest::newRow("dist down 1") << "tbDistance" << 1.0 << false << 0.9;
    QTest::newRow("dist down 1.5") << "tbDistance" << 1.5 << false << 0.5;
    QTest::newRow("dist down 2") << "tbDistance" << 2.0 << false << 1.0;
    QTest::newRow("dist down tenths") << "tbDistance" << 0.5 << false << 0.4;
}

void tst_ValueEntry::spinnerSteps()
{
    QFETCH(QString, slider);
    QFETCH(double, from);
    QFETCH(bool, up);
    QFETCH(double, to);
    auto *t = f->findChild<TrackBar *>(slider);
    QVERIFY(t);
    t->setPosition(from);
    QCOMPARE(t->position(), from);
    if (slider == QLatin1String("tbElecPower"))
        up ? f->VrSpinner1UpClick() : f->VrSpinner1DownClick();
    else if (slider == QLatin1String("tbSpeakerSensitvity"))
        up ? f->VrSpinner2UpClick() : f->VrSpinner2DownClick();
    else
        up ? f->VrSpinner3UpClick() : f->VrSpinner3DownClick();
    QCOMPARE(t->position(), to); // fuzzy compare: the steps are taken in double precision
}

void tst_ValueEntry::spinnerEnds()
{
    // A step that would cross an end does nothing; it does not move to the end.
    f->tbElecPower->setPosition(99.5);
    f->VrSpinner1UpClick();
    QCOMPARE(f->tbElecPower->position(), 99.5);
    f->tbElecPower->setPosition(0.5);
    f->VrSpinner1DownClick();
    QCOMPARE(f->tbElecPower->position(), 0.5);
    f->tbDistance->setPosition(0.1);
    f->VrSpinner3DownClick();
    QCOMPARE(f->tbDistance->position(), 0.1);
    f->tbDistance->setPosition(100);
    f->VrSpinner3UpClick();
    QCOMPARE(f->tbDistance->position(), 100.0);

    // Tenths of a dB from 90: 200 up reach about 110, the next does nothing; likewise down to 80.
    f->tbSpeakerSensitvity->setPosition(90);
    for (int i = 0; i < 200; ++i)
        f->VrSpinner2UpClick();
    const double top = f->tbSpeakerSensitvity->position();
    QVERIFY(std::abs(top - 110) < 1e-9);
    QCOMPARE(f->findChild<QLabel *>("lblSpeakerSensitvity")->text(), QStringLiteral("110.0 dB"));
    f->VrSpinner2UpClick();
    QCOMPARE(f->tbSpeakerSensitvity->position(), top);
    f->tbSpeakerSensitvity->setPosition(90);
    for (int i = 0; i < 100; ++i)
        f->VrSpinner2DownClick();
    const double bottom = f->tbSpeakerSensitvity->position();
    QVERIFY(std::abs(bottom - 80) < 1e-9);
    f->VrSpinner2DownClick();
    QCOMPARE(f->tbSpeakerSensitvity->position(), bottom);
}

// The spinner's own click events drive the handlers and refresh the display.
void tst_ValueEntry::spinnerSignalsReachHandlers()
{
    QSignalSpy changed(f->tbElecPower, &TrackBar::positionChanged);
    QSignalSpy changing(f->tbElecPower, &TrackBar::positionChanging);
    Q_EMIT f->VrSpinner1->upClick();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changing.count(), 0);
    QCOMPARE(f->findChild<QLabel *>("lblElecPower")->text(), QStringLiteral("11.0 W"));
    Q_EMIT f->VrSpinner3->downClick();
    QCOMPARE(f->findChild<QLabel *>("lblDistance")->text(), QStringLiteral("1.0 m"));
    Q_EMIT f->VrSpinner2->upClick();
    QCOMPARE(f->findChild<QLabel *>("lblSpeakerSensitvity")->text(), QStringLiteral("90.1 dB"));
}

// From 0.1 m up by tenths, a hair below 1 m, then 1.1, 2.1 and back down.
void tst_ValueEntry::distanceWalk()
{
    auto *label = f->findChild<QLabel *>("lblDistance");
    f->tbDistance->setPosition(0.1);
    for (int i = 0; i < 9; ++i)
        f->VrSpinner3UpClick();
    QVERIFY(f->tbDistance->position() < 1);
    QCOMPARE(label->text(), QStringLiteral("1.00 m"));
    f->VrSpinner3UpClick();
    QCOMPARE(label->text(), QStringLiteral("1.1 m"));
    f->VrSpinner3UpClick();
    QCOMPARE(label->text(), QStringLiteral("2.1 m"));
    f->VrSpinner3DownClick();
    QCOMPARE(label->text(), QStringLiteral("1.1 m"));
    f->VrSpinner3DownClick();
    QCOMPARE(label->text(), QStringLiteral("0.10 m"));
    f->VrSpinner3DownClick(); // about 0 m: below the minimum
    QCOMPARE(label->text(), QStringLiteral("0.10 m"));
}

void tst_ValueEntry::dialogTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected"); // NaN: nothing changes

    const double same = std::nan("");
    const QString pt = QStringLiteral("en_US"), cm = QStringLiteral("fr_FR");
    QTest::newRow("comma 12.5") << cm << "lblElecPower"
                                << "12.5" << 12.5;
    QTest::newRow("comma 12,5") << cm << "lblElecPower"
                                << "12,5" << 12.5;
    QTest::newRow("comma 1.234,5") << cm << "lblElecPower"
                                   << "1.234,5" << same;
    QTest::newRow("point 12,5") << pt << "lblElecPower"
                                << "12,5" << 12.5;
    QTest::newRow("point 1,2,3") << pt << "lblElecPower"
                                 << "1,2,3" << same;
    QTest::newRow("point 1e2") << pt << "lblElecPower"
                               << "1e2" << 100.0;
    QTest::newRow("comma 1e2") << cm << "lblElecPower"
                               << "1e2" << 100.0;
    QTest::newRow("over the range") << pt << "lblElecPower"
                                    << "150" << same;
    QTest::newRow("negative") << pt << "lblElecPower"
                              << "-5" << same;
    QTest::newRow("empty") << pt << "lblElecPower"
                           << "" << same;
    QTest::newRow("blanks") << pt << "lblElecPower"
                            << "   " << same;
    QTest::newRow("blanks around") << cm << "lblElecPower"
                                   << " 7,5 " << 7.5;
    QTest::newRow("thousands") << pt << "lblElecPower"
                               << "1,000.0" << same;
    QTest::newRow("nan") << pt << "lblElecPower"
                         << "nan" << same;
    QTest::newRow("inf") << pt << "lblElecPower"
                         << "inf" << same;
    QTest::newRow("hex") << pt << "lblElecPower"
                         << "0x1A" << same;
    QTest::newRow("letters") << pt << "lblElecPower"
                             << "12 W" << same;
    QTest::newRow("overflow") << pt << "lblElecPower"
                              << "1e400" << same;
    QTest::newRow("underflow") << pt << "lblElecPower"
                               << "1e-400" << same;
    QTest::newRow("long") << pt << "lblElecPower" << QString(100000, u'7') << same;
    QTest::newRow("non ascii") << pt << "lblElecPower" << QString::fromUtf8("\u0665\u0660") << same;
    QTest::newRow("tiny power") << pt << "lblElecPower"
                                << "0.001" << 0.001;
    QTest::newRow("sensitivity") << cm << "lblSpeakerSensitvity"
                                 << "95,5" << 95.5;
    QTest::newRow("sensitivity low") << pt << "lblSpeakerSensitvity"
                                     << "79.9" << same;
    QTest::newRow("distance") << pt << "lblDistance"
                              << "0.01" << 0.01;
    QTest::newRow("distance too small") << pt << "lblDistance"
                                        << "0.005" << same;
    QTest::newRow("distance comma") << cm << "lblDistance"
                                    << "3.25" << 3.25;
    const QString de = QStringLiteral("de_DE");
    QTest::newRow("german 12,5") << de << "lblElecPower"
                                 << "12,5" << 12.5;
    QTest::newRow("german 12.5") << de << "lblElecPower"
                                 << "12.5" << 12.5;
    QTest::newRow("german exponent") << de << "lblElecPower"
                                     << "2,5e1" << 25.0;
    QTest::newRow("german blanks") << de << "lblDistance"
                                   << " 3,25 " << 3.25;
    QTest::newRow("german sensitivity") << de << "lblSpeakerSensitvity"
                                        << "95.5" << 95.5;
    QTest::newRow("arabic separator") << "ar_EG"
                                      << "lblElecPower" << QString::fromUtf8("12\u066B5") << 12.5;
    // A text longer than a line edit holds is refused whole, never read cut.
    QTest::newRow("digits past the field")
        << pt << "lblElecPower" << QStringLiteral("0.") + QString(40000, u'0') + u'5' << same;
    QTest::newRow("letter past the field")
        << pt << "lblElecPower" << u'7' + QString(40000, u' ') + u'x' << same;
    QTest::newRow("fills the field") << pt << "lblElecPower" << u'7' + QString(32766, u' ') << 7.0;
    QTest::newRow("one past the field")
        << pt << "lblElecPower" << u'7' + QString(32767, u' ') << same;
    // A copied spreadsheet cell ends in a line break.
    QTest::newRow("cell LF") << pt << "lblElecPower"
                             << "95\n"
                             << 95.0;
    QTest::newRow("cell CR LF") << cm << "lblElecPower"
                                << "95,5\r\n"
                                << 95.5;
    QTest::newRow("cell blank LF") << pt << "lblSpeakerSensitvity"
                                   << "95 \n"
                                   << 95.0;
    QTest::newRow("leading LF") << pt << "lblElecPower"
                                << "\n95" << same;
    QTest::newRow("LF inside") << pt << "lblElecPower"
                               << "9\n5" << same;
}

void tst_ValueEntry::dialogTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QLocale::setDefault(QLocale(locale));
    f = std::make_unique<TForm1>();
    TrackBar *slider = label == QLatin1String("lblElecPower") ? f->tbElecPower
        : label == QLatin1String("lblSpeakerSensitvity")      ? f->tbSpeakerSensitvity
                                                              : f->tbDistance;
    const double before = slider->position();
    const QString texts = f->findChild<QLabel *>(label)->text();
    answer(typed);
    QTest::mouseDClick(f->findChild<QLabel *>(label), Qt::LeftButton);
    QCOMPARE(asked, 1);
    if (std::isnan(expected)) {
        QCOMPARE(slider->position(), before);
        QCOMPARE(f->findChild<QLabel *>(label)->text(), texts);
    } else {
        QCOMPARE(slider->position(), expected);
    }
    for (QLabel *l : f->findChildren<QLabel *>()) {
        QVERIFY(!l->text().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        QVERIFY(!l->text().contains(QLatin1String("inf"), Qt::CaseInsensitive));
    }
}

void tst_ValueEntry::dialogQuestions()
{
    struct Row
    {
        const char *label, *title, *prompt, *initial;
    };
    const Row rows[] = {
        {"lblElecPower", "Puissance", "Watts (xx.x) :", "10,0"},
        {"lblSpeakerSensitvity", "Sensibilit\u00e9", "dB SPL (xx.x):", "90,0"},
        {"lblDistance", "Distance", "M\u00e8tres (xx.x) :", "2,0"},
    };
    QLocale::setDefault(QLocale(QLocale::German));
    f = std::make_unique<TForm1>();
    for (const Row &r : rows) {
        answer(std::nullopt);
        QTest::mouseDClick(f->findChild<QLabel *>(r.label), Qt::LeftButton);
        QCOMPARE(askedTitle, QString::fromUtf8(r.title));
        QCOMPARE(askedPrompt, QString::fromUtf8(r.prompt));
        QCOMPARE(askedInitial, QString::fromUtf8(r.initial));
    }
    // Below 1 m the dialog still opens with one decimal, and OK on it sets that value.
    f->tbDistance->setPosition(0.05);
    answer(QStringLiteral("0,1"));
    f->lblDistanceDblClick();
    QCOMPARE(askedInitial, QStringLiteral("0,1"));
    QCOMPARE(f->tbDistance->position(), 0.1);
}

void tst_ValueEntry::dialogCancel()
{
    QSignalSpy changed(f->tbElecPower, &TrackBar::positionChanged);
    answer(std::nullopt);
    f->lblElecPowerDblClick();
    QCOMPARE(asked, 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f->tbElecPower->position(), 10.0);
}

void tst_ValueEntry::dialogUnchangedText()
{
    answer(QStringLiteral("12.34"));
    f->lblElecPowerDblClick();
    QCOMPARE(f->tbElecPower->position(), 12.34);
    QCOMPARE(f->findChild<QLabel *>("lblElecPower")->text(), QStringLiteral("12.3 W"));

    // OK on the offered text writes its one-decimal value.
    f->setInputQuery([this](const QString &, const QString &, const QString &initial) {
        ++asked;
        return std::optional<QString>(initial);
    });
    f->lblElecPowerDblClick();
    QCOMPARE(f->tbElecPower->position(), 12.3);

    // 10 W reads back as 10: nothing is written and nothing is redrawn.
    f->tbElecPower->setPosition(10);
    QSignalSpy changed(f->tbElecPower, &TrackBar::positionChanged);
    const int paints = f->vrScaleSPL_Xm->paintCount();
    f->lblElecPowerDblClick();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f->vrScaleSPL_Xm->paintCount(), paints);
}

// A double-click on a level asks the level wanted there and moves the power to what gives it,
// in the 1 kW range above 100 W; a level that needs more than 1000 W, or no power, or a text
// that is no number, changes nothing. At start: 90 dB, 2 m (6.02 dB of loss), 10 W, 100 W range.
void tst_ValueEntry::levelDialogs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("isRange1000"); // at the start
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("power"); // NaN: nothing changes
    QTest::addColumn<bool>("isRange1000After");
    QTest::addColumn<QString>("levelText"); // the level label's text after

    const double same = std::nan("");
    const QString pt = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // 10^((100 - 90 + 20 log10 2) / 10) = 40 W.
    QTest::newRow("at the distance")
        << pt << "lblSPL_1W_Xm" << false << "100" << 40.0 << false << "100 dBSPL";
    QTest::newRow("at 1 m") << pt << "lblSPL_1W_1m" << false << "105" << std::sqrt(1000.0) << false
                            << "105 dBSPL";
    QTest::newRow("comma, at 1 m")
        << de << "lblSPL_1W_1m" << false << "99,5" << std::pow(10.0, 0.95) << false << "100 dBSPL";
    QTest::newRow("above 100 W takes the 1 kW range")
        << pt << "lblSPL_1W_1m" << false << "112" << std::pow(10.0, 2.2) << true << "112 dBSPL";
    QTest::newRow("1000 W, the most")
        << pt << "lblSPL_1W_1m" << false << "120" << 1000.0 << true << "120 dBSPL";
    QTest::newRow("the 1 kW range stays below 100 W")
        << pt << "lblSPL_1W_Xm" << true << "100" << 40.0 << true << "100 dBSPL";
    QTest::newRow("quiet: a small power")
        << pt << "lblSPL_1W_1m" << false << "20" << 1e-7 << false << " 20 dBSPL";
    QTest::newRow("more than 1000 W")
        << pt << "lblSPL_1W_1m" << false << "120.1" << same << false << "100 dBSPL";
    QTest::newRow("no power") << pt << "lblSPL_1W_Xm" << false << "-4000" << same << false
                              << " 94 dBSPL";
    QTest::newRow("not a number") << pt << "lblSPL_1W_Xm" << false << "loud" << same << false
                                  << " 94 dBSPL";
    QTest::newRow("empty") << pt << "lblSPL_1W_1m" << false << "" << same << false << "100 dBSPL";
    QTest::newRow("nan") << pt << "lblSPL_1W_1m" << false << "nan" << same << false << "100 dBSPL";
}

void tst_ValueEntry::levelDialogs()
{
    QFETCH(QString, locale);
    QFETCH(QString, label);
    QFETCH(bool, isRange1000);
    QFETCH(QString, typed);
    QFETCH(double, power);
    QFETCH(bool, isRange1000After);
    QFETCH(QString, levelText);
    QLocale::setDefault(QLocale(locale));
    f = std::make_unique<TForm1>();
    if (isRange1000)
        f->rbElecPower1000W->setChecked(true);
    QSignalSpy moved(f->tbElecPower, &TrackBar::positionChanged);
    answer(typed);
    auto *l = f->findChild<QLabel *>(label);
    QVERIFY(l);
    QTest::mouseDClick(l, Qt::LeftButton);
    QCOMPARE(asked, 1);
    if (std::isnan(power)) {
        QCOMPARE(moved.count(), 0);
        QCOMPARE(f->tbElecPower->position(), 10.0);
    } else {
        QVERIFY2(std::abs(f->tbElecPower->position() / power - 1) < 1e-12,
                 qPrintable(QString::number(f->tbElecPower->position(), 'g', 17)));
    }
    QCOMPARE(f->rbElecPower1000W->isChecked(), isRange1000After);
    QCOMPARE(l->text(), levelText);
    // Everything follows as for any power change.
    QCOMPARE(f->levels(), f->currentLevels());
}

// Each level's dialog: its title and prompt in the style of the three others, the level there as
// the initial text, with one decimal in the locale; nothing at 0 W, where no level shows.
void tst_ValueEntry::levelDialogQuestions()
{
    QLocale::setDefault(QLocale(QLocale::German));
    f = std::make_unique<TForm1>();
    answer(std::nullopt);
    QTest::mouseDClick(f->lblSPL_1W_1m, Qt::LeftButton);
    QCOMPARE(askedTitle, QString::fromUtf8("Niveau \u00e0 1 m"));
    QCOMPARE(askedPrompt, QStringLiteral("dB SPL (xx.x) :"));
    QCOMPARE(askedInitial, QStringLiteral("100,0"));
    QTest::mouseDClick(f->lblSPL_1W_Xm, Qt::LeftButton);
    QCOMPARE(askedTitle, QString::fromUtf8("Niveau \u00e0 la distance"));
    QCOMPARE(askedPrompt, QStringLiteral("dB SPL (xx.x) :"));
    QCOMPARE(askedInitial, QStringLiteral("94,0"));
    f->tbElecPower->setPosition(0);
    f->ActEditPowerForLevel->trigger();
    QCOMPARE(askedTitle, QString::fromUtf8("Niveau \u00e0 la distance"));
    QCOMPARE(askedInitial, QString());
    // Cancel changes nothing.
    QCOMPARE(f->tbElecPower->position(), 0.0);
    QCOMPARE(asked, 3);

    // From 0 W, a level sets the power.
    answer(QStringLiteral("94"));
    f->lblSPL_1W_XmDblClick();
    QVERIFY(std::abs(f->tbElecPower->position() / (std::pow(10.0, 0.4) * 4) - 1) < 1e-12);
}

// Ctrl+L asks the level at the listening distance from wherever the focus is in the window.
void tst_ValueEntry::ctrlLAsksTheLevelAtTheDistance_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("power slider") << QStringLiteral("tbElecPower");
    QTest::newRow("distance slider") << QStringLiteral("tbDistance");
    QTest::newRow("log") << QStringLiteral("reLog");
    QTest::newRow("range button") << QStringLiteral("rbElecPower100W");
}

void tst_ValueEntry::ctrlLAsksTheLevelAtTheDistance()
{
    QFETCH(QString, focus);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    auto *w = f->findChild<QWidget *>(focus);
    QVERIFY(w);
    w->setFocus();
    answer(QStringLiteral("100"));
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QCOMPARE(askedTitle, QString::fromUtf8("Niveau \u00e0 la distance"));
    QVERIFY(std::abs(f->tbElecPower->position() - 40) < 1e-12);
    // The focus, and a screen reader with it, goes to the power slider.
    QCOMPARE(QApplication::focusWidget(), f->tbElecPower);
}

// The real modal dialog: the text is edited and OK pressed while its loop runs.
void tst_ValueEntry::realDialog()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = true;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Puissance"));
        QCOMPARE(dlg->labelText(), QStringLiteral("Watts (xx.x) :"));
        QCOMPARE(dlg->textValue(), QStringLiteral("10.0"));
        QVERIFY(!f->isEnabled() || QApplication::activeModalWidget() == dlg);
        dlg->setTextValue(QStringLiteral("42.5"));
        dlg->accept();
    });
    f->lblElecPowerDblClick();
    QVERIFY(seen);
    QCOMPARE(f->tbElecPower->position(), 42.5);

    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->setTextValue(QStringLiteral("7"));
        dlg->reject();
    });
    f->lblElecPowerDblClick();
    QCOMPARE(f->tbElecPower->position(), 42.5);
}

// Return, Enter and F2 on a focused slider open its dialog as a double-click on its label does;
// with a modifier, or on another control, they open nothing.
void tst_ValueEntry::keysOpenDialog_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected"); // NaN: no dialog

    const int none = Qt::NoModifier;
    const double no = std::nan("");
    QTest::newRow("power Return") << "tbElecPower" << int(Qt::Key_Return) << none << "Puissance"
                                  << "12.5" << 12.5;
    QTest::newRow("power keypad Enter")
        << "tbElecPower" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Puissance"
        << "12.5" << 12.5;
    QTest::newRow("sensitivity F2") << "tbSpeakerSensitvity" << int(Qt::Key_F2) << none
                                    << QString::fromUtf8("Sensibilit\u00e9") << "95.5" << 95.5;
    QTest::newRow("distance Return") << "tbDistance" << int(Qt::Key_Return) << none << "Distance"
                                     << "3" << 3.0;
    QTest::newRow("distance F2") << "tbDistance" << int(Qt::Key_F2) << none << "Distance"
                                 << "0.5" << 0.5;
    QTest::newRow("ctrl Return") << "tbElecPower" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                 << ""
                                 << "50" << no;
    QTest::newRow("shift F2") << "tbDistance" << int(Qt::Key_F2) << int(Qt::ShiftModifier) << ""
                              << "50" << no;
    QTest::newRow("Return on the log") << "reLog" << int(Qt::Key_Return) << none << ""
                                       << "50" << no;
}

void tst_ValueEntry::keysOpenDialog()
{
    QFETCH(QString, slider);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, title);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    auto *target = f->findChild<QWidget *>(slider);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    const std::array<double, 3> before = {
        f->tbElecPower->position(), f->tbSpeakerSensitvity->position(), f->tbDistance->position()};
    answer(typed);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (std::isnan(expected)) {
        QCOMPARE(asked, 0);
        QCOMPARE(f->tbElecPower->position(), before[0]);
        QCOMPARE(f->tbSpeakerSensitvity->position(), before[1]);
        QCOMPARE(f->tbDistance->position(), before[2]);
        return;
    }
    QCOMPARE(asked, 1);
    QCOMPARE(askedTitle, title);
    auto *bar = qobject_cast<TrackBar *>(target);
    QVERIFY(bar);
    QCOMPARE(bar->position(), expected);
    QCOMPARE(QApplication::focusWidget(), target); // the slider keeps the focus
}

namespace {

// A key held on `w` for `presses` presses: the first, then each repeat as X sends it (a release
// and a press, both flagged auto-repeat), then the real release.
void holdKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers, int presses)
{
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 1; i < presses; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

} // namespace

// Ctrl+Up and Ctrl+Down on a focused slider are clicks on its spinner's buttons: from the same
// start they give the same position, reports and label (a step out of the range does nothing, the
// slider's own Up never runs with them), and a held key repeats as a held button does. Without
// Ctrl, Up and Down still move one tick.
void tst_ValueEntry::ctrlArrowsStep_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses"); // more than one: the key held down
    QTest::addColumn<double>("to");

    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    const int ctrl = Qt::ControlModifier;
    const int keypadCtrl = Qt::ControlModifier | Qt::KeypadModifier;
    const int none = Qt::NoModifier;
    QTest::newRow("power ctrl up") << "tbElecPower" << 10.0 << up << ctrl << 1 << 11.0;
    QTest::newRow("power ctrl down") << "tbElecPower" << 10.0 << down << ctrl << 1 << 9.0;
    QTest::newRow("power keypad ctrl up") << "tbElecPower" << 10.0 << up << keypadCtrl << 1 << 11.0;
    QTest::newRow("power 100 ctrl up") << "tbElecPower" << 100.0 << up << ctrl << 1 << 100.0;
    QTest::newRow("power 99.5 ctrl up") << "tbElecPower" << 99.5 << up << ctrl << 1 << 99.5;
    QTest::newRow("power 0.5 ctrl down") << "tbElecPower" << 0.5 << down << ctrl << 1 << 0.5;
    QTest::newRow("power held ctrl up") << "tbElecPower" << 10.0 << up << ctrl << 3 << 13.0;
    QTest::newRow("sens ctrl up") << "tbSpeakerSensitvity" << 90.0 << up << ctrl << 1 << 90.1;
    QTest::newRow("sens ctrl down") << "tbSpeakerSensitvity" << 90.0 << down << ctrl << 1 << 89.9;
    QTest::newRow("sens 110 ctrl up") << "tbSpeakerSensitvity" << 110.0 << up << ctrl << 1 << 110.0;
    QTest::newRow("sens 80 ctrl down")
        << "tbSpeakerSensitvity" << 80.0 << down << ctrl << 1 << 80.0;
    QTest::newRow("dist 1 ctrl down") << "tbDistance" << 1.0 << down << ctrl << 1 << 0.9;
    QTest::newRow("dist 0.05 ctrl up") << "tbDistance" << 0.05 << up << ctrl << 1 << 0.1;
    QTest::newRow("dist 2 ctrl up") << "tbDistance" << 2.0 << up << ctrl << 1 << 3.0;
    QTest::newRow("dist 1.5 keypad ctrl down")
        << "tbDistance" << 1.5 << down << keypadCtrl << 1 << 0.5;
    QTest::newRow("dist 0.1 ctrl down") << "tbDistance" << 0.1 << down << ctrl << 1 << 0.1;
    QTest::newRow("dist 100 ctrl up") << "tbDistance" << 100.0 << up << ctrl << 1 << 100.0;
    QTest::newRow("dist held ctrl down") << "tbDistance" << 0.5 << down << ctrl << 3 << 0.2;
    QTest::newRow("power plain up") << "tbElecPower" << 10.0 << up << none << 1 << 15.0;
    QTest::newRow("sens plain down") << "tbSpeakerSensitvity" << 90.0 << down << none << 1 << 89.0;
    QTest::newRow("dist plain up") << "tbDistance" << 2.0 << up << none << 1 << 7.0;
    QTest::newRow("dist held plain up") << "tbDistance" << 2.0 << up << none << 3 << 17.0;
}

void tst_ValueEntry::ctrlArrowsStep()
{
    QFETCH(QString, slider);
    QFETCH(double, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QFETCH(double, to);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    auto *bar = f->findChild<TrackBar *>(slider);
    QVERIFY(bar);
    SpinnerPair *spinner = nullptr;
    QLabel *label = nullptr;
    for (Input input : {Input::Power, Input::Sensitivity, Input::Distance}) {
        if (f->slider(input) == bar) {
            spinner = f->spinner(input);
            label = f->valueLabel(input);
        }
    }
    QVERIFY(spinner && label);
    const bool up = key == Qt::Key_Up;
    QStringList reports;
    connect(bar, &TrackBar::positionChanging, this,
            [&](double v) { reports << QStringLiteral("changing(%1)").arg(v); });
    connect(bar, &TrackBar::positionChanged, this,
            [&](double v) { reports << QStringLiteral("changed(%1)").arg(v); });

    // The keys, from the start on the focused slider.
    bar->setPosition(from);
    QCOMPARE(bar->position(), from);
    bar->setFocus();
    QCOMPARE(QApplication::focusWidget(), bar);
    reports.clear();
    if (presses == 1)
        QTest::keyClick(bar, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        holdKey(bar, Qt::Key(key), Qt::KeyboardModifiers(modifiers), presses);
    QCOMPARE(bar->position(), to); // fuzzy compare: the steps are taken in double precision
    QCOMPARE(QApplication::focusWidget(), bar);
    if (!(modifiers & Qt::ControlModifier))
        return;
    const QStringList keyReports = reports;
    const double keyPosition = bar->position();
    const QString keyLabel = label->text();

    // The same number of spinner clicks from the same start.
    bar->setPosition(from);
    f->reLog->setFocus();
    reports.clear();
    for (int i = 0; i < presses; ++i) {
        if (up)
            Q_EMIT spinner->upClick();
        else
            Q_EMIT spinner->downClick();
    }
    QCOMPARE(QString::number(keyPosition, 'g', 17), QString::number(bar->position(), 'g', 17));
    QCOMPARE(keyReports, reports);
    QCOMPARE(keyLabel, label->text());
    QCOMPARE(QApplication::focusWidget(), bar);
}

// Under a locale with digits of its own, labels and the dialog's text use ASCII digits and the
// locale's separator, and OK on the offered text reads it back.
void tst_ValueEntry::arabicReadsBack()
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    f = std::make_unique<TForm1>();
    const QString sep = QString::fromUtf8("\u066B");
    QCOMPARE(f->findChild<QLabel *>("lblElecPower")->text(), QStringLiteral("10") + sep + "0 W");
    f->tbElecPower->setPosition(12.34);
    f->setInputQuery([this](const QString &, const QString &, const QString &initial) {
        askedInitial = initial;
        return std::optional<QString>(initial);
    });
    f->lblElecPowerDblClick();
    QCOMPARE(askedInitial, QStringLiteral("12") + sep + "3");
    QCOMPARE(f->tbElecPower->position(), 12.3);
    QCOMPARE(f->findChild<QLabel *>("lblElecPower")->text(), QStringLiteral("12") + sep + "3 W");
}

// What another program leaves on the clipboard, pasted into the real dialog's field.
void tst_ValueEntry::realDialogPaste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<double>("expected");

    QTest::newRow("spreadsheet cell") << "95\n" << 95.0;
    QTest::newRow("cut digits") << QStringLiteral("0.") + QString(40000, u'0') + u'5' << 10.0;
    QTest::newRow("cut letter") << u'7' + QString(40000, u' ') + u'x' << 10.0;
}

void tst_ValueEntry::realDialogPaste()
{
    QFETCH(QString, clipboard);
    QFETCH(double, expected);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QGuiApplication::clipboard()->setText(clipboard);
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        auto *edit = dlg->findChild<QLineEdit *>();
        QVERIFY(edit);
        seen = true;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!edit->text().isEmpty());
        dlg->accept();
    });
    f->lblElecPowerDblClick();
    QVERIFY(seen);
    QCOMPARE(f->tbElecPower->position(), expected);
}

QTEST_MAIN(tst_ValueEntry)
#include "tst_valueentry.moc"
