#include "app/LogClipboard.h"

#include "widgets/RichLog.h"

#include <memory>

namespace wtd {

void copyLogRtf(RichLog &log)
{
    log.selectAll();
    log.setClipboardFormats(RichLog::ClipFormat::Rtf);
    log.copySelectionAsRtf();
    log.removeSelection();
}

void copyLogPlain(RichLog &log, QWidget *owner)
{
    // The unique_ptr frees the editor also when a step throws.
    auto editor = std::make_unique<RichLog>(owner);
    editor->setVisible(false);
    editor->appendRun(log.plainText());
    editor->selectAll();
    editor->copySelectionAsTextAndRtf();
    editor->removeSelection();
}

} // namespace wtd
