#include "app/frmMain.h"
#include "core/Fonts.h"
#include "widgets/RichLog.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace wtd;

// The desktop's own input as the X server delivers it (xdotool through XTEST): F10 opens the menu
// bar, the mouse wheel moves a slider, Ctrl+Up steps a slider as its spinner does, Ctrl+Q quits.
class tst_DesktopInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void f10OpensFirstMenu_data();
    void f10OpensFirstMenu();
    void wheelMovesSlider_data();
    void wheelMovesSlider();
    void ctrlKeys_data();
    void ctrlKeys();
    void ctrlQInAboutBox();

private:
    void xdotool(const QStringList &args);

    std::unique_ptr<TForm1> f;
};

void tst_DesktopInput::initTestCase()
{
    registerFonts();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("xdotool is needed");
}

void tst_DesktopInput::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
}

void tst_DesktopInput::cleanup()
{
    f.reset();
}

void tst_DesktopInput::xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QVERIFY(p.waitForStarted());
    // The events reach this process's event loop, which must keep running meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 20000);
    QCOMPARE(p.exitCode(), 0);
}

void tst_DesktopInput::f10OpensFirstMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("slider focused") << QStringLiteral("tbElecPower");
    QTest::newRow("log focused") << QStringLiteral("reLog");
}

void tst_DesktopInput::f10OpensFirstMenu()
{
    QFETCH(QString, focus);
    auto *w = f->findChild<QWidget *>(focus);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    const QString logBefore = f->reLog->plainText();

    xdotool({QStringLiteral("key"), QStringLiteral("F10")});
    auto *file = f->findChild<QMenu *>(QStringLiteral("Fichier1"));
    QVERIFY(file);
    QTRY_COMPARE(QApplication::activePopupWidget(), file);
    QCOMPARE(f->menuBar()->activeAction(), file->menuAction());
    // Its first item highlighted, which a screen reader follows.
    const auto firstItem = [](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions()) {
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                return a;
        }
        return nullptr;
    };
    QVERIFY(firstItem(file));
    QCOMPARE(file->activeAction(), firstItem(file));
    // The key went to the menu bar only: the log is as it was.
    QCOMPARE(f->reLog->plainText(), logBefore);

    // The open menu takes the arrow keys: Right moves on to Edit.
    xdotool({QStringLiteral("key"), QStringLiteral("Right")});
    auto *edit = f->findChild<QMenu *>(QStringLiteral("Edit1"));
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);
    QCOMPARE(edit->activeAction(), firstItem(edit));
    // The menu bar holds the focus meanwhile (a screen reader follows it from item to item),
    // and gives it back once the menus are closed.
    QCOMPARE(QApplication::focusWidget(), f->menuBar());
    xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

void tst_DesktopInput::wheelMovesSlider_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("button"); // 4 up, 5 down
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("power up") << "tbElecPower" << 4 << 1 << "lblElecPower"
                              << "10.0 W"
                              << "15.0 W";
    QTest::newRow("power down") << "tbElecPower" << 5 << 1 << "lblElecPower"
                                << "10.0 W"
                                << "5.0 W";
    QTest::newRow("power up twice") << "tbElecPower" << 4 << 2 << "lblElecPower"
                                    << "10.0 W"
                                    << "20.0 W";
    QTest::newRow("distance up") << "tbDistance" << 4 << 1 << "lblDistance"
                                 << "2.0 m"
                                 << "7.0 m";
}

// Each notch moves the slider under the pointer one Step, reported as a key would be: the changing
// event first, then the changed one; the window shows the new value and levels.
void tst_DesktopInput::wheelMovesSlider()
{
    QFETCH(QString, slider);
    QFETCH(int, button);
    QFETCH(int, notches);
    QFETCH(QString, label);
    QFETCH(QString, before);
    QFETCH(QString, after);

    auto *bar = f->findChild<TrackBar *>(slider);
    auto *value = f->findChild<QLabel *>(label);
    QVERIFY(bar && value);
    QCOMPARE(value->text(), before);
    const double start = bar->position();
    const double step = bar->step();
    QStringList log;
    connect(bar, &TrackBar::positionChanging, this, [&](double v) {
        log << QStringLiteral("changing(%1)@%2").arg(v).arg(bar->position());
    });
    connect(bar, &TrackBar::positionChanged, this,
            [&](double v) { log << QStringLiteral("changed(%1)@%2").arg(v).arg(bar->position()); });
    const QString spl = f->lblSPL_1W_1m->text();

    // The pointer over the middle of the track, away from the thumb, in the window's pixels.
    const QPoint at = bar->mapTo(f.get(), QPoint(bar->thumbRect().center().x(), bar->height() / 2));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(f->winId()),
             QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(notches), QStringLiteral("--delay"),
             QStringLiteral("100"), QString::number(button)});

    const double sign = button == 4 ? 1 : -1;
    QStringList expected;
    for (int i = 0; i < notches; ++i) {
        const double from = start + sign * step * i;
        const double to = from + sign * step;
        expected << QStringLiteral("changing(%1)@%2").arg(to).arg(from)
                 << QStringLiteral("changed(%1)@%2").arg(to).arg(to);
    }
    QTRY_COMPARE(log, expected);
    QCOMPARE(bar->position(), start + sign * step * notches);
    QTRY_COMPARE(value->text(), after);
    if (slider == QLatin1String("tbElecPower"))
        QVERIFY(f->lblSPL_1W_1m->text() != spl);
}

// With the Ctrl key held as X reports it: Ctrl+Up and Ctrl+Down step the focused slider by its
// spinner's step, Ctrl+Q closes the window wherever the focus is.
void tst_DesktopInput::ctrlKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("label"); // empty: the window closes
    QTest::addColumn<QString>("after");
    QTest::newRow("power ctrl+Up twice")
        << "tbElecPower" << QStringList {"ctrl+Up", "ctrl+Up"} << "lblElecPower"
        << "12.0 W";
    QTest::newRow("distance ctrl+Down")
        << "tbDistance" << QStringList {"ctrl+Down"} << "lblDistance"
        << "1.0 m";
    QTest::newRow("ctrl+q on a slider") << "tbSpeakerSensitvity" << QStringList {"ctrl+q"} << ""
                                        << "";
    QTest::newRow("ctrl+q in the log") << "reLog" << QStringList {"ctrl+q"} << ""
                                       << "";
}

void tst_DesktopInput::ctrlKeys()
{
    QFETCH(QString, focus);
    QFETCH(QStringList, keys);
    QFETCH(QString, label);
    QFETCH(QString, after);
    auto *w = f->findChild<QWidget *>(focus);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    const QString logBefore = f->reLog->plainText();

    xdotool(QStringList {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")}
            + keys);
    if (label.isEmpty()) {
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(f->reLog->plainText(), logBefore);
        return;
    }
    auto *value = f->findChild<QLabel *>(label);
    QVERIFY(value);
    QTRY_COMPARE(value->text(), after);
    QVERIFY(f->isVisible());
    QCOMPARE(QApplication::focusWidget(), w);
}

// The about box is a window of its own: Ctrl+Q typed while it is active does nothing, and the box
// and the window stay open.
void tst_DesktopInput::ctrlQInAboutBox()
{
    bool active = false;
    bool boxOpen = false;
    // Whatever is found, the box is closed at the end, so that its modal loop returns.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        active = QTest::qWaitForWindowActive(box);
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        QTest::qWait(200);
        boxOpen = box->isVisible();
        box->reject();
    });
    f->ActHelpAbout->trigger();
    QVERIFY(active);
    QVERIFY(boxOpen);
    QVERIFY(f->isVisible());
}

QTEST_MAIN(tst_DesktopInput)
#include "tst_desktop_input.moc"
