#pragma once

#include <QAccessible>

namespace wtd {

// The one way our widgets hand Qt a factory of accessible interfaces: from their constructors, and
// only the first time, since Qt searches its list of factories on every install.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

} // namespace wtd
