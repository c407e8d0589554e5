#include "meter/MeterAccessible.h"

#include "core/AccessibleFactory.h"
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
    : QAccessibleWidget(meter, QAccessible::StaticText)
{
}

void LineMeterAccessible::installFactory()
{
    installAccessibleFactory(lineMeterAccessibleFactory);
}

TvrLineMeter *LineMeterAccessible::meter() const
{
    return static_cast<TvrLineMeter *>(widget());
}

QString LineMeterAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return meter()->accessibleLevelText();
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name) {
        if (s.isEmpty())
            s = meter()->caption();
        s += QStringLiteral(": ") + meter()->accessibleLevelText();
    }
    return s;
}

QAccessible::State LineMeterAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

} // namespace wtd
