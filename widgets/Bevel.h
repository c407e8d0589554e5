#pragma once

#include <QWidget>

namespace wtd {

// Etched (lowered) rule along the top edge of its box: a shadow line over a highlight line, in the
// palette's dark and light colors. The rest of the box is left transparent.
class Bevel : public QWidget
{
    Q_OBJECT
public:
    explicit Bevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace wtd
