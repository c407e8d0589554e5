#pragma once

#include "core/Colors.h"

#include <optional>

class QWidget;

namespace wtd {

// The one palette helper: a widget's text colour (window text, text and button text) and, when
// given, a background of that colour that the widget fills itself.
void setColors(QWidget *w, TColor text, std::optional<TColor> background = std::nullopt);

} // namespace wtd
