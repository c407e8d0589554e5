#pragma once

namespace wtd {

// Makes every RichLog answer assistive technology with the log's own text interface; safe to call
// more than once.
void installRichLogAccessibility();

} // namespace wtd
