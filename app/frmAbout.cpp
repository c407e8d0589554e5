#include "app/frmAbout.h"

#include "app/AppIcon.h"
#include "app/WindowHints.h"
#include "core/AccessibleFactory.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "widgets/GradientPanel.h"
#include "widgets/Palette.h"
#include "widgets/RichLabel.h"
#include "widgets/ScrollStrip.h"
#include "widgets/VersionInfo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace wtd {

namespace {

QLabel *addLabel(QWidget *form, const char *name, const QString &text, QPoint at)
{
    auto *label = new QLabel(text, form);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel *addImage(QWidget *form, const char *name, const QRect &box)
{
    auto *image = new QLabel(form);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(box);
    image->setScaledContents(true);
    return image;
}

// Qt presents every plain QFrame as a border, which AT-SPI names "frame", the role of a window; a
// horizontal or vertical line is a separator to a screen reader.
QAccessibleInterface *ruleAccessibleFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QFrame"))
        return nullptr;
    auto *frame = qobject_cast<QFrame *>(object);
    if (!frame || (frame->frameShape() != QFrame::HLine && frame->frameShape() != QFrame::VLine))
        return nullptr;
    return new QAccessibleWidget(frame, QAccessible::Separator);
}

// The box to a screen reader: its children are the controls of its reading order, in that order.
class AboutAccessible : public QAccessibleWidget
{
public:
    explicit AboutAccessible(TfmAbout *box)
        : QAccessibleWidget(box, QAccessible::Dialog)
    {
    }

    int childCount() const override { return int(box()->readingOrder().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> order = box()->readingOrder();
        return index >= 0 && index < order.size()
            ? QAccessible::queryAccessibleInterface(order[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(box()->readingOrder().indexOf(child->object())) : -1;
    }

private:
    TfmAbout *box() const { return static_cast<TfmAbout *>(widget()); }
};

QAccessibleInterface *aboutAccessibleFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<TfmAbout *>(object))
        return new AboutAccessible(box);
    return nullptr;
}

// An etched (sunken) rule along the top edge of its box: the palette's dark row over its light row,
// the rest of the box left unpainted. Qt's sunken line stops its light row one pixel short of the
// right end; a frame rectangle one pixel wider than the box puts that gap outside it. Qt keeps the
// frame rectangle as contents margins, so it is set after the geometry it is measured against.
QFrame *addTopRule(QWidget *form, const char *name, const QRect &box)
{
    auto *rule = new QFrame(form);
    rule->setObjectName(QLatin1String(name));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(box);
    rule->setFrameRect(QRect(0, 0, box.width() + 1, 2));
    return rule;
}

} // namespace

TfmAbout::TfmAbout(QWidget *owner)
    : QDialog(owner)
{
    buildControls();
    ExeInfo1->readOwn();
    FormCreate();
    describeForScreenReaders();
}

TfmAbout::TfmAbout(QWidget *owner, const VersionResource &versionInfo)
    : QDialog(owner)
{
    buildControls();
    ExeInfo1->read(versionInfo);
    FormCreate();
    describeForScreenReaders();
}

void TfmAbout::buildControls()
{
    // Qt keeps one copy of a factory however often it is installed.
    installAccessibleFactory(ruleAccessibleFactory);
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("A propos..."));
    // A title bar without system menu, minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    keepWindowHints(this, TitleButtons::None);
    setFixedSize(305, 193);
    setModal(true);
    setFont(layoutFont(kArial.toString(), 11));

    VrGradient1 = new GradientPanel(this);
    VrGradient1->setObjectName(QStringLiteral("VrGradient1"));
    VrGradient1->setGeometry(0, 0, 305, 193);
    VrGradient1->setColors(clAqua, clBlue);

    lblInitStatus = new QLabel(QStringLiteral("Initialisation en cours..."), this);
    lblInitStatus->setObjectName(QStringLiteral("lblInitStatus"));
    lblInitStatus->setTextFormat(Qt::PlainText);
    lblInitStatus->setGeometry(8, 152, 289, 14);
    lblInitStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInitStatus->setFont(layoutFont(kArial.toString(), 11, true));
    setColors(lblInitStatus, clYellow);
    lblInitStatus->hide();

    lblThanks = addLabel(this, "lblThanks", QStringLiteral("Remerciements"), {8, 144});
    setColors(lblThanks, clSilver);

    ProgramIcon = addImage(this, "ProgramIcon", {16, 16, 32, 32});

    Bevel2 = addTopRule(this, "Bevel2", {16, 56, 273, 9});

    const QPixmap bullet(QStringLiteral(":/about/bullet.png"));
    const auto addBulletLine = [&](const char *imageName, int top, const char *captionName,
                                   const QString &caption, QLabel *&image, QLabel *&label) {
        image = addImage(this, imageName, {16, top, 12, 12});
        image->setPixmap(bullet);
        label = addLabel(this, captionName, caption, {32, top});
        setColors(label, clMaroon);
    };
    addBulletLine("Image1", 72, "Version", QStringLiteral("Version :"), Image1, Version);
    addBulletLine("Image2", 88, "Copyright", QStringLiteral("Copyright :"), Image2, Copyright);
    addBulletLine("Image3", 104, "Comments", QStringLiteral("Commentaires :"), Image3, Comments);

    Bevel1 = addTopRule(this, "Bevel1", {8, 136, 289, 9});

    Label2 = new QLabel(QStringLiteral("Indicateur niveau pression acoustique"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(106, 40, 183, 14);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);

    RTFLabel1 = new RichLabel(this);
    RTFLabel1->setObjectName(QStringLiteral("RTFLabel1"));
    RTFLabel1->setGeometry(72, 8, 225, 33);
    RTFLabel1->setFont(layoutFont(kArial.toString(), 24, true));
    RTFLabel1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    RTFLabel1->setRuns({{QStringLiteral("Watts"), clRed},
                        {QStringLiteral("To"), std::nullopt},
                        {QStringLiteral("Decibels"), clRed}});

    lblVersion = addLabel(this, "lblVersion", QString(), {112, 72});
    lblCopyright = addLabel(this, "lblCopyright", QString(), {112, 88});
    lblComments = addLabel(this, "lblComments", QString(), {112, 104});
    for (QLabel *value : {lblVersion, lblCopyright, lblComments})
        setColors(value, clYellow);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(216, 160, 81, 25);
    btnOK->setDefault(true);
    btnOK->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    JvScrollText1 = new ScrollStrip(this);
    JvScrollText1->setObjectName(QStringLiteral("JvScrollText1"));
    JvScrollText1->setGeometry(8, 160, 200, 25);
    JvScrollText1->setFont(layoutFont(kMsSansSerif.toString(), 11));
    JvScrollText1->setColors(clBlue, clAqua);
    JvScrollText1->setInterval(100);
    JvScrollText1->setStep(1);

    ExeInfo1 = new VersionInfo(this);
    ExeInfo1->setObjectName(QStringLiteral("ExeInfo1"));
}

void TfmAbout::FormCreate()
{
    JvScrollText1->setActive(true);
    ProgramIcon->setPixmap(applicationIcon().pixmap(QSize(32, 32)));
    lblVersion->setText(ExeInfo1->value(u"FileVersion"));
    lblCopyright->setText(ExeInfo1->value(u"LegalCopyright"));
    lblComments->setText(ExeInfo1->value(u"Comments"));
    for (QLabel *value : {lblVersion, lblCopyright, lblComments})
        value->adjustSize();
}

QList<QWidget *> TfmAbout::readingOrder() const
{
    return {RTFLabel1, Label2, Bevel2, Version, Copyright, Comments, Bevel1, lblThanks, btnOK};
}

// Each caption is named with its value, so that a reader says them together ("Version : 1.0.0.3");
// the title's three runs are three words to a speech synthesiser.
void TfmAbout::describeForScreenReaders()
{
    installAccessibleFactory(aboutAccessibleFactory);
    RTFLabel1->setAccessibleName(QStringLiteral("Watts To Decibels"));
    const std::pair<QLabel *, QLabel *> lines[] = {
        {Version, lblVersion}, {Copyright, lblCopyright}, {Comments, lblComments}};
    for (const auto &[caption, value] : lines)
        caption->setAccessibleName((caption->text() + u' ' + value->text()).trimmed());
}

void TfmAbout::FormCloseQuery(bool &canClose)
{
    JvScrollText1->setActive(false);
    canClose = true;
}

void TfmAbout::done(int result)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        QDialog::done(result);
}

void TfmAbout::closeEvent(QCloseEvent *event)
{
    // A visible dialog turns the close into reject(), which reaches done().
    if (isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TfmAbout::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        m_awaitingFrame = true;
        centreOnScreen();
    }
    QDialog::showEvent(event);
}

bool TfmAbout::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // A window manager frames the box only after it is shown, and reports the frame with the move
    // that follows: the box then goes where its frame, title bar included, is centred.
    if (m_awaitingFrame && isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && frameGeometry() != geometry()) {
        m_awaitingFrame = false;
        centreOnScreen();
    }
    return handled;
}

// The frame, title bar included, goes to the centre of the owner's screen. Before a window manager
// has framed the box its frame is not known yet: the owner's frame, decorated by the same manager,
// stands in for it.
void TfmAbout::centreOnScreen()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QMargins frame(geometry().left() - frameGeometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    const bool framed = !frame.isNull();
    if (!framed && owner && owner->isVisible()) {
        frame = QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                         owner->geometry().top() - owner->frameGeometry().top(),
                         owner->frameGeometry().right() - owner->geometry().right(),
                         owner->frameGeometry().bottom() - owner->geometry().bottom());
    }
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(frame);
    const QPoint frameAt(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    // move() places the frame where it is known, the client area where it is not.
    const QPoint target = framed ? frameAt : frameAt + QPoint(frame.left(), frame.top());
    if (pos() != target)
        move(target);
}

} // namespace wtd
