#include "app/Process.h"

namespace wtd {

void prepareStandardStreams() { }

std::FILE *standardOutput()
{
    return stdout;
}

std::FILE *standardError()
{
    return stderr;
}

QStringList programArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace wtd
