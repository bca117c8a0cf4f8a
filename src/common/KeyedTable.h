#pragma once

#include <array>
#include <cstddef>

namespace tindrel {

// Tables keyed by an enum keep one row per enumerator in the enum's order, so a key indexes its
// row; each table checks that at compile time with this.
template <typename Row, std::size_t N, typename Key>
constexpr bool RowsInKeyOrder(const std::array<Row, N>& rows, Key Row::*key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    }
    return true;
}

// The same for an enum whose last enumerator Count is not a key: every key has its row.
template <typename Row, std::size_t N, typename Key>
constexpr bool HasRowForEveryKey(const std::array<Row, N>& rows, Key Row::*key) {
    return N == static_cast<std::size_t>(Key::Count) && RowsInKeyOrder(rows, key);
}

} // namespace tindrel
