#include "meter/MeterAccessible.h"

#include "meter/vrLineMeter.h"

namespace wtd {

namespace {

QAccessibleInterface *lineMeterAccessibleFactory(const QString &, QObject *object)
{
    if (auto *meter = qobject_cast<TvrLineMeter *>(object))
        return new LineMeterAccessible(meter);
    return nullptr;
}

} // namespace

LineMeterAccessible::LineMeterAccessible(TvrLineMeter *meter)
    : QAccessibleWidget(meter, QAccessible::ProgressBar)
{
}

void LineMeterAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(lineMeterAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

TvrLineMeter *LineMeterAccessible::meter() const
{
    return static_cast<TvrLineMeter *>(widget());
}

void *LineMeterAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineMeterAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return meter()->valueText();
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty())
        s = meter()->caption();
    return s;
}

QAccessible::State LineMeterAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

QVariant LineMeterAccessible::currentValue() const
{
    return meter()->level();
}

QVariant LineMeterAccessible::maximumValue() const
{
    return meter()->Scale()->max();
}

QVariant LineMeterAccessible::minimumValue() const
{
    return meter()->Scale()->min();
}

} // namespace wtd
