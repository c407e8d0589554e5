// The value dialogs' number reading: any text in, an accepted finite value or a refusal out.
#include "core/NumberParse.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::German),
                                      QLocale(QLocale::Arabic, QLocale::Egypt)};
    if (size == 0)
        return 0;
    const QLocale &locale = locales[data[0] % 4];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString swapped = wtd::swapFirstOtherSeparator(text, locale);
    if (swapped.size() != text.size())
        std::abort();
    for (const QString &t : {text, swapped}) {
        if (const auto v = wtd::parseLocaleNumber(t, locale); v && !std::isfinite(*v))
            std::abort();
    }
    return 0;
}
