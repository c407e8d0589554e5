#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace wtd {

class TvrLineMeter;

// A read-only level bar to assistive technology holding the meter's level on the scale's range. Qt
// 6.4 has no level-bar role (its AT-SPI bridge never gives ATSPI_ROLE_LEVEL_BAR): a progress bar is
// the nearest. Named by its caption unless it has an accessible name of its own.
class LineMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit LineMeterAccessible(TvrLineMeter *meter);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

    // Makes every TvrLineMeter answer with this interface; safe to call more than once.
    static void installFactory();

private:
    TvrLineMeter *meter() const;
};

} // namespace wtd
