#pragma once

#include <QRadioButton>

namespace wtd {

// A radio button whose checked dot stands out from the indicator's background in any palette: the
// dot takes black on a light background and white on a dark one (the style draws it from the Text
// role), while the caption keeps its own color (WindowText).
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(const QString &text, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateDotColor();
};

} // namespace wtd
