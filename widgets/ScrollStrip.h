#pragma once

#include "core/Colors.h"

#include <QBasicTimer>
#include <QStringList>
#include <QWidget>

namespace wtd {

// Offset after one step of a text block `textHeight` high rising through a view `viewHeight` high:
// the block starts just below the view and starts again once it has left through the top.
int nextScrollOffset(int offset, int step, int viewHeight, int textHeight);

// Strip of text lines rising from the bottom, `step` pixels every `interval` ms while active.
class ScrollStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollStrip(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    QStringList lines() const { return m_lines; }

    void setActive(bool active);
    bool isActive() const { return m_active; }

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setStep(int pixels) { m_step = pixels; }
    int step() const { return m_step; }
    int offset() const { return m_offset; }

    void setColors(TColor background, TColor text);

    // Moves the text one step, as the timer does.
    void advance();

Q_SIGNALS:
    void activeChanged(bool active);

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int textHeight() const;

    QStringList m_lines;
    QBasicTimer m_timer;
    bool m_active = false;
    int m_interval = 100;
    int m_step = 1;
    int m_offset = 0;
    TColor m_background = clBlue;
    TColor m_text = clAqua;
};

} // namespace wtd
