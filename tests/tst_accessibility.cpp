#include "app/frmMain.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace wtd;

// What assistive technology sees of the main window, through QAccessible as a screen reader's
// bridge queries it. The events it is sent need an active bridge:
// tests/e2e/tst_accessibility_events.
class tst_Accessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlIsNamed();
    void descriptions_data();
    void descriptions();

    void sliderValueInterface_data();
    void sliderValueInterface();
    void sliderSetFromAssistiveTechnology();
    void readerNumberIsTheLabels_data();
    void readerNumberIsTheLabels();
    void spokenLevels_data();
    void spokenLevels();

    void valueLabelsRead_data();
    void valueLabelsRead();
    void meters_data();
    void meters();
    void spinnerButtons();
    void stepsHandTheFocusToTheSlider_data();
    void stepsHandTheFocusToTheSlider();
    void logReadsRulesAsBlanks();

private:
    static QAccessibleInterface *iface(QObject *o)
    {
        return QAccessible::queryAccessibleInterface(o);
    }

    std::unique_ptr<TForm1> f;
};

void tst_Accessibility::initTestCase()
{
    wtd::registerFonts();
}

void tst_Accessibility::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
}

void tst_Accessibility::cleanup()
{
    f.reset();
}

void tst_Accessibility::everyControlIsNamed()
{
    QWidget *client = f->centralWidget();
    const QList<QWidget *> controls = client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 23);
    for (QWidget *w : controls) {
        QAccessibleInterface *a = iface(w);
        QVERIFY2(a && a->isValid(), qPrintable(w->objectName()));
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
        QVERIFY2(!a->state().invisible, qPrintable(w->objectName()));
    }
    QCOMPARE(iface(f.get())->text(QAccessible::Name), f->windowTitle());
    QCOMPARE(iface(f->menuBar())->text(QAccessible::Name), QStringLiteral("Main menu"));
}

void tst_Accessibility::descriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");

    // The inputs and outputs a user moves between; their names say what they are, not what they
    // show.
    QTest::newRow("power slider") << "tbElecPower" << int(QAccessible::Slider) << "Amplifier power";
    QTest::newRow("sensitivity slider")
        << "tbSpeakerSensitvity" << int(QAccessible::Slider) << "Speaker sensitivity";
    QTest::newRow("distance slider")
        << "tbDistance" << int(QAccessible::Slider) << "Speaker distance";
    // The meters are read texts that end with their reading, never progress bars (which a reader
    // speaks as a percentage of the scale, on every change).
    QTest::newRow("power meter") << "vrScalePower" << int(QAccessible::StaticText)
                                 << "Amplifier power meter: 10.0 watts";
    QTest::newRow("level meter 1 m") << "vrScaleSPL_1m" << int(QAccessible::StaticText)
                                     << "Sound pressure level at 1 metre: 100 dB SPL";
    QTest::newRow("level meter distance")
        << "vrScaleSPL_Xm" << int(QAccessible::StaticText)
        << "Sound pressure level at the listening distance: 94 dB SPL at 2 metres";
    QTest::newRow("spinner 1") << "VrSpinner1" << int(QAccessible::Grouping)
                               << "Amplifier power up and down";
    QTest::newRow("range 100 W") << "rbElecPower100W" << int(QAccessible::RadioButton)
                                 << "Power range 100 W";
    QTest::newRow("range 1 kW") << "rbElecPower1000W" << int(QAccessible::RadioButton)
                                << "Power range 1 kW";
    QTest::newRow("log") << "reLog" << int(QAccessible::EditableText) << "Results log";
    // Value labels: the name is the value itself, the description tells what it is.
    QTest::newRow("power value") << "lblElecPower" << int(QAccessible::StaticText) << "10.0 W";
    QTest::newRow("level value") << "lblSPL_1W_1m" << int(QAccessible::StaticText) << "100 dBSPL";
}

void tst_Accessibility::descriptions()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    auto *w = f->findChild<QWidget *>(name);
    QVERIFY(w);
    QAccessibleInterface *a = iface(w);
    QCOMPARE(int(a->role()), role);
    QCOMPARE(a->text(QAccessible::Name), accessibleName);
    QVERIFY(!a->text(QAccessible::Description).isEmpty());
    QVERIFY(a->text(QAccessible::Description) != a->text(QAccessible::Name));
}

void tst_Accessibility::sliderValueInterface_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::addColumn<QString>("valueText");

    // The value text is the slider's own value as its label shows it, then the two levels; the
    // increment is that of the label's last decimal.
    QTest::newRow("power") << "tbElecPower" << 10.0 << 0.0 << 100.0 << 0.1
                           << "10.0 watts: 100 dB SPL at 1 metre, 94 at 2 metres";
    QTest::newRow("sensitivity") << "tbSpeakerSensitvity" << 90.0 << 80.0 << 110.0 << 0.1
                                 << "90.0 dB: 100 dB SPL at 1 metre, 94 at 2 metres";
    QTest::newRow("distance") << "tbDistance" << 2.0 << 0.01 << 100.0 << 0.1
                              << "2.0 metres: 100 dB SPL at 1 metre, 94 at 2 metres";
}

void tst_Accessibility::sliderValueInterface()
{
    QFETCH(QString, name);
    QFETCH(double, current);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, increment);
    QFETCH(QString, valueText);
    QAccessibleInterface *a = iface(f->findChild<TrackBar *>(name));
    QVERIFY(a);
    QAccessibleValueInterface *v = a->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().toDouble(), current);
    QCOMPARE(v->minimumValue().toDouble(), minimum);
    QCOMPARE(v->maximumValue().toDouble(), maximum);
    QCOMPARE(v->minimumStepSize().toDouble(), increment);
    QCOMPARE(a->text(QAccessible::Value), valueText);
    // The AT-SPI bridge of Qt 6.4 carries no value text: the description is that text, and a
    // reader speaks it as it changes.
    QCOMPARE(a->text(QAccessible::Description), valueText);
    QVERIFY(a->state().focusable);
}

void tst_Accessibility::spokenLevels_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("powerSlider");
    QTest::addColumn<QString>("distanceSlider");

    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale fr(QLocale::French, QLocale::France);
    QTest::newRow("12.5 W, 95.5 dB, 3 m")
        << en << 12.5 << 95.5 << 3.0 << "12.5 watts: 106 dB SPL at 1 metre, 97 at 3 metres"
        << "3.0 metres: 106 dB SPL at 1 metre, 97 at 3 metres";
    QTest::newRow("comma locale") << fr << 12.5 << 95.5 << 2.5
                                  << "12,5 watts: 106 dB SPL at 1 metre, 99 at 2,5 metres"
                                  << "2,5 metres: 106 dB SPL at 1 metre, 99 at 2,5 metres";
    QTest::newRow("below 1 m") << en << 100.0 << 90.0 << 0.25
                               << "100.0 watts: 110 dB SPL at 1 metre, 122 at 0.25 metres"
                               << "0.25 metres: 110 dB SPL at 1 metre, 122 at 0.25 metres";
    QTest::newRow("farthest") << en << 1.0 << 80.0 << 100.0
                              << "1.0 watts: 80 dB SPL at 1 metre, 40 at 100 metres"
                              << "100.0 metres: 80 dB SPL at 1 metre, 40 at 100 metres";
    QTest::newRow("no power") << en << 0.0 << 90.0 << 2.0 << "0.0 watts: no sound level"
                              << "2.0 metres: no sound level";
}

// What a screen reader user hears on each slider after a change, without leaving it.
void tst_Accessibility::spokenLevels()
{
    QFETCH(QLocale, locale);
    QFETCH(double, power);
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(QString, powerSlider);
    QFETCH(QString, distanceSlider);
    QLocale::setDefault(locale);
    f->tbDistance->setPosition(distance);
    f->tbSpeakerSensitvity->setPosition(sensitivity);
    f->tbElecPower->setPosition(power);
    QCOMPARE(iface(f->tbElecPower)->text(QAccessible::Value), powerSlider);
    QCOMPARE(iface(f->tbDistance)->text(QAccessible::Value), distanceSlider);
    // The numbers stay as they are for the value interface.
    QCOMPARE(iface(f->tbElecPower)->valueInterface()->currentValue().toDouble(), power);
}

void tst_Accessibility::readerNumberIsTheLabels_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("number");
    const int power = int(Input::Power);
    const int distance = int(Input::Distance);
    // Once rounded to the slider's 5 W step: "0" at 0.5 W, where 0 W means no sound at all.
    QTest::newRow("half a watt") << power << 0.5 << "0.5";
    QTest::newRow("12.5 W") << power << 12.5 << "12.5";
    QTest::newRow("91.8 dB") << int(Input::Sensitivity) << 91.8 << "91.8";
    QTest::newRow("half a metre") << distance << 0.5 << "0.50";
    QTest::newRow("a hundredth of a metre") << distance << 0.01 << "0.01";
    QTest::newRow("exactly 1 m") << distance << 1.0 << "1.0";
    QTest::newRow("12.5 m") << distance << 12.5 << "12.5";
}

// A reader that reads a slider's number from its value interface (Orca 43 shows as many decimals
// as the smallest increment has) reads the number of the slider's value label.
void tst_Accessibility::readerNumberIsTheLabels()
{
    QFETCH(int, input);
    QFETCH(double, position);
    QFETCH(QString, number);
    TrackBar *bar = f->slider(Input(input));
    bar->setPosition(position);
    QAccessibleValueInterface *v = iface(bar)->valueInterface();
    const int decimals =
        int(std::ceil(std::max(0.0, -std::log10(v->minimumStepSize().toDouble()))));
    const QString read = QString::number(v->currentValue().toDouble(), 'f', decimals);
    QCOMPARE(read, number);
    QVERIFY(f->valueLabel(Input(input))->text().startsWith(number + u' '));
}

void tst_Accessibility::sliderSetFromAssistiveTechnology()
{
    QAccessibleValueInterface *v = iface(f->tbElecPower)->valueInterface();
    v->setCurrentValue(42.5);
    QCOMPARE(f->tbElecPower->position(), 42.5);
    QCOMPARE(f->lblElecPower->text(), QStringLiteral("42.5 W"));
    // Outside the range, as from code: ignored.
    v->setCurrentValue(150.0);
    QCOMPARE(f->tbElecPower->position(), 42.5);
    // The range switch moves the maximum the reader is told about.
    f->rbElecPower1000W->setChecked(true);
    QCOMPARE(v->maximumValue().toDouble(), 1000.0);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TrackBar bar;
    bar.setPosition(12.5);
    QCOMPARE(iface(&bar)->text(QAccessible::Value), QStringLiteral("12,5"));
}

void tst_Accessibility::valueLabelsRead_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    // Power 20 W, sensitivity 90 dB, distance 2 m.
    QTest::newRow("power") << "lblElecPower"
                           << "20.0 W";
    QTest::newRow("level at 1 m") << "lblSPL_1W_1m"
                                  << "103 dBSPL";
    QTest::newRow("level at the distance") << "lblSPL_1W_Xm"
                                           << " 97 dBSPL";
    QTest::newRow("description at 1 m") << "lblSPL_1W_1m_desc"
                                        << "Sound Pressure Level at 1 m\n(dB SPL / 20 W / 1 m)";
}

void tst_Accessibility::valueLabelsRead()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    auto *l = f->findChild<QLabel *>(label);
    QVERIFY(l);
    f->tbElecPower->setPosition(20);
    QCOMPARE(l->text(), expected);
    QCOMPARE(iface(l)->text(QAccessible::Name), expected);
}

void tst_Accessibility::meters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("power");
    QTest::addColumn<QString>("reading");

    // 90 dB, 2 m. The power meter reads its band, not its Value marker (which stays at the top).
    QTest::newRow("power") << "vrScalePower" << 20.0 << "Amplifier power meter: 20.0 watts";
    QTest::newRow("level at 1 m") << "vrScaleSPL_1m" << 20.0
                                  << "Sound pressure level at 1 metre: 103 dB SPL";
    QTest::newRow("level at 2 m")
        << "vrScaleSPL_Xm" << 20.0
        << "Sound pressure level at the listening distance: 97 dB SPL at 2 metres";
    // At 0 W the bars keep their last level on screen; a reader hears that there is none.
    QTest::newRow("no power, 1 m")
        << "vrScaleSPL_1m" << 0.0 << "Sound pressure level at 1 metre: no level";
    QTest::newRow("no power, distance")
        << "vrScaleSPL_Xm" << 0.0 << "Sound pressure level at the listening distance: no level";
    QTest::newRow("no power, power meter")
        << "vrScalePower" << 0.0 << "Amplifier power meter: 0.0 watts";
}

void tst_Accessibility::meters()
{
    QFETCH(QString, name);
    QFETCH(double, power);
    QFETCH(QString, reading);
    auto *m = f->findChild<TvrLineMeter *>(name);
    f->tbElecPower->setPosition(20);
    f->tbElecPower->setPosition(power);
    QAccessibleInterface *a = iface(m);
    QCOMPARE(a->text(QAccessible::Name), reading);
    QVERIFY(a->state().readOnly);
    // Nothing a reader could turn into a percentage.
    QVERIFY(!a->valueInterface());
    QVERIFY(!a->text(QAccessible::Description).isEmpty());

    // Without a name of its own a meter is named by its caption, and reads its scale's label.
    TvrLineMeter bare;
    bare.setCaption(QStringLiteral("dB SPL / 3 m"));
    bare.Scale()->setFormatText(QStringLiteral("%s dB"));
    bare.Value()->setValue(87);
    QCOMPARE(iface(&bare)->text(QAccessible::Name), QStringLiteral("dB SPL / 3 m: 87 dB"));
}

void tst_Accessibility::spinnerButtons()
{
    QAccessibleInterface *pair = iface(f->VrSpinner1);
    QCOMPARE(pair->childCount(), 2);
    QAccessibleInterface *up = pair->child(0);
    QAccessibleInterface *down = pair->child(1);
    QVERIFY(up && down);
    // Each button says what it does.
    QCOMPARE(up->text(QAccessible::Name), QStringLiteral("Raise the power by 1 W"));
    QCOMPARE(down->text(QAccessible::Name), QStringLiteral("Lower the power by 1 W"));
    QCOMPARE(iface(f->VrSpinner3)->child(1)->text(QAccessible::Name),
             QStringLiteral("Lower the distance by one step"));
    QCOMPARE(up->role(), QAccessible::Button);
    QCOMPARE(up->parent(), pair);
    QCOMPARE(pair->indexOfChild(down), 1);
    QCOMPARE(pair->child(0), up); // the same interface each time
    // Each button covers its half of the control, in screen coordinates.
    QCOMPARE(up->rect().topLeft(), f->VrSpinner1->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(up->rect().height() + down->rect().height(), f->VrSpinner1->height());
    QCOMPARE(pair->childAt(down->rect().center().x(), down->rect().center().y()), down);

    QAccessibleActionInterface *press = up->actionInterface();
    QVERIFY(press);
    QCOMPARE(press->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f->tbElecPower->position(), 11.0);
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f->tbElecPower->position(), 9.0);
    pair->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(f->tbElecPower->position(), 10.0);

    f->VrSpinner1->setEnabled(false);
    QVERIFY(up->state().disabled);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f->tbElecPower->position(), 10.0);

    // The buttons' interfaces go with their control.
    const QAccessible::Id upId = QAccessible::uniqueId(up);
    QCOMPARE(QAccessible::accessibleInterface(upId), up);
    delete f->VrSpinner1;
    QCOMPARE(QAccessible::accessibleInterface(upId), nullptr);
}

void tst_Accessibility::stepsHandTheFocusToTheSlider_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<double>("distance");

    QTest::newRow("spinner up") << "spinner"
                                << "tbDistance" << 3.0;
    QTest::newRow("spinner at the end of the range") << "spinner at end"
                                                     << "tbDistance" << 100.0;
    QTest::newRow("value typed") << "dialog 7"
                                 << "tbDistance" << 7.0;
    // A refused value changes nothing, the focus included.
    QTest::newRow("value refused") << "dialog x"
                                   << "reLog" << 2.0;
    QTest::newRow("dialog cancelled") << "cancel"
                                      << "reLog" << 2.0;
}

// A screen reader follows the focus: a spinner click or a typed value leaves it on the slider that
// moved, so that the reader speaks the new levels.
void tst_Accessibility::stepsHandTheFocusToTheSlider()
{
    QFETCH(QString, how);
    QFETCH(QString, focused);
    QFETCH(double, distance);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->reLog->setFocus();
    QTRY_VERIFY(f->reLog->hasFocus());
    if (how.startsWith(QLatin1String("spinner"))) {
        if (how.endsWith(QLatin1String("end")))
            f->tbDistance->setPosition(100);
        f->VrSpinner3UpClick();
    } else {
        const std::optional<QString> typed =
            how == QLatin1String("cancel") ? std::nullopt : std::optional(how.mid(7));
        f->setInputQuery(
            [typed](const QString &, const QString &, const QString &) { return typed; });
        f->lblDistanceDblClick();
    }
    QCOMPARE(f->tbDistance->position(), distance);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

// The log's rule is an object in the document; a reader hears it as a blank line, and every offset
// is the document's own.
void tst_Accessibility::logReadsRulesAsBlanks()
{
    QAccessibleInterface *a = iface(f->reLog);
    QAccessibleTextInterface *text = a->textInterface();
    QVERIFY(text);
    const QString document = f->reLog->document()->toRawText();
    QVERIFY(document.contains(QChar::ObjectReplacementCharacter));
    const QString read = text->text(0, text->characterCount());
    QCOMPARE(read.size(), qsizetype(text->characterCount()));
    QVERIFY(!read.contains(QChar::ObjectReplacementCharacter));
    QCOMPARE(a->text(QAccessible::Value), read);

    // Line by line, as a reader moves down the log.
    const QStringList lines = read.split(u'\n');
    QCOMPARE(lines.value(1), QStringLiteral(" "));
    QVERIFY(lines.value(2).startsWith(QStringLiteral("Elec power (applied to speaker) = 10.0 W")));
    int start = 0, end = 0;
    const int ruleOffset = int(read.indexOf(u'\n')) + 1;
    QCOMPARE(text->textAtOffset(ruleOffset, QAccessible::LineBoundary, &start, &end).trimmed(),
             QString());
    QCOMPARE(start, ruleOffset);

    // The caret and a selection set by the reader are the log's own.
    text->setSelection(0, ruleOffset + 2, ruleOffset + 6);
    QCOMPARE(f->reLog->textCursor().selectedText(), QStringLiteral("Elec"));
    text->setCursorPosition(ruleOffset + 3);
    QCOMPARE(text->cursorPosition(), ruleOffset + 3);
    // Out of range offsets are clamped, never passed on.
    QCOMPARE(text->text(-5, 3), read.left(3));
    QCOMPARE(text->text(text->characterCount() - 2, 1 << 30), read.right(2));

    // Typed through the reader as from the keyboard.
    a->editableTextInterface()->insertText(0, QStringLiteral("Note "));
    QVERIFY(f->reLog->document()->toPlainText().startsWith(QStringLiteral("Note  -----")));
    QVERIFY(f->reLog->isTouched());
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
