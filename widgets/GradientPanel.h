#pragma once

#include "core/Colors.h"

#include <QWidget>

namespace wtd {

// Color of row y of a vertical gradient `rows` high: per channel start + (end - start) * y / rows,
// the division truncating toward zero.
TColor verticalGradientRow(TColor start, TColor end, int y, int rows);

// Background panel filled with a vertical gradient in one-pixel rows, top color to bottom color.
class GradientPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GradientPanel(QWidget *parent = nullptr);

    void setColors(TColor begin, TColor end);
    TColor beginColor() const { return m_begin; }
    TColor endColor() const { return m_end; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_begin = clAqua;
    TColor m_end = clBlue;
};

} // namespace wtd
