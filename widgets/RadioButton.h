#pragma once

#include <QRadioButton>

namespace wtd {

// A radio button whose indicator stands out in any palette, whatever lies behind the button: the
// ring is painted in the caption's color (WindowText), the inside in the Base color, and the
// checked dot black or white, whichever contrasts more with the inside. The caption and the focus
// frame are the style's; the caption's text runs left to right in either layout direction.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace wtd
