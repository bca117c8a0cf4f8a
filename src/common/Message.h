#pragma once

#include "common/Icon.h"
#include "common/KeyedTable.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tindrel {

// What the user is shown: the text, the caption of its box (empty: the application's name) and
// the icon beside it.
struct Message {
    std::string text{};
    std::string caption{};
    Icon icon = Icon::None;

    bool operator==(const Message&) const = default;
};

// One row of a domain's message table. The text may hold %s, %d and %x; the arguments given when
// the message is built fill them in order.
template <typename Id> struct MessageRow {
    Id id;
    std::string_view text;
    std::string_view caption;
    Icon icon;
};

// Each domain keeps its messages in one table: an enum class of message ids ending with Count,
// and a constexpr array with one row per id in the enum's order.
template <typename Id, std::size_t N> using MessageTable = std::array<MessageRow<Id>, N>;

// True when the table has exactly one row per id, in the enum's order, so an id indexes its row.
template <typename Id, std::size_t N>
constexpr bool HasEveryRowInOrder(const MessageTable<Id, N>& table) {
    return HasRowForEveryKey(table, &MessageRow<Id>::id);
}

// One value put into a message: a text, or a number shown in decimal (%d) or hexadecimal (%x).
class MessageArg {
public:
    MessageArg(std::string_view text) : text_(text) {}
    MessageArg(const std::string& text) : text_(text) {}
    MessageArg(const char* text) : text_(text) {}
    template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) MessageArg(Number number)
        : number_(static_cast<std::int64_t>(number)), isNumber_(true) {}

    // The value as the placeholder letter ('s', 'd' or 'x') shows it.
    std::string render(char placeholder) const;

private:
    std::string text_;
    std::int64_t number_ = 0;
    bool isNumber_ = false;
};

// The row's message with its placeholders filled in order; a placeholder without an argument
// stays as it is written.
Message FormatMessage(std::string_view text, std::string_view caption, Icon icon,
                      std::initializer_list<MessageArg> args);

// The message of an id. Each domain's header declares `MessageRows(Id)` giving its table, found
// here by argument-dependent lookup.
template <typename Id> Message MessageOf(Id id, std::initializer_list<MessageArg> args = {}) {
    const auto& row = MessageRows(id)[static_cast<std::size_t>(id)];
    return FormatMessage(row.text, row.caption, row.icon, args);
}

} // namespace tindrel
