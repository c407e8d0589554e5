// The main window's handlers: what each input change, click, dialog and menu command does to the
// levels, the labels, the meters and the log. The window is built in frmMainBuild.cpp.
#include "app/frmMain.h"

#include "app/Caption.h"
#include "app/LogClipboard.h"
#include "app/frmAbout.h"
#include "core/DisplayTexts.h"
#include "core/Format.h"
#include "core/Inputs.h"
#include "core/LogContent.h"
#include "core/NumberParse.h"
#include "core/PaintCache.h"
#include "core/Speakers.h"
#include "core/SpokenTexts.h"
#include "core/Sweep.h"
#include "meter/vrLineMeter.h"
#include "widgets/AccessibleEvents.h"
#include "widgets/FieldPaste.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"
#include "widgets/TrackBar.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <limits>
#include <memory>
#include <utility>

namespace wtd {

namespace {

// The longest value text read: what a line edit holds by default. The dialog's field holds one
// character more, so that a longer paste is seen and refused rather than read cut.
constexpr qsizetype kMaxDialogText = 32767;

// One meter's writes as a group: the meter's repaints wait for the end of the group, which paints
// it once if any write changed it. Groups nest; only the outermost one paints. From scratch, every
// write that changes the meter repaints it at once: the reference the group's pixels must match.
class MeterWrites
{
public:
    explicit MeterWrites(TvrLineMeter *meter)
        : m_meter(paintFromScratch() ? nullptr : meter)
    {
        if (m_meter)
            m_meter->BeginUpdate();
    }
    ~MeterWrites()
    {
        if (m_meter)
            m_meter->endUpdateIfChanged();
    }
    MeterWrites(const MeterWrites &) = delete;
    MeterWrites &operator=(const MeterWrites &) = delete;

private:
    TvrLineMeter *m_meter;
};

} // namespace

void TForm1::FormCreate()
{
    rbElecPower100WClick();
    vrScaleSPL_1m->PeakMin()->setValue(vrScaleSPL_1m->Scale()->min());
    vrScaleSPL_Xm->PeakMin()->setValue(vrScaleSPL_Xm->Scale()->min());
    UpdateValues();
    UpdateLog();
}

void TForm1::rbElecPower100WClick()
{
    const PowerRangeRow *range = nullptr;
    for (const PowerRangeRow &r : powerRanges()) {
        if (rangeButton(r.range)->isChecked())
            range = &r;
    }
    // The new scale and the regions UpdateValues writes reach the screen as one picture.
    const MeterWrites powerMeter(vrScalePower);
    const double power = tbElecPower->position();
    if (range) {
        tbElecPower->setMaximum(range->maximum);
        tbElecPower->setSnapMargin(range->snapMargin);
        tbElecPower->setStep(range->step);
        vrScalePower->Scale()->setMax(range->maximum);
        vrScalePower->Scale()->setStep(range->scaleStep);
        vrScalePower->Scale()->setSmallStep(range->scaleSmallStep);
    }
    UpdateValues();
    // A lower range that brought the power down says so where the focus is (the range button):
    // the power slider announces its move, but a reader speaks only the focused control's.
    if (tbElecPower->position() != power && focusWidget() != tbElecPower)
        announce(spokenInput(Input::Power, m_levels));
}

LevelValues TForm1::currentLevels() const
{
    InputValues inputs;
    for (const InputColumn &c : inputColumns())
        inputs[std::size_t(c.input)] = slider(c.input)->position();
    return levelsFor(inputs);
}

// A slider reports a move twice (while it changes and once it has changed) and a key press
// before its position moves: a report that finds the levels on screen still current, and the log
// as the window wrote it, is not worked through again (but from scratch, core/PaintCache.h).
void TForm1::sliderReported()
{
    if (paintFromScratch() || reLog->isTouched() || currentLevels() != m_levels)
        UpdateValues();
}

void TForm1::tbElecPowerPositionChanging(double)
{
    sliderReported();
}
void TForm1::tbSpeakerSensitvityPositionChanging(double)
{
    sliderReported();
}
void TForm1::tbDistancePositionChanging(double)
{
    sliderReported();
}

void TForm1::UpdateValues()
{
    m_levels = currentLevels();
    const LevelValues &v = m_levels;
    {
        // Each meter shows one finished picture per change, painted when its group ends.
        const MeterWrites power(vrScalePower);
        const MeterWrites at1m(vrScaleSPL_1m);
        const MeterWrites atDistance(vrScaleSPL_Xm);

        const DisplayTexts t = displayTexts(v);

        setCaption(lblElecPower, t.input(Input::Power));
        vrScalePower->Region1()->setToValue(v.ElecPower);
        vrScalePower->Region2()->setFromValue(v.ElecPower);
        setCaption(lblSpeakerSensitvity, t.input(Input::Sensitivity));
        setCaption(lblDistance_desc, t.distanceDescription);
        setCaption(lblSPL_1W_1m_desc, t.level1mDescription);
        setCaption(lblDistance, t.input(Input::Distance));
        setCaption(lblSPL_1W_Xm_desc, t.levelXmDescription);
        const QString &meterCaption = t.distanceMeterCaption;
        // The caption text is only stored; hiding and showing the caption repaints the meter with
        // it. Grouped, the pair is one repaint, and none when the shown caption is already right.
        if (paintFromScratch() || meterCaption != vrScaleSPL_Xm->caption()
            || !vrScaleSPL_Xm->isShowCaption()) {
            vrScaleSPL_Xm->setCaption(meterCaption);
            vrScaleSPL_Xm->setShowCaption(false);
            vrScaleSPL_Xm->setShowCaption(true);
        }

        setCaption(lblSPL_1W_1m, t.level1m);
        setCaption(lblSPL_1W_Xm, t.levelXm);
        // At zero power the level meters keep the last levels they showed.
        if (const std::optional<SoundLevels> &s = v.sound) {
            vrScaleSPL_1m->Region1()->setToValue(s->SplAt1m);
            vrScaleSPL_1m->Region2()->setFromValue(s->SplAt1m);
            vrScaleSPL_Xm->Region1()->setToValue(s->SplAtDistance);
            vrScaleSPL_Xm->Region2()->setFromValue(s->SplAtDistance);
            vrScaleSPL_1m->Region1()->setColor(levelColor(s->SplAt1m));
            vrScaleSPL_Xm->Region1()->setColor(levelColor(s->SplAtDistance));
            vrScaleSPL_1m->Value()->setValue(s->SplAt1m);
            vrScaleSPL_1m->PeakMax()->setValue(s->SplAt1m);
            vrScaleSPL_Xm->Value()->setValue(s->SplAtDistance);
            vrScaleSPL_Xm->PeakMax()->setValue(s->SplAtDistance);
            vrScaleSPL_Xm->SetPoint()->setValue(s->SplAt1m);
        }
    }
    UpdateLog();
}

void TForm1::UpdateLog()
{
    m_logUpdater.write(*reLog, logElements(m_levels));
}

// A spinner click hands the keyboard focus to its slider, as a spin box's arrows do: the keys go on
// from there, and a screen reader, which follows the focus, hears the slider with its new levels.
void TForm1::stepInput(Input input, bool up)
{
    const InputColumn &c = inputColumn(input);
    TrackBar *slider = m_columns[std::size_t(input)].slider;
    slider->setPosition(up ? c.stepUp(slider->position()) : c.stepDown(slider->position()));
    slider->setFocus(Qt::OtherFocusReason);
}

void TForm1::VrSpinner1UpClick()
{
    stepInput(Input::Power, true);
}
void TForm1::VrSpinner1DownClick()
{
    stepInput(Input::Power, false);
}
void TForm1::VrSpinner2UpClick()
{
    stepInput(Input::Sensitivity, true);
}
void TForm1::VrSpinner2DownClick()
{
    stepInput(Input::Sensitivity, false);
}
void TForm1::VrSpinner3UpClick()
{
    stepInput(Input::Distance, true);
}
void TForm1::VrSpinner3DownClick()
{
    stepInput(Input::Distance, false);
}

std::optional<QString> TForm1::askText(const QString &title, const QString &prompt,
                                       const QString &initial)
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        // The dialog as wide as its title beside the title bar's icon and buttons: a window
        // manager cuts a longer title ("Niveau à la distance") to the dialog's width. The
        // dialog's layout fixes its size, so the field sets it.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(title) * 3 / 2 + 60);
        edit->setMaxLength(int(kMaxDialogText) + 1);
        // A paste from a program that has stopped answering must not hold the window.
        readPastesOffThread(edit);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void TForm1::askValue(Input input)
{
    const InputColumn &c = inputColumn(input);
    const std::optional<QString> text = m_inputQuery(
        c.dialogTitle.toString(), c.dialogPrompt.toString(), format(u"%.1f", {m_levels.*c.level}));
    if (!text)
        return;
    TrackBar *slider = m_columns[std::size_t(input)].slider;
    // The window says nothing of a refused value (the slider ignores a value outside its range,
    // a text that is no number changes nothing); a screen reader is told why, and what is taken.
    const std::optional<double> value =
        text->size() > kMaxDialogText ? std::nullopt : readTypedNumber(*text);
    const ValueRange range {slider->minimum(), slider->maximum()};
    if (value && range.contains(*value)) {
        // As after a spinner click: the focus, and a screen reader with it, goes to the slider.
        // The reader speaks it with its new value as the window gets the focus back from the
        // dialog (or the slider gets it), so the move itself is not announced as well.
        slider->setPosition(*value, TrackBar::Announce::No);
        slider->setFocus(Qt::OtherFocusReason);
        return;
    }
    announce(refusedValueText(input, *text, value, range));
}

// The reverse question of the window: one speaker in free space, the power that gives the level
// typed at 1 m or at the listening distance. The power slider moves there, in the 1 kW range when
// the power is above the slider's maximum; a level that needs more than the largest range, or no
// power at all, changes nothing and a screen reader is told why, as for a refused value.
void TForm1::askLevel(Level level)
{
    const LevelDialog &d = levelDialog(level);
    const std::optional<SoundLevels> &sound = m_levels.sound;
    const QString initial = !sound
        ? QString()
        : format(u"%.1f", {level == Level::At1m ? sound->SplAt1m : sound->SplAtDistance});
    const std::optional<QString> text =
        m_inputQuery(d.title.toString(), d.prompt.toString(), initial);
    if (!text)
        return;
    const std::optional<double> target =
        text->size() > kMaxDialogText ? std::nullopt : readTypedNumber(*text);
    const double largest = powerRanges().back().maximum;
    std::optional<double> watts;
    if (target) {
        watts = powerForLevel(*target, m_levels.SpeakerSensitivity, levelDistance(level, m_levels),
                              1, 0);
    }
    if (!watts || !(*watts >= std::numeric_limits<double>::min()) || !(*watts <= largest)) {
        announce(refusedLevelText(level, *text, watts, m_levels, largest));
        return;
    }
    if (*watts > tbElecPower->maximum()) {
        if (const std::optional<PowerRange> range = powerRangeHolding(*watts))
            rangeButton(*range)->setChecked(true);
    }
    // As after a typed value: the focus goes to the power slider, which a reader speaks with its
    // new value and levels.
    tbElecPower->setPosition(*watts, TrackBar::Announce::No);
    tbElecPower->setFocus(Qt::OtherFocusReason);
}

void TForm1::lblSPL_1W_1mDblClick()
{
    askLevel(Level::At1m);
}

void TForm1::lblSPL_1W_XmDblClick()
{
    askLevel(Level::AtDistance);
}

void TForm1::ActEditPowerForLevelExecute()
{
    askLevel(Level::AtDistance);
}

bool TForm1::canAnnounce() const
{
    return isActiveWindow() && focusWidget() != menuBar();
}

void TForm1::announce(const QString &text)
{
    if (!canAnnounce()) {
        // A dialog just closed, or a menu command ran: said once the window has the focus back
        // on a control, after the reader has spoken that focus (which would cut it off).
        m_pendingAnnouncement = text;
        return;
    }
    QWidget *target = focusWidget();
    announceDescription(target ? target : this, text);
}

void TForm1::announcePending()
{
    if (m_pendingAnnouncement.isEmpty())
        return;
    // After the focus events that come with the change.
    QTimer::singleShot(0, this, [this] {
        if (canAnnounce() && !m_pendingAnnouncement.isEmpty())
            announce(std::exchange(m_pendingAnnouncement, QString()));
    });
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        announcePending();
    QMainWindow::changeEvent(event);
}

void TForm1::lblElecPowerDblClick()
{
    askValue(Input::Power);
}

void TForm1::lblSpeakerSensitvityDblClick()
{
    askValue(Input::Sensitivity);
}

void TForm1::lblDistanceDblClick()
{
    askValue(Input::Distance);
}

void TForm1::ActEditCopyRTFExecute()
{
    copyLogRtf(*reLog);
    announce(QStringLiteral("Log copied as rich text"));
}

void TForm1::ActEditCopyRawExecute()
{
    copyLogPlain(*reLog, this);
    announce(QStringLiteral("Log copied as plain text"));
}

void TForm1::ActHelpAboutExecute()
{
    // A fresh box each time, freed when its modal loop ends, whatever happens inside.
    const auto box = std::make_unique<TfmAbout>(this);
    box->exec();
}

void TForm1::ActAppCloseExecute()
{
    close();
}

} // namespace wtd
