#pragma once

#include "core/DisplayTexts.h"
#include "core/Inputs.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "widgets/LogWriter.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QRadioButton;

namespace wtd {
class RichLog;
class SpinnerPair;
class TrackBar;
class TvrLineMeter;

// The main window: three input sliders, three meters, value labels, the results log and the menus.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The modal text-input dialog behind the value labels: given title, prompt and initial text,
    // the edited text on OK or nothing on Cancel. Replaceable so the handlers can be driven in
    // tests.
    using InputQuery = std::function<std::optional<QString>(
        const QString &title, const QString &prompt, const QString &initial)>;
    void setInputQuery(InputQuery query);

    // The levels the sliders' positions give now: what the window shows once it has handled the
    // sliders' reports, and what a screen reader hears even before (a slider key is announced
    // before the window recomputes).
    LevelValues currentLevels() const;
    // The levels the window shows: those of its last UpdateValues.
    const LevelValues &levels() const { return m_levels; }

    // An input column's controls.
    TrackBar *slider(Input input) const { return m_columns[std::size_t(input)].slider; }
    SpinnerPair *spinner(Input input) const { return m_columns[std::size_t(input)].spinner; }
    QLabel *valueLabel(Input input) const { return m_columns[std::size_t(input)].valueLabel; }
    QLabel *description(Input input) const { return m_columns[std::size_t(input)].description; }
    // The radio button of a power range.
    QRadioButton *rangeButton(PowerRange range) const
    {
        return range == PowerRange::W100 ? rbElecPower100W : rbElecPower1000W;
    }

    // Controls, by their layout names.
    QLabel *Label4 = nullptr;
    TrackBar *tbElecPower = nullptr;
    TvrLineMeter *vrScalePower = nullptr;
    SpinnerPair *VrSpinner1 = nullptr;
    QWidget *Shape1 = nullptr;
    QRadioButton *rbElecPower100W = nullptr;
    QRadioButton *rbElecPower1000W = nullptr;
    QLabel *lblElecPower = nullptr;
    QLabel *Label5 = nullptr;
    TrackBar *tbSpeakerSensitvity = nullptr;
    SpinnerPair *VrSpinner2 = nullptr;
    QLabel *lblSpeakerSensitvity = nullptr;
    QLabel *lblSPL_1W_1m_desc = nullptr;
    TvrLineMeter *vrScaleSPL_1m = nullptr;
    QLabel *lblSPL_1W_1m = nullptr;
    QLabel *lblDistance_desc = nullptr;
    TrackBar *tbDistance = nullptr;
    SpinnerPair *VrSpinner3 = nullptr;
    QLabel *lblDistance = nullptr;
    QLabel *lblSPL_1W_Xm_desc = nullptr;
    TvrLineMeter *vrScaleSPL_Xm = nullptr;
    QLabel *lblSPL_1W_Xm = nullptr;
    RichLog *reLog = nullptr;

    // Menu and action list, in the list's order.
    QAction *ActFileSave = nullptr;
    QAction *ActEditCopyRTF = nullptr;
    QAction *ActEditCopyRaw = nullptr;
    QAction *ActEditPowerForLevel = nullptr;
    QAction *ActHelpAbout = nullptr;
    QAction *ActHelpHelp = nullptr;
    QAction *ActAppClose = nullptr;

    void FormCreate();
    void rbElecPower100WClick();
    void tbElecPowerPositionChanging(double value);
    void tbSpeakerSensitvityPositionChanging(double value);
    void tbDistancePositionChanging(double value);
    void UpdateValues();
    void UpdateLog();

    void VrSpinner1UpClick();
    void VrSpinner1DownClick();
    void VrSpinner2UpClick();
    void VrSpinner2DownClick();
    void VrSpinner3UpClick();
    void VrSpinner3DownClick();
    void lblElecPowerDblClick();
    void lblSpeakerSensitvityDblClick();
    void lblDistanceDblClick();
    // The reverse question: the level wanted at 1 m, or at the listening distance, moves the
    // power to what gives it.
    void lblSPL_1W_1mDblClick();
    void lblSPL_1W_XmDblClick();

    void ActEditCopyRTFExecute();
    void ActEditCopyRawExecute();
    void ActEditPowerForLevelExecute();
    void ActHelpAboutExecute();
    void ActAppCloseExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void buildMeters();
    void buildMenus();
    void connectEvents();
    // One spinner click on an input's column, and its value dialog.
    void stepInput(Input input, bool up);
    void askValue(Input input);
    void askLevel(Level level);
    // Tells a screen reader `text` on the control that has the focus; nothing shows on screen.
    void announce(const QString &text);
    // Whether a reader would speak an announcement now: the window active, the focus on one of
    // its controls (not on the menu bar while a menu command ends).
    bool canAnnounce() const;
    void announcePending();
    // The modal text-input dialog the window asks with unless a test replaced it.
    std::optional<QString> askText(const QString &title, const QString &prompt,
                                   const QString &initial);
    void updateRangeTabStops();
    // A slider's report: UpdateValues, unless it would change nothing on screen.
    void sliderReported();

    // An input column's controls, by Input.
    struct Controls
    {
        TrackBar *slider;
        SpinnerPair *spinner;
        QLabel *valueLabel;
        QLabel *description;
    };
    std::array<Controls, kInputCount> m_columns {}; // made from inputColumns(), row by row

    LevelValues m_levels;
    InputQuery m_inputQuery;
    LogUpdater m_logUpdater;              // what the log shows, and how to change it to new content
    QString m_pendingAnnouncement;        // to be said once canAnnounce() again
    QMetaObject::Connection m_focusWatch; // the application's focus changes, for the above
};

} // namespace wtd
