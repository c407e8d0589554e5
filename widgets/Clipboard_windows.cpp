#include "widgets/Clipboard.h"

#include "widgets/RichLog.h"

#include <QMimeData>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace wtd {

namespace {

// The clipboard's owner: a message-only window of the window's thread, whose message loop answers
// for it. The data is written whole at once, so nothing is ever asked of it later.
HWND ownerWindow()
{
    static const HWND window = CreateWindowExW(0, L"STATIC", L"WattsToDecibels clipboard", 0, 0, 0,
                                               0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return window;
}

// A block of global memory holding `size` bytes and a terminating zero of `unit` bytes.
HGLOBAL globalCopy(const void *data, size_t size, size_t unit)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + unit);
    if (!block)
        return nullptr;
    void *p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

void put(UINT format, HGLOBAL block)
{
    if (block && !SetClipboardData(format, block))
        GlobalFree(block); // still ours when Windows did not take it
}

} // namespace

void putOnClipboard(QMimeData *data)
{
    const std::unique_ptr<QMimeData> owned(data);
    const HWND owner = ownerWindow();
    // Another program may hold the clipboard open for a moment.
    bool opened = false;
    for (int i = 0; owner && i < 20 && !(opened = OpenClipboard(owner)); ++i)
        Sleep(5);
    if (!opened)
        return;
    EmptyClipboard();
    if (owned->hasText()) {
        const std::wstring text = owned->text().toStdWString();
        put(CF_UNICODETEXT,
            globalCopy(text.data(), text.size() * sizeof(wchar_t), sizeof(wchar_t)));
    }
    const QString rtfName = QString::fromLatin1(RichLog::rtfMimeTypes().constFirst());
    if (owned->hasFormat(rtfName)) {
        const QByteArray rtf = owned->data(rtfName);
        put(RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(rtfName.utf16())),
            globalCopy(rtf.constData(), size_t(rtf.size()), 1));
    }
    CloseClipboard();
}

QByteArrayList RichLog::rtfMimeTypes()
{
    // The registered format word processors read.
    return {QByteArrayLiteral("Rich Text Format")};
}

} // namespace wtd
