#include "widgets/SelectionPaste.h"

#include "core/PasteContent.h"

#include <QGuiApplication>
#include <QHash>
#include <QTimer>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <mutex>
#include <thread>

namespace wtd {

namespace {

// The most formats a clipboard is read for: programs offer a few dozen.
constexpr int kMaxFormats = 256;
constexpr wchar_t kRtfFormat[] = L"Rich Text Format";

// The data of one clipboard format up to its terminating zero (of `unit` bytes), refused when no
// zero comes within `limit` bytes. Windows may round a block's size up, so the zero, not the
// size, ends the data.
RichLog::Fetched readFormat(UINT format, qsizetype limit, qsizetype unit)
{
    RichLog::Fetched got;
    // An owner that renders on request is asked here, and may never answer.
    const HANDLE handle = GetClipboardData(format);
    if (!handle)
        return got;
    const SIZE_T size = GlobalSize(handle);
    const auto *data = static_cast<const char *>(GlobalLock(handle));
    if (!data)
        return got;
    const qsizetype scanned = qsizetype(std::min<SIZE_T>(size, SIZE_T(limit) + SIZE_T(unit)));
    qsizetype length = -1;
    for (qsizetype i = 0; i + unit <= scanned; i += unit) {
        if (std::memcmp(data + i, "\0\0", size_t(unit)) == 0) {
            length = i;
            break;
        }
    }
    if (length < 0 && qsizetype(size) <= limit)
        length = qsizetype(size) / unit * unit; // data without a terminating zero
    if (length < 0 || length > limit) {
        got.status = RichLog::Fetched::TooLarge;
    } else {
        got.status = RichLog::Fetched::Received;
        if (unit == 2) {
            QString text(length / 2, Qt::Uninitialized);
            std::memcpy(text.data(), data, size_t(length));
            got.text = std::move(text);
        } else {
            got.bytes = QByteArray(data, length);
        }
    }
    GlobalUnlock(handle);
    return got;
}

// One paste read on the calling thread: the clipboard opened (another program may hold it open
// for a moment), the formats on offer listed, the forms the paste rules pick read.
RichLog::Pasted readClipboard(RichLog::ClipFormats accepted, const QElapsedTimer &started)
{
    while (!OpenClipboard(nullptr)) {
        if (started.elapsed() >= SelectionPaste::kDeadlineMs)
            return {};
        Sleep(10);
    }
    QHash<QString, UINT> offered; // Qt's names, as the paste rules know them
    UINT format = 0;
    for (int i = 0; i < kMaxFormats && (format = EnumClipboardFormats(format)) != 0; ++i) {
        if (format == CF_UNICODETEXT) {
            offered.insert(QStringLiteral("text/plain"), format);
        } else if (format >= 0xC000) {
            wchar_t name[64] = {};
            const int length = GetClipboardFormatNameW(format, name, int(std::size(name)));
            if (length > 0 && std::wcscmp(name, kRtfFormat) == 0)
                offered.insert(QString::fromWCharArray(kRtfFormat), format);
        }
    }
    const auto fetch = [&](RichLog::PasteForm form) {
        switch (form) {
        case RichLog::PasteForm::Rtf:
            return readFormat(offered.value(QString::fromWCharArray(kRtfFormat)), kMaxPasteRtfBytes,
                              1);
        case RichLog::PasteForm::Text:
            return readFormat(CF_UNICODETEXT, 2 * kMaxPasteCharacters, 2);
        case RichLog::PasteForm::Html:
            break; // never offered: Windows' HTML comes with a header of its own
        }
        return RichLog::Fetched {};
    };
    RichLog::Pasted pasted = RichLog::readPaste(offered.keys(), accepted, fetch,
                                                [&started] { return started.elapsed(); });
    CloseClipboard();
    return pasted;
}

} // namespace

// A read's thread may outlive the reader (an owner that never renders): it reaches the reader
// through this, which the reader lets go of when it gives the read up.
struct SelectionPasteShared
{
    std::mutex mutex;
    SelectionPaste *reader = nullptr;
};

struct SelectionPaste::Reading
{
    std::shared_ptr<SelectionPasteShared> current; // the read on its way, if any
    QTimer deadline;

    void abandon()
    {
        if (!current)
            return;
        const std::lock_guard<std::mutex> lock(current->mutex);
        current->reader = nullptr;
        current.reset();
    }
};

bool SelectionPaste::isAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

bool SelectionPaste::readsForeign(QClipboard::Mode mode)
{
    return isAvailable() && mode == QClipboard::Clipboard
        && !QGuiApplication::clipboard()->ownsClipboard();
}

bool SelectionPaste::hasOwner(QClipboard::Mode mode)
{
    // Counted by Windows without asking the owner.
    return mode == QClipboard::Clipboard && CountClipboardFormats() > 0;
}

SelectionPaste::SelectionPaste(QObject *parent)
    : QObject(parent)
    , m_reading(std::make_unique<Reading>())
{
    qRegisterMetaType<RichLog::Pasted>();
    m_reading->deadline.setSingleShot(true);
    connect(&m_reading->deadline, &QTimer::timeout, this, [this] {
        m_reading->abandon();
        m_waiting = false;
        Q_EMIT arrived({});
    });
}

SelectionPaste::~SelectionPaste()
{
    m_reading->abandon();
}

bool SelectionPaste::start(QClipboard::Mode mode, RichLog::ClipFormats accepted)
{
    if (m_waiting || mode != QClipboard::Clipboard)
        return false;
    m_waiting = true;
    auto shared = std::make_shared<SelectionPasteShared>();
    shared->reader = this;
    m_reading->current = shared;
    QElapsedTimer started;
    started.start();
    m_reading->deadline.start(int(kDeadlineMs));
    std::thread([shared, accepted, started] {
        RichLog::Pasted pasted = readClipboard(accepted, started);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        SelectionPaste *reader = shared->reader;
        if (!reader)
            return;
        QMetaObject::invokeMethod(
            reader,
            [reader, shared, pasted = std::move(pasted)] {
                if (reader->m_reading->current != shared)
                    return; // given up meanwhile
                reader->m_reading->deadline.stop();
                reader->m_reading->current.reset();
                reader->m_waiting = false;
                Q_EMIT reader->arrived(pasted);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

} // namespace wtd
