#pragma once

#include <QAccessibleWidget>

namespace wtd {

class TvrLineMeter;

// A meter to assistive technology: a read-only text that says what it measures and its reading
// ("Sound pressure level at 1 m: 102 dB SPL"). Not a progress bar, which Orca would read as a
// percentage of the scale, and announce on every change. Named by its caption unless it has an
// accessible name of its own.
class LineMeterAccessible : public QAccessibleWidget
{
public:
    explicit LineMeterAccessible(TvrLineMeter *meter);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // Makes every TvrLineMeter answer with this interface; safe to call more than once.
    static void installFactory();

private:
    TvrLineMeter *meter() const;
};

} // namespace wtd
