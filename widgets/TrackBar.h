#pragma once

#include "core/AnnouncementPacer.h"
#include "core/Colors.h"
#include "widgets/TrackBarRules.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace wtd {

// Vertical track bar holding a double Position: Minimum at the bottom, Maximum at the top, tick
// marks labelled by ValueFormat beside the track. Drags report positionChanging for every change
// and positionChanged on release; keys report positionChanging with the result before it is stored
// and positionChanged on the key's release; each notch of the mouse wheel moves one Step (up is
// up) and reports as a key pressed and released; clicks on the track and writes from code report
// positionChanged at once.
class TrackBar : public QWidget
{
    Q_OBJECT
public:
    explicit TrackBar(QWidget *parent = nullptr);

    double minimum() const { return m_range.minimum; }
    // Raising Minimum above Position moves Position up to it, without an event.
    void setMinimum(double value);
    double maximum() const { return m_range.maximum; }
    // Lowering Maximum below Position moves Position down to it, without an event.
    void setMaximum(double value);
    double position() const { return m_position; }
    // Ignored when equal, outside [minimum, maximum] or not finite; otherwise stored as given and
    // reported by positionChanged before returning. Announced to assistive technology unless
    // told not to: where the reader is about to speak the control anyway (it gets the focus, or
    // its window does), the announcement would have it said twice.
    enum class Announce { Yes, No };
    void setPosition(double value, Announce announce = Announce::Yes);
    double step() const { return m_range.step; }
    // Values <= 0 and non-finite values are ignored.
    void setStep(double value);
    double snapMargin() const { return m_snapMargin; }
    void setSnapMargin(double value);
    bool isSnapToTickMarks() const { return m_snapToTickMarks; }
    void setSnapToTickMarks(bool on);
    QString valueFormat() const { return m_valueFormat; }
    // printf-like, one number: "%g W", "%.0f m".
    void setValueFormat(const QString &format);
    int tickMarkSize() const { return m_tickMarkSize; }
    void setTickMarkSize(int size);
    TColor tickMarkColor() const { return m_tickMarkColor; }
    // Color of the tick marks and of their labels; the labels use the widget's font.
    void setTickMarkColor(TColor color);

    TColor backgroundColor() const { return m_backgroundColor; }
    // The panel behind track, ticks and labels; dark, so that bright tick colors stay legible.
    void setBackgroundColor(TColor color);

    // Geometry, in widget pixels: the y of Minimum and of Maximum, and the thumb as painted now.
    int trackBottom() const;
    int trackTop() const;
    QRect thumbRect() const;
    // The y at which `value` sits on the track.
    int yOfValue(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The position as a screen reader reads it: the number in the widget's locale, or the text of
    // the function set here (which may say what the position leads to). With a function set, the
    // accessible description is that text too, and every move is announced as a new description
    // in place of a value change, so that bridges which carry no value text still let the reader
    // hear it, in one utterance.
    QString valueText() const;
    void setAccessibleValueText(std::function<QString()> text);
    bool hasAccessibleValueText() const { return bool(m_accessibleValueText); }
    // How many decimals the position is shown with elsewhere (its value label), for a position:
    // a screen reader that reads the number alone reads it with as many (Orca takes them from the
    // value's smallest increment). Without a function set, the increment is the step.
    void setValueDecimals(std::function<int(double position)> decimals);
    double accessibleIncrement() const;
    // While a held button repeats its steps on this control (a spinner's), the moves are announced
    // paced (core/AnnouncementPacer.h); when it stops, the position it settled on is announced if
    // it was not yet.
    void setRepeating(bool repeating);

Q_SIGNALS:
    void positionChanging(double value);
    void positionChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout
    {
        int thumbLeft = 0;
        int trackLeft = 0;
        int tickLeft = 0;
        int labelLeft = 0;
        int top = 0;    // y of Maximum
        int bottom = 0; // y of Minimum
    };
    Layout layout() const;
    int labelWidth() const;
    QString tickLabel(int k) const;
    void endDrag();
    // Repaints where the thumb was (`before`) and where it is now.
    QRegion thumbMoveArea(const QRect &before) const;
    bool stepByKey(trackbar::Key key);
    void repaintThumb(const QRect &before);
    void settingsChanged();
    // Tells assistive technology that the stored position moved, now or paced.
    void announcePosition();
    void sayPosition();
    void sayKeptPosition();
    // The release of a held key (or the focus lost before it): its last move is said.
    void endKeyHold();

    trackbar::Range m_range;
    double m_position = 0;
    double m_snapMargin = 1;
    bool m_snapToTickMarks = false;
    QString m_valueFormat = QStringLiteral("%g");
    int m_tickMarkSize = 10;
    TColor m_tickMarkColor = clWhite;
    TColor m_backgroundColor = kDarkGrey;

    std::function<QString()> m_accessibleValueText;
    std::function<int(double)> m_valueDecimals;
    AnnouncementPacer m_pacer;
    QTimer m_pacerTimer; // to say a kept move when its interval has passed

    bool m_dragging = false;
    bool m_keyMoved = false; // a key stored a result not yet reported by positionChanged
    bool m_keyHeld = false;  // a key repeats its presses: its moves are announced paced
    int m_wheelDelta = 0;    // wheel turn not yet making a notch, in eighths of a degree
    mutable int m_labelWidth = -1;
};

} // namespace wtd
