#include "app/WindowHints.h"

namespace wtd {

namespace {

enum : std::uint32_t {
    kHintsFunctions = 1u << 0,
    kHintsDecorations = 1u << 1,

    kFunctionMove = 1u << 2,
    kFunctionMinimise = 1u << 3,
    kFunctionClose = 1u << 5,

    kDecorationBorder = 1u << 1,
    kDecorationTitle = 1u << 3,
    kDecorationMenu = 1u << 4,
    kDecorationMinimise = 1u << 5,
};

} // namespace

std::array<std::uint32_t, 5> motifWmHints(TitleButtons buttons)
{
    switch (buttons) {
    case TitleButtons::MenuMinimiseClose:
        return {kHintsFunctions | kHintsDecorations,
                kFunctionMove | kFunctionMinimise | kFunctionClose,
                kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise, 0, 0};
    case TitleButtons::None:
        break;
    }
    return {kHintsFunctions | kHintsDecorations, kFunctionMove,
            kDecorationBorder | kDecorationTitle, 0, 0};
}

} // namespace wtd
