#include "app/CommandLine.h"

#include "app/Process.h"
#include "app/frmMain.h"
#include "core/Printing.h"
#include "version.h"
#include "widgets/TrackBar.h"

#include <QCoreApplication>
#include <QRadioButton>

#include <cstdio>

namespace wtd {

void applyStartOptions(TForm1 &form, const StartOptions &options)
{
    if (options.powerRange != powerRanges().front().range)
        form.rangeButton(options.powerRange)->setChecked(true);
    // A value equal to the current one leaves the window alone, as OK in its dialog would.
    for (const InputColumn &c : inputColumns())
        form.slider(c.input)->setPosition(options.values[std::size_t(c.input)]);
}

namespace {

bool writeAll(std::FILE *stream, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
}

} // namespace

int runWithoutWindow(int &argc, char **argv, const CommandLine &commandLine)
{
    // No window system: the help, the version and the figures need none.
    QCoreApplication app(argc, argv);
    const QString program = QStringLiteral("WattsToDecibels");
    QCoreApplication::setApplicationName(program);
    QCoreApplication::setApplicationVersion(QStringLiteral(WTD_VERSION_STRING));

    QByteArray out;
    switch (commandLine.action) {
    case CommandLine::Action::Error:
        writeAll(standardError(), commandLine.error.toLocal8Bit() + '\n');
        return 2;
    case CommandLine::Action::Help:
        out = commandLineHelp().toUtf8();
        break;
    case CommandLine::Action::Version:
        out = commandLineVersion().toUtf8();
        break;
    case CommandLine::Action::Print: {
        if (!commandLine.options.print)
            return 2;
        // Written as the rows are computed: a table of millions of rows is never held.
        const bool written =
            printQuestion(commandLine.options.question, *commandLine.options.print,
                          [](const char *data, std::size_t size) {
                              return std::fwrite(data, 1, size, standardOutput()) == size;
                          });
        if (!written || std::fflush(standardOutput()) != 0) {
            writeAll(standardError(),
                     (program + QStringLiteral(": cannot write to standard output\n")).toUtf8());
            return 1;
        }
        return 0;
    }
    case CommandLine::Action::OpenWindow:
        return 2;
    }
    if (!writeAll(standardOutput(), out)) {
        writeAll(standardError(),
                 (program + QStringLiteral(": cannot write to standard output\n")).toUtf8());
        return 1;
    }
    return 0;
}

} // namespace wtd
