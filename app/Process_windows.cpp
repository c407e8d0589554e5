#include "app/Process.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace wtd {

namespace {

// Whether a standard handle already leads somewhere: a file, a pipe or a console the process has.
bool leadsSomewhere(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE
        && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::FILE *output = stdout;
std::FILE *error = stderr;

// A stream of its own on the console the process is attached to, or null.
std::FILE *consoleStream()
{
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_BINARY);
    if (fd < 0) {
        CloseHandle(console);
        return nullptr;
    }
    return _fdopen(fd, "wb");
}

// The bytes written are those of Linux: the C library's text mode would add a CR before every LF,
// also inside the CSV's and the RTF's own CR LF line ends.
void writeBytesAsGiven(std::FILE *stream)
{
    if (_fileno(stream) >= 0)
        _setmode(_fileno(stream), _O_BINARY);
}

} // namespace

void prepareStandardStreams()
{
    const bool toOutput = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool toError = leadsSomewhere(STD_ERROR_HANDLE);
    // The console of the program that started this one; a process that has one already (Wine
    // gives its parent's to a GUI program) is refused with ERROR_ACCESS_DENIED and keeps it.
    if ((!toOutput || !toError)
        && (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)) {
        // Only the streams that lead nowhere go to the console; a redirection stays as it is.
        if (!toOutput) {
            if (std::FILE *stream = consoleStream())
                output = stream;
        }
        if (!toError) {
            if (std::FILE *stream = consoleStream())
                error = stream;
        }
        // The program's output is UTF-8, as on Linux; the console gets its own code page back
        // when the program ends.
        static const UINT previous = GetConsoleOutputCP();
        if (previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit([] { SetConsoleOutputCP(previous); });
    }
    writeBytesAsGiven(output);
    writeBytesAsGiven(error);
}

std::FILE *standardOutput()
{
    return output;
}

std::FILE *standardError()
{
    return error;
}

QStringList programArguments(int argc, char **argv)
{
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (!wide) {
        for (int i = 0; i < argc; ++i)
            arguments += QString::fromLocal8Bit(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i)
        arguments += QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

} // namespace wtd
