// A small Windows program for the tests under Wine: it reads what Windows itself holds, as
// another Windows program would see it.
//   wintest formats              the clipboard's formats, one name a line
//   wintest get NAME             the data of a registered clipboard format (or "text": the
//                                Unicode text, as UTF-8), up to its terminating zero
//   wintest client-size PREFIX   the client area of the top-level window whose title starts so
//   wintest console-run EXE ARG... runs EXE in a new console of its own with no standard handles
//                                given, then prints what the console shows, and EXE's status
//   wintest hang-owner TEXT       owns the clipboard with text that it never renders; prints
//                                "ready" and hangs until killed
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string formatName(UINT format)
{
    switch (format) {
    case CF_TEXT:
        return "CF_TEXT";
    case CF_OEMTEXT:
        return "CF_OEMTEXT";
    case CF_UNICODETEXT:
        return "CF_UNICODETEXT";
    case CF_LOCALE:
        return "CF_LOCALE";
    default:
        break;
    }
    wchar_t name[256] = {};
    const int length = GetClipboardFormatNameW(format, name, 256);
    return length > 0 ? utf8(name, length) : "#" + std::to_string(format);
}

bool openClipboard()
{
    for (int i = 0; i < 500; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(10);
    }
    std::fprintf(stderr, "wintest: cannot open the clipboard\n");
    return false;
}

int formats()
{
    if (!openClipboard())
        return 1;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
        std::printf("%s\n", formatName(f).c_str());
    CloseClipboard();
    return 0;
}

int get(const char *name)
{
    if (!openClipboard())
        return 1;
    const bool text = std::strcmp(name, "text") == 0;
    UINT format = text ? CF_UNICODETEXT : 0;
    for (UINT f = EnumClipboardFormats(0); !format && f != 0; f = EnumClipboardFormats(f)) {
        if (formatName(f) == name)
            format = f;
    }
    const HANDLE handle = format ? GetClipboardData(format) : nullptr;
    const char *data = handle ? static_cast<const char *>(GlobalLock(handle)) : nullptr;
    if (!data) {
        CloseClipboard();
        std::fprintf(stderr, "wintest: no %s on the clipboard\n", name);
        return 1;
    }
    const SIZE_T size = GlobalSize(handle);
    std::string out;
    if (text) {
        const auto *wide = reinterpret_cast<const wchar_t *>(data);
        size_t length = 0;
        while (length < size / 2 && wide[length])
            ++length;
        out = utf8(wide, int(length));
    } else {
        out.assign(data, strnlen(data, size));
    }
    GlobalUnlock(handle);
    CloseClipboard();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

struct Search
{
    std::wstring prefix;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM param)
{
    auto *search = reinterpret_cast<Search *>(param);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (IsWindowVisible(window)
        && std::wcsncmp(title, search->prefix.c_str(), search->prefix.size()) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int clientSize(const char *prefix)
{
    Search search;
    for (const char *p = prefix; *p; ++p)
        search.prefix += wchar_t(static_cast<unsigned char>(*p));
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "wintest: no window titled %s...\n", prefix);
        return 1;
    }
    RECT r;
    GetClientRect(search.found, &r);
    std::printf("%ld %ld\n", r.right - r.left, r.bottom - r.top);
    return 0;
}

int consoleRun(int argc, char **argv)
{
    // Our own output goes where it went before the console is made.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "wintest: no console\n");
        return 1;
    }
    std::string command;
    for (int i = 0; i < argc; ++i)
        command += std::string(i ? " \"" : "\"") + argv[i] + "\"";
    // No standard handles at all, as Windows gives a GUI program started from cmd.exe (Wine would
    // otherwise hand it the console's).
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = nullptr;
    startup.hStdError = nullptr;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "wintest: cannot start %s\n", argv[0]);
        return 1;
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    const HANDLE screen =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    GetConsoleScreenBufferInfo(screen, &info);
    std::string shown;
    const SHORT width = info.dwSize.X;
    std::vector<wchar_t> line(static_cast<size_t>(width));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), DWORD(width), COORD {0, y}, &read);
        int length = int(read);
        while (length > 0 && line[size_t(length - 1)] == L' ')
            --length;
        shown += utf8(line.data(), length) + "\n";
    }
    while (shown.size() > 1 && shown[shown.size() - 1] == '\n' && shown[shown.size() - 2] == '\n')
        shown.pop_back();
    shown += "status " + std::to_string(status) + "\n";
    DWORD written = 0;
    WriteFile(out, shown.data(), DWORD(shown.size()), &written, nullptr);
    return 0;
}

int hangOwner(const char *)
{
    const HWND window = CreateWindowA("STATIC", "wintest owner", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, nullptr, nullptr);
    if (!window || !OpenClipboard(window)) {
        std::fprintf(stderr, "wintest: cannot own the clipboard\n");
        return 1;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr); // rendered on request: never
    CloseClipboard();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        Sleep(1000); // never reads its messages
}

} // namespace

int main(int argc, char **argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "formats")
        return formats();
    if (verb == "get" && argc == 3)
        return get(argv[2]);
    if (verb == "client-size" && argc == 3)
        return clientSize(argv[2]);
    if (verb == "console-run" && argc >= 3)
        return consoleRun(argc - 2, argv + 2);
    if (verb == "hang-owner" && argc == 3)
        return hangOwner(argv[2]);
    std::fprintf(stderr,
                 "usage: wintest formats | get NAME | client-size PREFIX | "
                 "console-run EXE ARG... | hang-owner TEXT\n");
    return 2;
}
