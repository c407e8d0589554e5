#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/TrackBar.h"

#include "LabelFit.h"

#include <QAction>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace wtd;

class tst_MainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowIsFixed();
    void labelsFitTheirBoxes();
    void colors_data();
    void colors();
    void menus();
    void exitCloses();
    void ctrlQCloses_data();
    void ctrlQCloses();
    void ctrlQInsideDialogs_data();
    void ctrlQInsideDialogs();
    void aboutTwice();

    void workedExample_data();
    void workedExample();
    void workedExampleMeters();
    void stackingOrder();
    void metersAtStart_data();
    void metersAtStart();
    void commaLocale();

    void distance_data();
    void distance();
    void zeroPowerKeepsLevels();
    void rangeSwitch();
    void colorThreshold_data();
    void colorThreshold();
    void levelsBeyondTheScale();
    void nonFiniteWritesIgnored();

    void tabOrder();
    void rangeButtonTakesFocus();
    void sliderKeys();

private:
    QString text(const char *name) const;
    std::unique_ptr<TForm1> f;
};

void tst_MainWindow::initTestCase()
{
    registerFonts();
}

void tst_MainWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
}

void tst_MainWindow::cleanup()
{
    f.reset();
}

QString tst_MainWindow::text(const char *name) const
{
    auto *l = f->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

void tst_MainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const struct
    {
        const char *name;
        QRect r;
    } rows[] = {
        {"Label4", {16, 16, 225, 26}},
        {"tbElecPower", {16, 56, 87, 419}},
        {"vrScalePower", {103, 56, 138, 425}},
        {"VrSpinner1", {16, 475, 19, 47}},
        {"Shape1", {35, 471, 68, 51}},
        {"rbElecPower100W", {46, 479, 57, 20}},
        {"rbElecPower1000W", {46, 496, 57, 20}},
        {"lblElecPower", {103, 480, 138, 42}},
        {"Label5", {247, 16, 130, 26}},
        {"tbSpeakerSensitvity", {247, 56, 130, 419}},
        {"VrSpinner2", {247, 475, 19, 47}},
        {"lblSpeakerSensitvity", {264, 475, 113, 47}},
        {"lblSPL_1W_1m_desc", {377, 16, 146, 26}},
        {"vrScaleSPL_1m", {377, 56, 146, 425}},
        {"lblSPL_1W_1m", {377, 480, 146, 42}},
        {"lblDistance_desc", {528, 16, 130, 26}},
        {"tbDistance", {528, 56, 130, 419}},
        {"VrSpinner3", {528, 475, 19, 47}},
        {"lblDistance", {544, 475, 114, 47}},
        {"lblSPL_1W_Xm_desc", {656, 16, 146, 26}},
        {"vrScaleSPL_Xm", {656, 56, 146, 425}},
        {"lblSPL_1W_Xm", {656, 479, 146, 43}},
        {"reLog", {16, 536, 785, 89}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.r;
}

void tst_MainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *w = f->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->parentWidget(), f->centralWidget());
}

void tst_MainWindow::windowIsFixed()
{
    QCOMPARE(f->objectName(), QStringLiteral("Form1"));
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("WattsToDecibels - ")));
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QCOMPARE(f->centralWidget()->size(), QSize(818, 642));
    const QSize size = f->size();
    QCOMPARE(f->minimumSize(), size);
    QCOMPARE(f->maximumSize(), size);
    f->resize(size + QSize(100, 100));
    QCOMPARE(f->size(), size);
    f->showMinimized();
    f->showNormal();
    QCOMPARE(f->centralWidget()->size(), QSize(818, 642));
}

// Every fixed-size label must show its whole text in its box, under both locales.
void tst_MainWindow::labelsFitTheirBoxes()
{
    auto check = [this] {
        const QList<QLabel *> labels = f->centralWidget()->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 10);
        const QString misfit = labelThatDoesNotFit(labels);
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
    };
    check();
    // The widest texts the inputs can produce.
    f->rbElecPower1000W->setChecked(true);
    f->tbElecPower->setPosition(1000);
    f->tbSpeakerSensitvity->setPosition(110);
    f->tbDistance->setPosition(100);
    check();
    f->tbDistance->setPosition(0.01);
    check();
}

void tst_MainWindow::colors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TColor>("background");
    QTest::newRow("power") << "lblElecPower" << TColor(0x202020);
    QTest::newRow("sensitivity") << "lblSpeakerSensitvity" << clBlack;
    QTest::newRow("distance") << "lblDistance" << clBlack;
    QTest::newRow("level 1 m") << "lblSPL_1W_1m" << TColor(0x202020);
    QTest::newRow("level SD") << "lblSPL_1W_Xm" << TColor(0x202020);
    QTest::newRow("shape") << "Shape1" << clBlack;
}

// Opaque controls paint their own background, not the client area's button face.
void tst_MainWindow::colors()
{
    QFETCH(QString, name);
    QFETCH(TColor, background);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    auto *w = f->findChild<QWidget *>(name);
    QVERIFY(w);
    const QImage img = w->grab().toImage();
    QCOMPARE(fromQRgb(img.pixel(1, 1)), background);
    QCOMPARE(fromQRgb(img.pixel(img.width() - 2, img.height() - 2)), background);
}

void tst_MainWindow::menus()
{
    const QList<QMenu *> menus = f->menuBar()->findChildren<QMenu *>();
    QStringList titles;
    for (QAction *a : f->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList {"File", "Edit", "Help"}));
    const QStringList fileEntries {"Save log text as...", "", "Exit"};
    const QStringList editEntries {"Copy log text (RTF)", "Copy log text (B/W)",
                                   "Power for a level..."};
    const QStringList helpEntries {"Help...", "", "About..."};
    const QList<QStringList> expected {fileEntries, editEntries, helpEntries};
    const QList<QAction *> bar = f->menuBar()->actions();
    for (int m = 0; m < 3; ++m) {
        QStringList entries;
        for (QAction *a : bar[m]->menu()->actions())
            entries << (a->isSeparator() ? QString() : a->text());
        QCOMPARE(entries, expected[m]);
        // The one shortcut the menus show is the reverse question's: the levels take no focus.
        for (QAction *a : bar[m]->menu()->actions()) {
            QCOMPARE(a->shortcut(),
                     a == f->ActEditPowerForLevel ? QKeySequence(Qt::CTRL | Qt::Key_L)
                                                  : QKeySequence());
        }
    }
    QVERIFY(!f->ActFileSave->isEnabled());
    QVERIFY(!f->ActHelpHelp->isEnabled());
    QVERIFY(f->ActEditCopyRTF->isEnabled());
    QVERIFY(f->ActEditCopyRaw->isEnabled());
    QVERIFY(f->ActHelpAbout->isEnabled());
    // A disabled entry does nothing when chosen.
    const QString before = f->reLog->plainText();
    f->ActFileSave->trigger();
    f->ActHelpHelp->trigger();
    QCOMPARE(f->reLog->plainText(), before);
}

void tst_MainWindow::exitCloses()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->ActAppClose->trigger();
    QVERIFY(!f->isVisible());
}

// Ctrl+Q quits as File > Exit does, whichever control of the window has the focus, and reaches
// nothing else: the log, where it would be typed, is as it was.
void tst_MainWindow::ctrlQCloses_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("power slider") << QStringLiteral("tbElecPower");
    QTest::newRow("distance slider") << QStringLiteral("tbDistance");
    QTest::newRow("log") << QStringLiteral("reLog");
    QTest::newRow("range button") << QStringLiteral("rbElecPower100W");
}

void tst_MainWindow::ctrlQCloses()
{
    QFETCH(QString, focus);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    auto *w = f->findChild<QWidget *>(focus);
    QVERIFY(w);
    w->setFocus();
    QCOMPARE(QApplication::focusWidget(), w);
    const QString log = f->reLog->plainText();
    const double power = f->tbElecPower->position();
    QSignalSpy exit(f->ActAppClose, &QAction::triggered);
    QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(exit.count(), 1);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->reLog->plainText(), log);
    QCOMPARE(f->tbElecPower->position(), power);
}

// A modal dialog is a window of its own: while it is the active window, Ctrl+Q does nothing, and
// the dialog, its text and the window stay as they were.
void tst_MainWindow::ctrlQInsideDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about box") << QStringLiteral("about");
    QTest::newRow("value dialog") << QStringLiteral("value");
}

void tst_MainWindow::ctrlQInsideDialogs()
{
    QFETCH(QString, dialog);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QSignalSpy exit(f->ActAppClose, &QAction::triggered);
    bool active = false;
    bool openAfterKey = false;
    QString textBefore, textAfter;
    // Whatever the checks find, the dialog is closed at the end, so that its modal loop returns.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        active = QTest::qWaitForWindowActive(box);
        auto *input = qobject_cast<QInputDialog *>(box);
        if (input)
            textBefore = input->textValue();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QTest::qWait(50);
        openAfterKey = box->isVisible();
        if (input)
            textAfter = input->textValue();
        qobject_cast<QDialog *>(box)->reject();
    });
    if (dialog == QLatin1String("about"))
        f->ActHelpAboutExecute();
    else
        f->lblElecPowerDblClick();
    QVERIFY(active);
    QVERIFY(openAfterKey);
    QCOMPARE(textAfter, textBefore);
    QCOMPARE(exit.count(), 0);
    QVERIFY(f->isVisible());
    QCOMPARE(f->tbElecPower->position(), 10.0);
}

// Each choice of "About..." builds a new box, shows it modally and frees it when it closes.
void tst_MainWindow::aboutTwice()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QList<QPointer<QWidget>> seen;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<TfmAbout *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->parentWidget(), f.get());
            QCOMPARE(box->windowTitle(), QStringLiteral("A propos..."));
            QCOMPARE(f->findChildren<TfmAbout *>().size(), 1);
            seen << box;
            QTest::keyClick(box, Qt::Key_Return);
        });
        f->ActHelpAbout->trigger();
        QCOMPARE(seen.size(), i + 1);
        QVERIFY(seen.last().isNull()); // freed once its modal loop ended
        QVERIFY(f->findChildren<TfmAbout *>().isEmpty());
    }
}

void tst_MainWindow::workedExample_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("power") << "lblElecPower"
                           << "10.0 W";
    QTest::newRow("sensitivity") << "lblSpeakerSensitvity"
                                 << "90.0 dB";
    QTest::newRow("distance") << "lblDistance"
                              << "2.0 m";
    QTest::newRow("level 1 m") << "lblSPL_1W_1m"
                               << "100 dBSPL";
    QTest::newRow("level SD") << "lblSPL_1W_Xm"
                              << " 94 dBSPL";
    QTest::newRow("power desc") << "Label4"
                                << "Power amplifier (PA)\n(Watts)";
    QTest::newRow("sens desc") << "Label5"
                               << "Speaker Sensitivity\n(dB SPL / 1 W / 1m)";
    QTest::newRow("distance desc") << "lblDistance_desc"
                                   << "Speaker Distance (SD)\n(SD = 2.0 meters)";
    QTest::newRow("1 m desc") << "lblSPL_1W_1m_desc"
                              << "Sound Pressure Level at 1 m\n(dB SPL / 10 W / 1 m)";
    QTest::newRow("SD desc") << "lblSPL_1W_Xm_desc"
                             << "Sound Pressure Level at SD\n(dB SPL / 10 W / 2 m)";
}

void tst_MainWindow::workedExample()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(text(name.toLatin1().constData()), expected);
}

// The controls lie in the layout's order, bottom to top, so that where two overlap the later one
// is drawn over the earlier (a meter over the slider before it, a spinner over its value label);
// the spinners and the range buttons are raised over everything.
void tst_MainWindow::stackingOrder()
{
    QStringList names;
    for (QObject *child : f->centralWidget()->children()) {
        if (child->isWidgetType())
            names += child->objectName();
    }
    const QStringList expected {"Label4",
                                "tbElecPower",
                                "vrScalePower",
                                "VrSpinner1",
                                "Shape1",
                                "lblElecPower",
                                "Label5",
                                "tbSpeakerSensitvity",
                                "lblSpeakerSensitvity",
                                "lblSPL_1W_1m_desc",
                                "vrScaleSPL_1m",
                                "lblSPL_1W_1m",
                                "lblDistance_desc",
                                "tbDistance",
                                "lblDistance",
                                "lblSPL_1W_Xm_desc",
                                "vrScaleSPL_Xm",
                                "lblSPL_1W_Xm",
                                "reLog",
                                "VrSpinner2",
                                "VrSpinner3",
                                "rbElecPower100W",
                                "rbElecPower1000W"};
    QCOMPARE(names, expected);
}

void tst_MainWindow::workedExampleMeters()
{
    const LevelValues &v = f->levels();
    QCOMPARE(v.ElecPower, 10.0);
    QCOMPARE(v.SpeakerSensitivity, 90.0);
    QCOMPARE(v.SpeakerDistance, 2.0);
    QVERIFY(v.sound);
    QCOMPARE(v.sound->PowerGainDb, 10.0);
    QVERIFY(std::abs(v.sound->DistanceLossDb - 6.0206) < 1e-4);
    QCOMPARE(v.sound->SplAt1m, 100.0);
    QVERIFY(std::abs(v.sound->SplAtDistance - 93.9794) < 1e-4);

    QVERIFY(f->rbElecPower100W->isChecked());
    QVERIFY(!f->rbElecPower1000W->isChecked());
    QCOMPARE(f->tbElecPower->position(), 10.0);
    QCOMPARE(f->tbSpeakerSensitvity->position(), 90.0);
    QCOMPARE(f->tbDistance->position(), 2.0);

    TvrLineMeter *p = f->vrScalePower;
    QCOMPARE(p->Region1()->fromValue(), 0.0);
    QCOMPARE(p->Region1()->toValue(), 10.0);
    QCOMPARE(p->Region2()->fromValue(), 10.0);
    QCOMPARE(p->Region2()->toValue(), 1000.0);
    QCOMPARE(p->Scale()->max(), 100.0);
    QCOMPARE(p->Scale()->step(), 10.0);
    QCOMPARE(p->Scale()->smallStep(), 2.0);
    QCOMPARE(p->PeakMin()->value(), 0.0);
    QCOMPARE(p->PeakMax()->value(), 100.0);
    QCOMPARE(p->Value()->value(), 100.0);

    TvrLineMeter *m1 = f->vrScaleSPL_1m;
    QCOMPARE(m1->Region1()->color(), clLime);
    QCOMPARE(m1->Region1()->toValue(), 100.0);
    QCOMPARE(m1->Region2()->fromValue(), 100.0);
    QCOMPARE(m1->Region2()->toValue(), 130.0);
    QCOMPARE(m1->Value()->value(), 100.0);
    QCOMPARE(m1->PeakMax()->value(), 100.0);
    QCOMPARE(m1->PeakMin()->value(), 40.0);
    QCOMPARE(m1->caption(), QStringLiteral("dB SPL / 1 m"));

    TvrLineMeter *mx = f->vrScaleSPL_Xm;
    QCOMPARE(mx->Region1()->color(), clLime);
    QCOMPARE(mx->Region1()->toValue(), v.sound->SplAtDistance);
    QCOMPARE(mx->Region2()->fromValue(), v.sound->SplAtDistance);
    QCOMPARE(mx->Value()->value(), v.sound->SplAtDistance);
    QCOMPARE(mx->PeakMax()->value(), v.sound->SplAtDistance);
    QCOMPARE(mx->SetPoint()->value(), 100.0);
    QCOMPARE(mx->PeakMin()->value(), 40.0);
    QCOMPARE(mx->caption(), QStringLiteral("dB SPL / 2 m"));
    QVERIFY(mx->isShowCaption());
}

void tst_MainWindow::metersAtStart_data()
{
    QTest::addColumn<QString>("meter");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<TColor>("color");
    // Level at 1 m: bar on columns 73..80, 100 dB on row 152, lime below it, black above.
    QTest::newRow("1 m lime") << "vrScaleSPL_1m" << QPoint(77, 300) << clLime;
    QTest::newRow("1 m lime bottom") << "vrScaleSPL_1m" << QPoint(77, 392) << clLime;
    QTest::newRow("1 m above level") << "vrScaleSPL_1m" << QPoint(77, 100) << clBlack;
    QTest::newRow("1 m value marker") << "vrScaleSPL_1m" << QPoint(66, 152) << clYellow;
    QTest::newRow("1 m axis") << "vrScaleSPL_1m" << QPoint(73, 100) << clGreen;
    // Level at 2 m: 93.98 dB on row 176 (aqua), the 1 m level as set point on row 152 (yellow).
    QTest::newRow("2 m value marker") << "vrScaleSPL_Xm" << QPoint(66, 176) << clAqua;
    QTest::newRow("2 m set point") << "vrScaleSPL_Xm" << QPoint(66, 152) << clYellow;
    QTest::newRow("2 m lime") << "vrScaleSPL_Xm" << QPoint(77, 177) << clLime;
    QTest::newRow("2 m black") << "vrScaleSPL_Xm" << QPoint(77, 170) << clBlack;
    // Power: bar on columns 61..68 left of the axis, 10 W on row 357, markers at 0 and 100 W.
    QTest::newRow("power lime") << "vrScalePower" << QPoint(64, 380) << clLime;
    QTest::newRow("power black") << "vrScalePower" << QPoint(64, 300) << clBlack;
    QTest::newRow("power value marker") << "vrScalePower" << QPoint(75, 32) << clAqua;
    QTest::newRow("power peak min") << "vrScalePower" << QPoint(75, 393) << clLime;
    QTest::newRow("power axis") << "vrScalePower" << QPoint(69, 300) << clGreen;
}

void tst_MainWindow::metersAtStart()
{
    QFETCH(QString, meter);
    QFETCH(QPoint, pixel);
    QFETCH(TColor, color);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    auto *m = f->findChild<TvrLineMeter *>(meter);
    QVERIFY(m);
    QCOMPARE(m->image().size(), m->size());
    QCOMPARE(fromQRgb(m->image().pixel(pixel)), color);
}

void tst_MainWindow::commaLocale()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    f = std::make_unique<TForm1>();
    QCOMPARE(text("lblElecPower"), QStringLiteral("10,0 W"));
    QCOMPARE(text("lblSpeakerSensitvity"), QStringLiteral("90,0 dB"));
    QCOMPARE(text("lblDistance"), QStringLiteral("2,0 m"));
    QCOMPARE(text("lblDistance_desc"), QStringLiteral("Speaker Distance (SD)\n(SD = 2,0 meters)"));
    QCOMPARE(text("lblSPL_1W_Xm"), QStringLiteral(" 94 dBSPL"));
    f->tbDistance->setPosition(0.5);
    QCOMPARE(text("lblDistance"), QStringLiteral("0,50 m"));
    QCOMPARE(f->vrScaleSPL_Xm->caption(), QStringLiteral("dB SPL / 0,50 m"));
    f->rbElecPower1000W->setChecked(true);
    f->tbElecPower->setPosition(1000);
    QCOMPARE(text("lblElecPower"), QStringLiteral("1000,0 W")); // no group separator
}

void tst_MainWindow::distance_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("levelDesc");
    QTest::addColumn<double>("lossDb");

    QTest::newRow("1 m") << 1.0 << "(SD = 1.0 meter)"
                         << "1.0 m"
                         << "dB SPL / 1 m"
                         << "(dB SPL / 10 W / 1 m)" << 0.0;
    QTest::newRow("0.5 m") << 0.5 << "(SD = 0.5 meter)"
                           << "0.50 m"
                           << "dB SPL / 0.50 m"
                           << "(dB SPL / 10 W / 0.50 m)" << -6.0206;
    QTest::newRow("0.01 m") << 0.01 << "(SD = 0.0 meter)"
                            << "0.01 m"
                            << "dB SPL / 0.01 m"
                            << "(dB SPL / 10 W / 0.01 m)" << -40.0;
    QTest::newRow("1.5 m") << 1.5 << "(SD = 1.5 meters)"
                           << "1.5 m"
                           << "dB SPL / 2 m"
                           << "(dB SPL / 10 W / 2 m)" << 3.5218;
    QTest::newRow("100 m") << 100.0 << "(SD = 100.0 meters)"
                           << "100.0 m"
                           << "dB SPL / 100 m"
                           << "(dB SPL / 10 W / 100 m)" << 40.0;
}

void tst_MainWindow::distance()
{
    QFETCH(double, distance);
    QFETCH(QString, desc);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, levelDesc);
    QFETCH(double, lossDb);

    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const int paints = f->vrScaleSPL_Xm->paintCount();
    f->tbDistance->setPosition(distance);
    QCOMPARE(text("lblDistance_desc"), QStringLiteral("Speaker Distance (SD)\n") + desc);
    QCOMPARE(text("lblDistance"), label);
    QCOMPARE(f->vrScaleSPL_Xm->caption(), caption);
    QCOMPARE(text("lblSPL_1W_Xm_desc"), QStringLiteral("Sound Pressure Level at SD\n") + levelDesc);
    const LevelValues &v = f->levels();
    QVERIFY(v.sound);
    QVERIFY(std::abs(v.sound->DistanceLossDb - lossDb) < 1e-4);
    QVERIFY(std::abs((v.sound->SplAt1m - v.sound->SplAtDistance) - lossDb) < 1e-4);
    QCOMPARE(f->vrScaleSPL_Xm->SetPoint()->value(), v.sound->SplAt1m);
    QVERIFY(f->vrScaleSPL_Xm->paintCount() > paints); // the caption reached the screen
}

void tst_MainWindow::zeroPowerKeepsLevels()
{
    const double xmValue = f->vrScaleSPL_Xm->Value()->value();
    f->tbElecPower->setPosition(0);
    QCOMPARE(text("lblElecPower"), QStringLiteral("0.0 W"));
    QCOMPARE(text("lblSPL_1W_1m_desc"),
             QStringLiteral("Sound Pressure Level at 1 m\n(dB SPL / 0 W / 1 m)"));
    QCOMPARE(text("lblSPL_1W_1m"), QStringLiteral("-"));
    QCOMPARE(text("lblSPL_1W_Xm"), QStringLiteral("-"));
    QCOMPARE(f->vrScalePower->Region1()->toValue(), 0.0);
    QCOMPARE(f->vrScalePower->Region2()->fromValue(), 0.0);
    // A distance change at 0 W still leaves the levels and the level meters alone.
    f->tbDistance->setPosition(4);
    const LevelValues &v = f->levels();
    QCOMPARE(v.ElecPower, 0.0);
    QCOMPARE(v.SpeakerDistance, 4.0);
    QVERIFY(!v.sound);
    QCOMPARE(f->vrScaleSPL_Xm->Value()->value(), xmValue);
    QCOMPARE(text("lblDistance"), QStringLiteral("4.0 m"));
    f->tbElecPower->setPosition(10);
    QCOMPARE(text("lblSPL_1W_Xm"), QStringLiteral(" 88 dBSPL"));
}

void tst_MainWindow::rangeSwitch()
{
    f->rbElecPower1000W->setChecked(true);
    QVERIFY(!f->rbElecPower100W->isChecked());
    QCOMPARE(f->tbElecPower->maximum(), 1000.0);
    QCOMPARE(f->tbElecPower->step(), 50.0);
    QCOMPARE(f->tbElecPower->snapMargin(), 10.0);
    QCOMPARE(f->vrScalePower->Scale()->max(), 1000.0);
    QCOMPARE(f->vrScalePower->Scale()->step(), 50.0);
    QCOMPARE(f->vrScalePower->Scale()->smallStep(), 25.0);
    QCOMPARE(f->tbElecPower->position(), 10.0); // switching up keeps the power
    f->tbElecPower->setPosition(500);
    QCOMPARE(text("lblElecPower"), QStringLiteral("500.0 W"));

    f->rbElecPower100W->setChecked(true);
    QCOMPARE(f->tbElecPower->position(), 100.0);
    QCOMPARE(text("lblElecPower"), QStringLiteral("100.0 W"));
    QCOMPARE(f->tbElecPower->maximum(), 100.0);
    QCOMPARE(f->tbElecPower->step(), 5.0);
    QCOMPARE(f->tbElecPower->snapMargin(), 1.0);
    QCOMPARE(f->vrScalePower->Scale()->max(), 100.0);
    QCOMPARE(f->vrScalePower->Scale()->step(), 10.0);
    QCOMPARE(f->vrScalePower->Scale()->smallStep(), 2.0);
    QCOMPARE(f->vrScalePower->Region1()->toValue(), 100.0);

    f->rbElecPower1000W->setChecked(true);
    QCOMPARE(f->tbElecPower->position(), 100.0);

    // Clicking the button that is already checked does nothing.
    const int paints = f->vrScalePower->paintCount();
    QTest::mouseClick(f->rbElecPower1000W, Qt::LeftButton);
    QVERIFY(f->rbElecPower1000W->isChecked());
    QCOMPARE(f->vrScalePower->paintCount(), paints);
}

void tst_MainWindow::colorThreshold_data()
{
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<TColor>("at1m");
    QTest::addColumn<TColor>("atDistance");
    QTest::newRow("120 at 1 m") << 100.0 << 1.0 << clRed << clRed;
    QTest::newRow("just below") << 99.9 << 1.0 << clLime << clLime;
    QTest::newRow("red at 1 m only") << 100.0 << 2.0 << clRed << clLime;
}

void tst_MainWindow::colorThreshold()
{
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(TColor, at1m);
    QFETCH(TColor, atDistance);
    f->tbElecPower->setPosition(100);
    f->tbSpeakerSensitvity->setPosition(sensitivity);
    f->tbDistance->setPosition(distance);
    QCOMPARE(f->vrScaleSPL_1m->Region1()->color(), at1m);
    QCOMPARE(f->vrScaleSPL_Xm->Region1()->color(), atDistance);
}

void tst_MainWindow::levelsBeyondTheScale()
{
    f->rbElecPower1000W->setChecked(true);
    f->tbElecPower->setPosition(1000);
    f->tbSpeakerSensitvity->setPosition(110);
    f->tbDistance->setPosition(1);
    QCOMPARE(text("lblSPL_1W_1m"), QStringLiteral("140 dBSPL"));
    QCOMPARE(f->vrScaleSPL_1m->Value()->value(), 140.0);
    QCOMPARE(f->vrScaleSPL_1m->Region1()->color(), clRed);

    // A tiny power gives levels below the scale; nothing is clamped.
    f->tbElecPower->setPosition(0.001);
    QVERIFY(std::abs(f->levels().sound->PowerGainDb + 30) < 1e-9);
    QCOMPARE(f->vrScaleSPL_1m->Value()->value(), 80.0);
    QCOMPARE(text("lblSPL_1W_1m"), QStringLiteral(" 80 dBSPL"));
}

void tst_MainWindow::nonFiniteWritesIgnored()
{
    const QString before = text("lblElecPower");
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        f->tbElecPower->setPosition(bad);
        f->tbDistance->setPosition(bad);
        f->vrScaleSPL_1m->Value()->setValue(bad);
        f->vrScaleSPL_1m->Scale()->setMax(bad);
    }
    QCOMPARE(text("lblElecPower"), before);
    QCOMPARE(f->tbElecPower->position(), 10.0);
    QCOMPARE(f->vrScaleSPL_1m->Value()->value(), 100.0);
    QCOMPARE(f->vrScaleSPL_1m->Scale()->max(), 130.0);
    for (QLabel *l : f->findChildren<QLabel *>()) {
        QVERIFY(!l->text().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        QVERIFY(!l->text().contains(QLatin1String("inf"), Qt::CaseInsensitive));
    }
}

void tst_MainWindow::tabOrder()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->tbElecPower->setFocus();
    QWidget *const expected[] = {f->tbSpeakerSensitvity, f->tbDistance, f->reLog,
                                 f->rbElecPower100W, f->tbElecPower};
    for (QWidget *w : expected) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    // The checked range button is the stop, whichever it is.
    f->rbElecPower1000W->setChecked(true);
    f->reLog->setFocus();
    QTest::keyClick(f->reLog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->rbElecPower1000W);
}

// A clicked range button takes the focus, as a native radio button does; the checked one stays the
// only tab stop.
void tst_MainWindow::rangeButtonTakesFocus()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->tbSpeakerSensitvity->setFocus();
    QTest::mouseClick(f->rbElecPower1000W, Qt::LeftButton);
    QVERIFY(f->rbElecPower1000W->isChecked());
    QCOMPARE(QApplication::focusWidget(), f->rbElecPower1000W);
    QTest::keyClick(f->rbElecPower1000W, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->tbElecPower); // not the unchecked 100 W
    f->reLog->setFocus();
    QTest::keyClick(f->reLog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->rbElecPower1000W);

    // Clicking the checked button also takes the focus; clicking back switches and moves it.
    f->tbDistance->setFocus();
    QTest::mouseClick(f->rbElecPower1000W, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f->rbElecPower1000W);
    QTest::mouseClick(f->rbElecPower100W, Qt::LeftButton);
    QVERIFY(f->rbElecPower100W->isChecked());
    QCOMPARE(QApplication::focusWidget(), f->rbElecPower100W);
    QCOMPARE(f->tbElecPower->maximum(), 100.0);
}

void tst_MainWindow::sliderKeys()
{
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->tbSpeakerSensitvity->setFocus();
    QTest::keyClick(f->tbSpeakerSensitvity, Qt::Key_Up);
    QCOMPARE(text("lblSpeakerSensitvity"), QStringLiteral("91.0 dB"));
    QTest::keyClick(f->tbSpeakerSensitvity, Qt::Key_End);
    QCOMPARE(text("lblSpeakerSensitvity"), QStringLiteral("110.0 dB"));
    QTest::keyClick(f->tbSpeakerSensitvity, Qt::Key_Home);
    QCOMPARE(text("lblSpeakerSensitvity"), QStringLiteral("80.0 dB"));
    f->tbElecPower->setFocus();
    QTest::keyClick(f->tbElecPower, Qt::Key_Down);
    QCOMPARE(text("lblElecPower"), QStringLiteral("5.0 W"));
    QTest::keyClick(f->tbElecPower, Qt::Key_Right);
    QCOMPARE(text("lblElecPower"), QStringLiteral("10.0 W"));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
