#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace wtd {

class GradientPanel;
class RichLabel;
class ScrollStrip;
class VersionInfo;
struct VersionResource;

// The modal about box: the program's icon, title, description and version strings, and OK.
class TfmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget *owner);
    // Shows the given version information in place of the program's own.
    TfmAbout(QWidget *owner, const VersionResource &versionInfo);

    // Every way of closing the box (OK, Enter, Escape, close()) ends here.
    void done(int result) override;

    // The controls a screen reader reads, in the order the eye reads them: the title, the
    // description, the version lines (each caption named with its value), the rules and OK. The
    // pictures, the backdrop, the value labels (read with their captions) and hidden controls are
    // left out.
    QList<QWidget *> readingOrder() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void FormCloseQuery(bool &canClose);
    void centreOnScreen();
    void describeForScreenReaders();

    // Set at each opening until a window manager's frame is known: the frame is then centred.
    bool m_awaitingFrame = false;

    GradientPanel *VrGradient1 = nullptr;
    QLabel *lblInitStatus = nullptr;
    QLabel *lblThanks = nullptr;
    QLabel *ProgramIcon = nullptr;
    QFrame *Bevel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Version = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Comments = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label2 = nullptr;
    RichLabel *RTFLabel1 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblComments = nullptr;
    QPushButton *btnOK = nullptr;
    ScrollStrip *JvScrollText1 = nullptr;
    VersionInfo *ExeInfo1 = nullptr;
};

} // namespace wtd
