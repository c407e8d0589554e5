#pragma once

#include "core/Colors.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace wtd {

// Periodic tick that repeats a held spinner button. The widget runs on a QTimer by default; a test
// gives it one driven by a clock of its own.
class RepeatTimer
{
public:
    virtual ~RepeatTimer() = default;
    // Calls `tick` every `intervalMs` from now until stop() or the next start().
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// Up button over down button in one control. A button clicks once when released over it; held down
// it also clicks repeatedly, first after firstRepeatMs and then every repeatMs while the pointer
// stays over it. Releasing elsewhere, hiding, disabling or losing the pointer ends the press
// without a click.
// QAbstractButton's own auto-repeat does not carry these rules: it restarts the first delay when
// the pointer comes back, repeats on through hiding, deactivation and a lost grab, and runs on a
// private coarse timer that a test cannot drive.
class SpinnerPair : public QWidget
{
    Q_OBJECT
public:
    static constexpr int firstRepeatMs = 400;
    static constexpr int repeatMs = 100;

    enum class Button { None, Up, Down };

    explicit SpinnerPair(QWidget *parent = nullptr);
    ~SpinnerPair() override;

    TColor paletteLow() const { return m_paletteLow; }
    void setPaletteLow(TColor color);
    TColor paletteHigh() const { return m_paletteHigh; }
    void setPaletteHigh(TColor color);
    TColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(TColor color);

    // Replaces the repeat timer; ends a press in progress.
    void setRepeatTimer(std::unique_ptr<RepeatTimer> timer);

    Button pressedButton() const { return m_pressed; }
    // The button under a point of the widget: the upper half is Up, the lower half Down.
    Button buttonAt(QPoint point) const;

    QSize sizeHint() const override;

    // The rectangle of a button, in widget coordinates; empty for None.
    QRect buttonRect(Button b) const;
    // Clicks a button as a release over it does (assistive technology's press action).
    void clickButton(Button b);

    // What a screen reader calls each button ("Up" and "Down" unless set).
    QString buttonAccessibleName(Button b) const;
    void setButtonAccessibleNames(const QString &up, const QString &down);

Q_SIGNALS:
    void upClick();
    void downClick();
    // A held button begins to repeat (before its first repeated click), and stops: after the
    // click of its release, or when the press ends without one.
    void repeatStarted();
    void repeatEnded();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void click(Button b);
    void repeatTick();
    // Ends a press; returns whether its button was repeating.
    bool endPress();
    // Ends a press without a click (its repeat, if any, reported ended).
    void cancelPress();
    void setHover(Button b);

    TColor m_paletteLow = clGreen;
    TColor m_paletteHigh = clLime;
    TColor m_backgroundColor = clBlack;
    std::unique_ptr<RepeatTimer> m_timer;
    Button m_pressed = Button::None;
    Button m_hover = Button::None;
    bool m_firstRepeatDone = false;
    QString m_upName = QStringLiteral("Up");
    QString m_downName = QStringLiteral("Down");
};

} // namespace wtd
