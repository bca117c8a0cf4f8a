/*
 * Turns whole-second UTC times into fixed-width text and reads the file stamp back. civil splits a
 * time into its calendar date and its clock since midnight, and format pours those six fields into
 * a printf pattern, so each public formatter differs only in its pattern. ParseFileStamp checks
 * the stamp's shape, digits and ranges before rebuilding the time.
 */
#include "run/WallTime.h"

#include <cstdio>

namespace tindrel {
namespace {

using namespace std::chrono;

struct CivilTime {
    int year;
    unsigned month;
    unsigned day;
    long hours;
    long minutes;
    long seconds;
};

CivilTime civil(WallTime time) {
    // Flooring to days keeps times before the epoch on the right day, so the clock part always
    // lies between zero and one day.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    return {int(date.year()),
            unsigned(date.month()),
            unsigned(date.day()),
            static_cast<long>(clock.hours().count()),
            static_cast<long>(clock.minutes().count()),
            static_cast<long>(clock.seconds().count())};
}

std::string format(const char* pattern, WallTime time) {
    const CivilTime t = civil(time);
    char text[48];
    // For a four-digit year the longest pattern needs 23 characters, which the 48-byte buffer
    // holds.
    std::snprintf(text, sizeof text, pattern, t.year, t.month, t.day, t.hours, t.minutes,
                  t.seconds);
    return text;
}

// The decimal value of text's digits; nothing when one is not a digit.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Empty text would give 0; every call here passes two or four characters.
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

WallClock SystemWallClock() {
    return [] { return floor<seconds>(system_clock::now()); };
}

std::string FileStamp(WallTime time) {
    return format("%04d%02u%02u-%02ld%02ld%02ld", time);
}

std::optional<WallTime> ParseFileStamp(std::string_view stamp) {
    // yyyymmdd-hhmmss
    if (stamp.size() != 15 || stamp[8] != '-')
        return std::nullopt;
    const auto y = digits(stamp.substr(0, 4));
    const auto mo = digits(stamp.substr(4, 2));
    const auto d = digits(stamp.substr(6, 2));
    const auto h = digits(stamp.substr(9, 2));
    const auto mi = digits(stamp.substr(11, 2));
    const auto s = digits(stamp.substr(13, 2));
    // Minutes and seconds stop at 59, so a leap second is refused.
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                              day(static_cast<unsigned>(*d))};
    // ok() refuses month 0 or 13 and days past the month's end, such as day 30 of month 2.
    if (!date.ok())
        return std::nullopt;
    return WallTime(sys_days(date)) + hours(*h) + minutes(*mi) + seconds(*s);
}

std::string IsoTime(WallTime time) {
    return format("%04d-%02u-%02uT%02ld:%02ld:%02ldZ", time);
}

std::string DisplayTime(WallTime time) {
    return format("%04d-%02u-%02u %02ld:%02ld:%02ld UTC", time);
}

} // namespace tindrel
