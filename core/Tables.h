#pragma once

#include <cstddef>

namespace wtd {

// Whether a table indexed by an enum holds one row per value, in the enum's order: a missing row
// would be zero-filled, a swapped one read as another. For a static_assert beside the table.
template<typename Table, typename Key>
constexpr bool rowsInOrder(const Table &table, Key Table::value_type::*key)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].*key != Key(i))
            return false;
    }
    return true;
}

} // namespace wtd
