// Building the main window: its controls in the layout's order, the meters' settings, the menus,
// and the wiring of every control's events to the window's handlers (frmMain.cpp).
#include "app/frmMain.h"

#include "app/Accessibility.h"
#include "app/AppIcon.h"
#include "app/Caption.h"
#include "app/MenuBarKey.h"
#include "app/WindowHints.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "core/Inputs.h"
#include "meter/vrLineMeter.h"
#include "widgets/Palette.h"
#include "widgets/RadioButton.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TextLabel.h"
#include "widgets/TrackBar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>

#include <iterator>

namespace wtd {

namespace {

const QString kCredits = QStringLiteral("loudspeaker SPL calculator by the WattsToDecibels team");

// Behind the power and the two levels, as in the sliders' tracks.
constexpr TColor kValueBackground = kDarkGrey;

QLabel *makeLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption)
{
    auto *l = new TextLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText);
    setCaption(l, caption);
    return l;
}

QLabel *makeDescription(QWidget *parent, const char *name, QRect geometry, const QString &caption)
{
    QLabel *l = makeLabel(parent, name, geometry, caption);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

QLabel *makeValueLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                       TColor text, TColor background)
{
    QLabel *l = makeLabel(parent, name, geometry, caption);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(installedFont(kCourierNew.toString(), 21, true));
    setColors(l, text, background);
    return l;
}

QLabel *makeValueLabel(QWidget *parent, const InputColumn &c)
{
    return makeValueLabel(parent, c.valueLabelName, c.valueLabelGeometry,
                          c.valueLabelCaption.toString(), c.valueColor, c.valueBackground);
}

QLabel *makeDescription(QWidget *parent, const InputColumn &c)
{
    return makeDescription(parent, c.descriptionName, c.descriptionGeometry,
                           c.descriptionCaption.toString());
}

TrackBar *makeSlider(QWidget *parent, const InputColumn &c)
{
    auto *t = new TrackBar(parent);
    t->setObjectName(QLatin1String(c.sliderName));
    t->setGeometry(c.sliderGeometry);
    t->setFont(installedFont(kTahoma.toString(), 11));
    t->setMaximum(c.maximum);
    t->setMinimum(c.minimum);
    t->setStep(c.step);
    // The labels' look before the position: placing the thumb measures the labels, and measured
    // in their final format they need no second measuring.
    t->setValueFormat(c.valueFormat.toString());
    t->setTickMarkSize(c.tickMarkSize);
    t->setTickMarkColor(c.tickMarkColor);
    t->setPosition(c.position);
    t->setSnapToTickMarks(true);
    t->setSnapMargin(c.snapMargin);
    return t;
}

SpinnerPair *makeSpinner(QWidget *parent, const InputColumn &c)
{
    auto *s = new SpinnerPair(parent);
    s->setObjectName(QLatin1String(c.spinnerName));
    s->setGeometry(QRect(c.spinnerAt, QSize(19, 47)));
    s->setPaletteLow(clGreen);
    s->setPaletteHigh(clLime);
    s->setBackgroundColor(clBlack);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

TvrLineMeter *makeMeter(QWidget *parent, const char *name)
{
    auto *m = new TvrLineMeter(parent);
    m->setObjectName(QLatin1String(name));
    return m;
}

QRadioButton *makeRangeButton(QWidget *parent, const PowerRangeRow &range)
{
    auto *r = new RadioButton(range.caption.toString(), parent);
    r->setObjectName(QLatin1String(range.buttonName));
    r->setGeometry(QRect(range.buttonAt, QSize(57, 20)));
    r->setFont(installedFont(kTahoma.toString(), 11));
    setColors(r, clSilver, std::nullopt);
    r->setAutoFillBackground(false); // shows the black shape behind it
    return r;
}

struct IndicatorSetting
{
    double value;
    TvrIndicatorShape shape;
    TColor color;
    bool visible;
};

void applyIndicator(TVrLiniarIndicator *i, const IndicatorSetting &s)
{
    i->setValue(s.value);
    i->setShape(s.shape);
    i->setColor(s.color);
    i->setVisible(s.visible);
}

void applyRegion(TvrRegion *r, TColor color, double from, double to, bool visible = true)
{
    r->setColor(color);
    r->setFromValue(from);
    r->setToValue(to);
    r->setVisible(visible);
}

// The description's handler of each input column's events, by column.
struct ColumnHandlers
{
    void (TForm1::*positionChanging)(double);
    void (TForm1::*upClick)();
    void (TForm1::*downClick)();
    void (TForm1::*dblClick)();
};
const ColumnHandlers kHandlers[] = {
    {&TForm1::tbElecPowerPositionChanging, &TForm1::VrSpinner1UpClick, &TForm1::VrSpinner1DownClick,
     &TForm1::lblElecPowerDblClick},
    {&TForm1::tbSpeakerSensitvityPositionChanging, &TForm1::VrSpinner2UpClick,
     &TForm1::VrSpinner2DownClick, &TForm1::lblSpeakerSensitvityDblClick},
    {&TForm1::tbDistancePositionChanging, &TForm1::VrSpinner3UpClick, &TForm1::VrSpinner3DownClick,
     &TForm1::lblDistanceDblClick},
};
static_assert(std::size(kHandlers) == kInputCount, "one row of handlers per input");

using ColumnHandler = void (TForm1::*)();

// The column's handler a key on its focused slider runs in place of the slider's own keys, if
// any: Return, Enter or F2 open the value dialog, as a double-click on the value label does;
// Ctrl+Up and Ctrl+Down click the spinner's buttons, again at each repeat of a held key.
ColumnHandler sliderKeyHandler(const ColumnHandlers &h, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        return mods == Qt::NoModifier && !key.isAutoRepeat() ? h.dblClick : nullptr;
    case Qt::Key_Up:
        return mods == Qt::ControlModifier ? h.upClick : nullptr;
    case Qt::Key_Down:
        return mods == Qt::ControlModifier ? h.downClick : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("WattsToDecibels - ") + kCredits);
    setWindowIcon(applicationIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    keepWindowHints(this, TitleButtons::MenuMinimiseClose);
    setFont(installedFont(kTahoma.toString(), 11));

    m_inputQuery = [this](const QString &title, const QString &prompt, const QString &initial) {
        return askText(title, prompt, initial);
    };

    buildLayout();
    buildMeters();
    buildMenus();
    addMenuBarKey(this);
    connectEvents();
    FormCreate();
    setAccessibleTexts(*this);
}

TForm1::~TForm1()
{
    // The focus moves on while the base class deletes the controls: not to this half-gone window.
    disconnect(m_focusWatch);
}

void TForm1::setInputQuery(InputQuery query)
{
    m_inputQuery = std::move(query);
}

void TForm1::buildLayout()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(818, 642);
    client->setBackgroundRole(QPalette::Button); // the button-face color
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // The input columns, each made from its row of the inputs table, in the layout's order, which
    // is also the stacking order where controls overlap by a pixel or two.
    for (const InputColumn &c : inputColumns()) {
        Controls &column = m_columns[std::size_t(c.input)];
        column.description = makeDescription(client, c);
        column.slider = makeSlider(client, c);
        column.spinner = makeSpinner(client, c);
        column.valueLabel = makeValueLabel(client, c);
    }
    Label4 = description(Input::Power);
    tbElecPower = slider(Input::Power);
    VrSpinner1 = spinner(Input::Power);
    lblElecPower = valueLabel(Input::Power);
    Label5 = description(Input::Sensitivity);
    tbSpeakerSensitvity = slider(Input::Sensitivity);
    VrSpinner2 = spinner(Input::Sensitivity);
    lblSpeakerSensitvity = valueLabel(Input::Sensitivity);
    lblDistance_desc = description(Input::Distance);
    tbDistance = slider(Input::Distance);
    VrSpinner3 = spinner(Input::Distance);
    lblDistance = valueLabel(Input::Distance);

    // The power meter lies over the power slider and under its spinner; the range buttons' black
    // shape under the power's value label.
    vrScalePower = makeMeter(client, "vrScalePower");
    vrScalePower->stackUnder(VrSpinner1);
    Shape1 = new QWidget(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(35, 471, 68, 51);
    setColors(Shape1, clBlack, clBlack);
    Shape1->stackUnder(lblElecPower);
    for (const PowerRangeRow &r : powerRanges())
        makeRangeButton(client, r)->stackUnder(lblElecPower);
    rbElecPower100W = client->findChild<QRadioButton *>(
        QLatin1String(powerRange(PowerRange::W100).buttonName), Qt::FindDirectChildrenOnly);
    rbElecPower1000W = client->findChild<QRadioButton *>(
        QLatin1String(powerRange(PowerRange::W1000).buttonName), Qt::FindDirectChildrenOnly);
    rangeButton(powerRanges().front().range)->setChecked(true);

    // The two level columns, each meter over the slider before it: the level at 1 m between the
    // sensitivity and the distance, the level at the distance last.
    lblSPL_1W_1m_desc =
        makeDescription(client, "lblSPL_1W_1m_desc", {377, 16, 146, 26},
                        QStringLiteral("Sound Pressure Level at 1 m\r(dB SPL / 1 m)"));
    vrScaleSPL_1m = makeMeter(client, "vrScaleSPL_1m");
    lblSPL_1W_1m = makeValueLabel(client, "lblSPL_1W_1m", {377, 480, 146, 42},
                                  QStringLiteral("100 dBSPL"), clAqua, kValueBackground);
    for (QWidget *w :
         std::initializer_list<QWidget *> {lblSPL_1W_1m_desc, vrScaleSPL_1m, lblSPL_1W_1m})
        w->stackUnder(lblDistance_desc);
    lblSPL_1W_Xm_desc =
        makeDescription(client, "lblSPL_1W_Xm_desc", {656, 16, 146, 26},
                        QStringLiteral("Sound Pressure Level at SD\r(dB SPL / 2 m)"));
    vrScaleSPL_Xm = makeMeter(client, "vrScaleSPL_Xm");
    lblSPL_1W_Xm = makeValueLabel(client, "lblSPL_1W_Xm", {656, 479, 146, 43},
                                  QStringLiteral("100 dBSPL"), clAqua, kValueBackground);

    // The results log.
    reLog = new RichLog(client);
    reLog->setObjectName(QStringLiteral("reLog"));
    reLog->setGeometry(16, 536, 785, 89);
    reLog->setFont(layoutFont(kLogFontFamily.toString(), kLogFontPixels));
    reLog->setDefaultTextColor(clBlack);
    reLog->setBackgroundColor(kLogBackground);
    reLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reLog->viewport()->setCursor(Qt::IBeamCursor);
    reLog->setFocusPolicy(Qt::StrongFocus);
    reLog->setTabChangesFocus(true);
    reLog->setReadOnly(false);

    // Z order: the overlapping spinners lie over their value labels, the radio buttons over the
    // shape.
    VrSpinner2->raise();
    VrSpinner3->raise();
    rbElecPower100W->raise();
    rbElecPower1000W->raise();

    // Tab order: the three sliders, the log, then the checked range button.
    setTabOrder(tbElecPower, tbSpeakerSensitvity);
    setTabOrder(tbSpeakerSensitvity, tbDistance);
    setTabOrder(tbDistance, reLog);
    setTabOrder(reLog, rbElecPower100W);
    setTabOrder(rbElecPower100W, rbElecPower1000W);
    updateRangeTabStops();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::buildMeters()
{
    struct MeterSetting
    {
        TvrLineMeter *meter;
        QRect geometry;
        QString caption;
        TColor fontColor;
        QString formatText;
        std::optional<double> min;
        double max;
        std::optional<TVrPosition> position;
        double step, smallStep;
        TColor region1Color;
        double region1To, region2To, region3From; // Region2 starts where Region1 ends
        IndicatorSetting setPoint, peakMin, peakMax, value;
    };
    // clang-format off
    const MeterSetting settings[] = {
        {vrScalePower, {103, 56, 138, 425}, QStringLiteral("Elec Power"), clLime,
         QStringLiteral("%s W"), std::nullopt, 100, std::nullopt, 10, 2,
         clLime, 100, 1000, 350.0 / 3,
         {100.0 / 3, voBitmap, clBlue, false}, {0, voLine, clLime, true},
         {100, voLine, clLime, true}, {100, voLine, clAqua, true}},
        {vrScaleSPL_1m, {377, 56, 146, 425}, QStringLiteral("dB SPL / 1 m"), clAqua,
         QStringLiteral("%s dB"), 40, 130, voBefore, 10, 2.5,
         clLime, 100, 130, 130,
         {80, voTriangle, clLime, false}, {0, voLine, clLime, false},
         {100, voLine, clAqua, true}, {100, voLine, clYellow, true}},
        {vrScaleSPL_Xm, {656, 56, 146, 425}, QStringLiteral("dB SPL / 5 m"), clAqua,
         QStringLiteral("%s dB"), 40, 130, voBefore, 10, 2.5,
         clLime, 94, 130, 130,
         {100, voLine, clYellow, true}, {0, voLine, clLime, false},
         {100, voLine, clLime, true}, {94, voLine, clAqua, true}},
    };
    // clang-format on
    for (const MeterSetting &s : settings) {
        TvrLineMeter *m = s.meter;
        m->beginLoad();
        m->setGeometry(s.geometry);
        m->setCaption(s.caption);
        m->setShowCaption(true);
        m->setColor(clBlack);
        m->setFont(installedFont(kArial.toString(), 13));
        m->setFontColor(s.fontColor);
        m->setTransparent(false);
        TvrLineMeterScale *scale = m->Scale();
        scale->setColor(clGreen);
        scale->setFormatText(s.formatText);
        scale->setMax(s.max);
        if (s.min)
            scale->setMin(*s.min);
        if (s.position)
            scale->setPosition(*s.position);
        scale->setOffset(32);
        scale->setStep(s.step);
        scale->setSmallStep(s.smallStep);
        scale->setHeightMax(14);
        scale->setHeightMin(8);
        applyRegion(m->Region1(), s.region1Color, 0, s.region1To);
        applyRegion(m->Region2(), clBlack, s.region1To, s.region2To);
        applyRegion(m->Region3(), clRed, s.region3From, 150, false);
        applyIndicator(m->SetPoint(), s.setPoint);
        applyIndicator(m->PeakMin(), s.peakMin);
        applyIndicator(m->PeakMax(), s.peakMax);
        applyIndicator(m->Value(), s.value);
        m->endLoad();
    }
}

void TForm1::buildMenus()
{
    auto makeAction = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ActFileSave = makeAction("ActFileSave", QStringLiteral("Save log text as..."));
    ActEditCopyRTF = makeAction("ActEditCopyRTF", QStringLiteral("Copy log text (RTF)"));
    ActEditCopyRaw = makeAction("ActEditCopyRaw", QStringLiteral("Copy log text (B/W)"));
    ActEditPowerForLevel =
        makeAction("ActEditPowerForLevel", QStringLiteral("Power for a level..."));
    // The keyboard's way to the reverse question, shown in the menu: the levels take no focus.
    ActEditPowerForLevel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    ActHelpAbout = makeAction("ActHelpAbout", QStringLiteral("About..."));
    ActHelpHelp = makeAction("ActHelpHelp", QStringLiteral("Help..."));
    ActAppClose = makeAction("ActAppClose", QStringLiteral("Exit"));
    // Actions without a handler stay disabled.
    ActFileSave->setEnabled(false);
    ActHelpHelp->setEnabled(false);

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("Fichier1"));
    file->addAction(ActFileSave);
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    file->addAction(ActAppClose);
    QMenu *edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addAction(ActEditCopyRTF);
    edit->addAction(ActEditCopyRaw);
    edit->addAction(ActEditPowerForLevel);
    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Aide1"));
    help->addAction(ActHelpHelp);
    help->addSeparator()->setObjectName(QStringLiteral("N1"));
    help->addAction(ActHelpAbout);
}

void TForm1::connectEvents()
{
    // The button that becomes checked runs the handler; the one unchecked by it stays silent.
    for (QRadioButton *button : {rbElecPower100W, rbElecPower1000W}) {
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            updateRangeTabStops();
            if (checked)
                rbElecPower100WClick();
        });
    }
    for (const InputColumn &c : inputColumns()) {
        const ColumnHandlers &h = kHandlers[std::size_t(c.input)];
        const Controls &controls = m_columns[std::size_t(c.input)];
        connect(controls.slider, &TrackBar::positionChanging, this, h.positionChanging);
        connect(controls.slider, &TrackBar::positionChanged, this, h.positionChanging);
        connect(controls.spinner, &SpinnerPair::upClick, this, h.upClick);
        connect(controls.spinner, &SpinnerPair::downClick, this, h.downClick);
        // A held spinner button is heard as the value it settles on, not as every step on the way.
        connect(controls.spinner, &SpinnerPair::repeatStarted, controls.slider,
                [slider = controls.slider] { slider->setRepeating(true); });
        connect(controls.spinner, &SpinnerPair::repeatEnded, controls.slider,
                [slider = controls.slider] { slider->setRepeating(false); });
        controls.valueLabel->installEventFilter(this);
        // The slider's keys for its value dialog and its spinner's steps (sliderKeyHandler): the
        // keyboard reaches every value the mouse does.
        controls.slider->installEventFilter(this);
    }

    // F10's menu bar gives the focus back to a control after a command: a copy's announcement
    // waits for it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { announcePending(); });
    connect(ActEditCopyRTF, &QAction::triggered, this, &TForm1::ActEditCopyRTFExecute);
    connect(ActEditCopyRaw, &QAction::triggered, this, &TForm1::ActEditCopyRawExecute);
    connect(ActEditPowerForLevel, &QAction::triggered, this, &TForm1::ActEditPowerForLevelExecute);
    lblSPL_1W_1m->installEventFilter(this);
    lblSPL_1W_Xm->installEventFilter(this);
    connect(ActHelpAbout, &QAction::triggered, this, &TForm1::ActHelpAboutExecute);
    connect(ActAppClose, &QAction::triggered, this, &TForm1::ActAppCloseExecute);

    // Ctrl+Q quits as File > Exit does, wherever the focus is in the window. The key belongs to
    // the window, not to the action, so the menu does not show it; a modal dialog, a window of
    // its own, keeps the key to itself.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("quitKey"));
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, ActAppClose, &QAction::trigger);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyPress = event->type() == QEvent::KeyPress;
    if (!keyPress && event->type() != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);
    if (!keyPress && (watched == lblSPL_1W_1m || watched == lblSPL_1W_Xm)) {
        if (watched == lblSPL_1W_1m)
            lblSPL_1W_1mDblClick();
        else
            lblSPL_1W_XmDblClick();
        return true;
    }
    for (const InputColumn &c : inputColumns()) {
        const Controls &controls = m_columns[std::size_t(c.input)];
        const ColumnHandlers &h = kHandlers[std::size_t(c.input)];
        ColumnHandler handler = nullptr;
        if (keyPress && watched == controls.slider)
            handler = sliderKeyHandler(h, *static_cast<const QKeyEvent *>(event));
        else if (!keyPress && watched == controls.valueLabel)
            handler = h.dblClick;
        if (handler) {
            (this->*handler)();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A range button is a tab stop exactly while it is checked; either takes the focus when clicked.
void TForm1::updateRangeTabStops()
{
    for (QRadioButton *button : {rbElecPower100W, rbElecPower1000W})
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace wtd
