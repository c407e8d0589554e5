#pragma once

class QLabel;
class QString;

namespace wtd {

// Sets a label's caption as the layout writes it: a carriage return is a line break on screen. The
// same text is not set again, so an unchanged caption costs no repaint.
void setCaption(QLabel *label, const QString &caption);

} // namespace wtd
