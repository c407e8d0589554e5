#include "app/frmMain.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/AccessibleEvents.h"
#include "widgets/TrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace wtd;

using FormAction = std::function<void(TForm1 &)>;
Q_DECLARE_METATYPE(FormAction)

// What the main window tells a screen reader as it changes. Qt delivers accessibility events only
// while its AT-SPI bridge is active, which needs a session bus with the accessibility bus on it:
// main() runs the test inside a private one. The events then reach the update handler installed
// here in place of the bus.
class tst_AccessibilityEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sliderAnnouncesChanges_data();
    void sliderAnnouncesChanges();
    void changedTextsAreAnnounced();
    void tabOrderAsAnnounced();
    void announcements_data();
    void announcements();

private:
    static void record(QAccessibleEvent *event);
    static QList<double> valuesFrom(QObject *object);
    static bool received(QAccessible::Event type, QObject *object);

    std::unique_ptr<TForm1> f;
    struct Event
    {
        QAccessible::Event type;
        QObject *object;
        double value;
        QString text;
        QString announced; // the text a description change carried
    };
    static inline QList<Event> s_events;
};

// A slider announces a move as a new description (its value and the levels, which a reader speaks
// whole), recorded here with the position it announced.
void tst_AccessibilityEvents::record(QAccessibleEvent *event)
{
    double value = 0;
    QString text;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toDouble();
    if (auto *bar = qobject_cast<TrackBar *>(event->object());
        bar && event->type() == QAccessible::DescriptionChanged) {
        value = bar->position();
        text = QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description);
    }
    QString announced;
    if (const auto *a = dynamic_cast<DescriptionAnnouncement *>(event))
        announced = a->text();
    s_events.append({event->type(), event->object(), value, text, announced});
}

QList<double> tst_AccessibilityEvents::valuesFrom(QObject *object)
{
    QList<double> values;
    for (const Event &e : std::as_const(s_events)) {
        if (e.type == QAccessible::DescriptionChanged && e.object == object)
            values.append(e.value);
    }
    return values;
}

bool tst_AccessibilityEvents::received(QAccessible::Event type, QObject *object)
{
    return std::any_of(s_events.cbegin(), s_events.cend(),
                       [&](const Event &e) { return e.type == type && e.object == object; });
}

void tst_AccessibilityEvents::initTestCase()
{
    wtd::registerFonts();
    QAccessible::installUpdateHandler(&tst_AccessibilityEvents::record);
    // Asking for an interface starts the platform's bridge.
    QVERIFY(QAccessible::queryAccessibleInterface(qApp));
    QTRY_VERIFY(QAccessible::isActive());
}

void tst_AccessibilityEvents::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    s_events.clear();
}

void tst_AccessibilityEvents::cleanup()
{
    f.reset();
}

void tst_AccessibilityEvents::sliderAnnouncesChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<double>>("announced");

    QTest::newRow("key up") << "keyUp" << QList<double> {15};
    QTest::newRow("key end then home") << "keyEndHome" << QList<double> {100, 0};
    // Held, a key repeats its presses: the first is said, the rest within 1.5 s wait for the
    // release, which says where it stopped.
    QTest::newRow("key held") << "keyHeld" << QList<double> {15, 40};
    QTest::newRow("spinner up") << "spinner" << QList<double> {11};
    QTest::newRow("click above the thumb") << "click" << QList<double> {15};
    QTest::newRow("drag to the top") << "drag" << QList<double> {100};
    QTest::newRow("range switch pulls the position down") << "range" << QList<double> {100};
    QTest::newRow("unchanged write") << "same" << QList<double> {};
    // The reader speaks the slider, new value and all, as the window gets the focus back from the
    // dialog: announced as well, it was said twice.
    QTest::newRow("typed value") << "typed" << QList<double> {};
}

void tst_AccessibilityEvents::sliderAnnouncesChanges()
{
    QFETCH(QString, how);
    QFETCH(QList<double>, announced);
    TrackBar *bar = f->tbElecPower;
    bar->setFocus();
    s_events.clear();
    if (how == QLatin1String("keyUp")) {
        QTest::keyClick(bar, Qt::Key_Up);
    } else if (how == QLatin1String("keyHeld")) {
        QTest::sendKeyEvent(QTest::Press, bar, Qt::Key_Up, QString(), Qt::NoModifier);
        for (int i = 0; i < 5; ++i) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(bar, &release);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(bar, &press);
        }
        QTest::sendKeyEvent(QTest::Release, bar, Qt::Key_Up, QString(), Qt::NoModifier);
    } else if (how == QLatin1String("keyEndHome")) {
        QTest::keyClick(bar, Qt::Key_End);
        QTest::keyClick(bar, Qt::Key_Home);
    } else if (how == QLatin1String("spinner")) {
        f->VrSpinner1UpClick();
    } else if (how == QLatin1String("click")) {
        const QRect thumb = bar->thumbRect();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), thumb.top() - 20));
    } else if (how == QLatin1String("drag")) {
        const QPoint from = bar->thumbRect().center();
        const QPoint to(from.x(), bar->trackTop() - 5);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    } else if (how == QLatin1String("range")) {
        f->rbElecPower1000W->setChecked(true);
        bar->setPosition(500);
        s_events.clear();
        f->rbElecPower100W->setChecked(true); // the 100 W maximum moves 500 W down to it
    } else if (how == QLatin1String("typed")) {
        f->setInputQuery([](const QString &, const QString &, const QString &) {
            return std::optional<QString>(QStringLiteral("20"));
        });
        f->lblElecPowerDblClick();
        QCOMPARE(bar->position(), 20.0);
    } else {
        bar->setPosition(10);
    }
    QCOMPARE(valuesFrom(bar), announced);
    if (!announced.isEmpty())
        QCOMPARE(bar->position(), announced.last());
    // No bare value change as well: Orca would speak the number alone before the levels.
    QVERIFY(!received(QAccessible::ValueChanged, bar));
}

void tst_AccessibilityEvents::changedTextsAreAnnounced()
{
    f->tbElecPower->setPosition(20);
    // The value labels and a description whose text changed: the reader can speak the new one.
    for (QLabel *l : {f->lblElecPower, f->lblSPL_1W_1m, f->lblSPL_1W_Xm, f->lblSPL_1W_1m_desc})
        QVERIFY2(received(QAccessible::NameChanged, l), qPrintable(l->objectName()));
    // The meters' readings are part of their names, which change without a value event that a
    // reader could speak as a percentage.
    for (QObject *m : {f->vrScalePower, f->vrScaleSPL_1m, f->vrScaleSPL_Xm}) {
        QVERIFY2(received(QAccessible::NameChanged, m), qPrintable(m->objectName()));
        QVERIFY2(!received(QAccessible::ValueChanged, m), qPrintable(m->objectName()));
    }
    // The moved slider's description, its value and the levels, is new.
    const auto described = std::find_if(s_events.cbegin(), s_events.cend(), [&](const Event &e) {
        return e.type == QAccessible::DescriptionChanged && e.object == f->tbElecPower;
    });
    QVERIFY(described != s_events.cend());
    QCOMPARE(described->text, QStringLiteral("20.0 watts: 103 dB SPL at 1 metre, 97 at 2 metres"));
    QVERIFY(!received(QAccessible::DescriptionChanged, f->tbDistance));
}

void tst_AccessibilityEvents::tabOrderAsAnnounced()
{
    f->tbElecPower->setFocus();
    s_events.clear();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList heard;
    for (const Event &e : std::as_const(s_events)) {
        if (e.type == QAccessible::Focus)
            heard << QAccessible::queryAccessibleInterface(e.object)->text(QAccessible::Name);
    }
    const QStringList expected {QStringLiteral("Speaker sensitivity"),
                                QStringLiteral("Speaker distance"), QStringLiteral("Results log"),
                                QStringLiteral("Power range 100 W"),
                                QStringLiteral("Amplifier power")};
    QCOMPARE(heard, expected);
}

// What the window tells a screen reader, besides the sliders' own moves, when nothing on screen
// says it: a refused typed value and why, a power the range switch brought down, a copy.
void tst_AccessibilityEvents::announcements_data()
{
    QTest::addColumn<FormAction>("action");
    QTest::addColumn<QStringList>("heard");
    const auto typed = [](void (TForm1::*open)(), QString text) {
        return FormAction([open, text](TForm1 &f) {
            f.setInputQuery([text](const QString &, const QString &, const QString &) {
                return std::optional<QString>(text);
            });
            (f.*open)();
        });
    };
    QTest::newRow("power above its range")
        << typed(&TForm1::lblElecPowerDblClick, "150")
        << QStringList {"tbElecPower: 150 is not accepted: the power goes "
                        "from 0 to 100 W; choose 1 kW for more"};
    QTest::newRow("power above every range")
        << typed(&TForm1::lblElecPowerDblClick, " 1e4 ")
        << QStringList {"tbElecPower: 1e4 is not accepted: the power goes from 0 to 100 W"};
    QTest::newRow("not a number")
        << typed(&TForm1::lblElecPowerDblClick, "abc")
        << QStringList {"tbElecPower: abc is not a number: the power goes from 0 to "
                        "100 W"};
    QTest::newRow("a long text, cut")
        << typed(&TForm1::lblSpeakerSensitvityDblClick, QString(40, u'x'))
        << QStringList {
               QStringLiteral("tbElecPower: ") + QString(24, u'x')
               + QStringLiteral("\u2026 is not a number: the sensitivity goes from 80 to 110 dB")};
    QTest::newRow("distance too near")
        << typed(&TForm1::lblDistanceDblClick, "0")
        << QStringList {"tbElecPower: 0 is not accepted: the distance goes from "
                        "0.01 to 100 m"};
    QTest::newRow("accepted: the slider's own move")
        << typed(&TForm1::lblElecPowerDblClick, "20") << QStringList {};
    // The reverse question: a level that needs more than the window's 1000 W, or no power, or
    // that is no number; the power it would need is said.
    QTest::newRow("level beyond 1000 W")
        << typed(&TForm1::lblSPL_1W_1mDblClick, "130")
        << QStringList {"tbElecPower: 130 is not accepted: it needs 10000 W, and the power goes "
                        "up to 1000 W"};
    QTest::newRow("level just beyond 1000 W")
        << typed(&TForm1::lblSPL_1W_1mDblClick, "120.001")
        << QStringList {"tbElecPower: 120.001 is not accepted: it needs 1000.2 W, and the power "
                        "goes up to 1000 W"};
    QTest::newRow("level needing no power")
        << typed(&TForm1::lblSPL_1W_XmDblClick, "-4000")
        << QStringList {"tbElecPower: -4000 is not accepted: it needs no power"};
    QTest::newRow("level not a number")
        << typed(&TForm1::lblSPL_1W_XmDblClick, "loud")
        << QStringList {"tbElecPower: loud is not a number: the level at 2 metres goes up to 114 "
                        "dB SPL, with 1000 W"};
    QTest::newRow("level accepted: the slider's own move")
        << typed(&TForm1::ActEditPowerForLevelExecute, "100") << QStringList {};
    QTest::newRow("range down brings the power down") << FormAction([](TForm1 &f) {
        f.rbElecPower1000W->setChecked(true);
        f.tbElecPower->setPosition(500);
        f.rbElecPower100W->setFocus();
        s_events.clear();
        f.rbElecPower100W->setChecked(true);
    }) << QStringList {"rbElecPower100W: 100.0 watts: 110 dB SPL at 1 metre, 104 at 2 metres"};
    QTest::newRow("range down, power within it") << FormAction([](TForm1 &f) {
        f.rbElecPower1000W->setChecked(true);
        f.rbElecPower100W->setChecked(true);
    }) << QStringList {};
    QTest::newRow("copy as RTF") << FormAction(&TForm1::ActEditCopyRTFExecute)
                                 << QStringList {"tbElecPower: Log copied as rich text"};
    QTest::newRow("copy as text") << FormAction(&TForm1::ActEditCopyRawExecute)
                                  << QStringList {"tbElecPower: Log copied as plain text"};
}

void tst_AccessibilityEvents::announcements()
{
    QFETCH(FormAction, action);
    QFETCH(QStringList, heard);
    const double sensitivity = f->tbSpeakerSensitvity->position();
    const double distance = f->tbDistance->position();
    s_events.clear();
    action(*f);
    // Where each was said; the sliders' own moves, announced as their value texts, left out.
    QStringList others;
    for (const Event &e : std::as_const(s_events)) {
        if (!e.announced.isEmpty() && e.announced != e.text)
            others += e.object->objectName() + QStringLiteral(": ") + e.announced;
    }
    QCOMPARE(others, heard);
    // A refusal changes nothing.
    QCOMPARE(f->tbSpeakerSensitvity->position(), sensitivity);
    QCOMPARE(f->tbDistance->position(), distance);
}

int main(int argc, char *argv[])
{
    // Once: again under a private session bus, with the accessibility bus launched on it.
    if (!qEnvironmentVariableIsSet("WTD_A11Y_SESSION")) {
        qputenv("WTD_A11Y_SESSION", "1");
        std::vector<char *> args {
            const_cast<char *>("dbus-run-session"), const_cast<char *>("--"),
            const_cast<char *>("bash"), const_cast<char *>("-c"),
            const_cast<char *>("/usr/libexec/at-spi-bus-launcher --launch-immediately & "
                               "launcher=$!; sleep 0.5; \"$0\" \"$@\"; status=$?; "
                               "kill $launcher; exit $status")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp(args[0], args.data());
        perror("dbus-run-session");
        return 1;
    }
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    tst_AccessibilityEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility_events.moc"
