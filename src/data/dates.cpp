/*
 * Reads and writes the date and time texts of the data files and screens. parseDate first tries a
 * fixed-offset read of the 17-byte stored form and falls back to a general scanner built on
 * takeNumber and takeText; both paths end in makeDate, which rejects dates that are not on the
 * calendar. The formatters print with snprintf, while writeStoredDate produces the same stored
 * bytes by hand. Day arithmetic goes through std::chrono::sys_days.
 */
#include "data/dates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mitoran {
namespace {

constexpr std::string_view kYear = "年";
constexpr std::string_view kMonth = "月";
constexpr std::string_view kDay = "日";
constexpr std::string_view kHour = "時";
constexpr std::string_view kMinute = "分";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int digit(char c) { return c - '0'; }

// Reads 1..maxDigits digits at the front of `s`.
bool takeNumber(std::string_view& s, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    while (n < maxDigits && n < static_cast<int>(s.size()) && isDigit(s[n])) {
        value = value * 10 + digit(s[n]);
        ++n;
    }
    if (n == 0) return false;
    s.remove_prefix(n);
    return true;
}

bool takeText(std::string_view& s, std::string_view what) {
    // substr clamps to the remaining size, so a text shorter than `what` simply fails to match.
    if (s.substr(0, what.size()) != what) return false;
    s.remove_prefix(what.size());
    return true;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<Date> makeDate(int y, int m, int d) {
    static constexpr unsigned char kDaysInMonth[] = {31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table, so the index stays within 0..11.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // February 2024 gets 29 days; 1900, divisible by 100 but not by 400, gets 28.
    const int last = kDaysInMonth[m - 1] + (m == 2 && isLeapYear(y) ? 1 : 0);
    if (d > last) return std::nullopt;
    return Date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                std::chrono::day{static_cast<unsigned>(d)}};
}

// The stored form "2024年03月07日" is by far the most common text: read it at fixed offsets.
std::optional<Date> parseStoredExactly(std::string_view t) {
    // Only called when `t` is exactly 17 bytes: four digits, a 3-byte year mark at 4, two digits
    // at 7, the month mark at 9, two digits at 12 and the day mark at 14.
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    // The subtraction is unsigned, so a byte below '0' wraps to a large value and one comparison
    // with 9 tests for a digit.
    auto d = [p](int i) { return static_cast<unsigned>(p[i]) - '0'; };
    const bool digits = (d(0) <= 9) & (d(1) <= 9) & (d(2) <= 9) & (d(3) <= 9) & (d(7) <= 9) &
                        (d(8) <= 9) & (d(12) <= 9) & (d(13) <= 9);
    if (!digits) return std::nullopt;
    if (std::memcmp(p + 4, kYear.data(), 3) != 0 || std::memcmp(p + 9, kMonth.data(), 3) != 0 ||
        std::memcmp(p + 14, kDay.data(), 3) != 0)
        return std::nullopt;
    // Digits alone do not make a date: "2024年02月30日" or a year of 0000 still fails in makeDate.
    return makeDate(static_cast<int>(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3)),
                    static_cast<int>(d(7) * 10 + d(8)), static_cast<int>(d(12) * 10 + d(13)));
}

}  // namespace

namespace {

// Every other spelling: leading zeros left out, or the slash form.
[[gnu::noinline]] std::optional<Date> parseDateGenerally(std::string_view text) {
    std::string_view s = text;
    int y = 0, m = 0, d = 0;
    if (!takeNumber(s, 4, y)) return std::nullopt;
    // Example: "2024年3月7日" gives 2024, 3 and 7 with the leading zeros left out.
    if (takeText(s, kYear)) {
        if (!takeNumber(s, 2, m) || !takeText(s, kMonth)) return std::nullopt;
        if (!takeNumber(s, 2, d) || !takeText(s, kDay)) return std::nullopt;
    } else if (takeText(s, "/")) {
        if (!takeNumber(s, 2, m) || !takeText(s, "/")) return std::nullopt;
        if (!takeNumber(s, 2, d)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Anything after the day, such as a time, makes the whole text fail.
    if (!s.empty()) return std::nullopt;
    return makeDate(y, m, d);
}

}  // namespace

std::optional<Date> parseDate(std::string_view text) {
    // A 17-byte text that fails the fast read still goes through the general scanner before being
    // refused.
    if (text.size() == 17) {
        if (auto d = parseStoredExactly(text)) return d;
    }
    return parseDateGenerally(text);
}

std::string formatStoredDate(Date d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d年%02u月%02u日", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

std::string formatShortDate(Date d) {
    int y = static_cast<int>(d.year()) % 100;
    // `%` keeps the sign, so a negative year such as -5 gives -5 here and is moved to 95.
    if (y < 0) y += 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d年%02u月%02u日", y, static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

std::string formatSlashDate(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02u/%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

bool writeStoredDate(char* out, Date d) {
    const int y = static_cast<int>(d.year());
    // Writes exactly kStoredDateLength bytes and no terminating NUL, so `out` must have room for
    // 17 bytes.
    if (y < 0 || y > 9999 || !d.ok()) return false;
    const unsigned m = static_cast<unsigned>(d.month());
    const unsigned dd = static_cast<unsigned>(d.day());
    char* p = out;
    *p++ = static_cast<char>('0' + y / 1000);
    *p++ = static_cast<char>('0' + y / 100 % 10);
    *p++ = static_cast<char>('0' + y / 10 % 10);
    *p++ = static_cast<char>('0' + y % 10);
    p = std::copy(kYear.begin(), kYear.end(), p);
    *p++ = static_cast<char>('0' + m / 10);
    *p++ = static_cast<char>('0' + m % 10);
    p = std::copy(kMonth.begin(), kMonth.end(), p);
    *p++ = static_cast<char>('0' + dd / 10);
    *p++ = static_cast<char>('0' + dd % 10);
    std::copy(kDay.begin(), kDay.end(), p);
    return true;
}

std::string formatStoredTime(int hour, int minute, int second) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d時%02d分%02d秒", hour, minute, second);
    return buf;
}

std::optional<std::string> formatHourMinute(std::string_view storedTime) {
    std::string_view s = storedTime;
    int h = 0, m = 0;
    if (!takeNumber(s, 2, h) || !takeText(s, kHour)) return std::nullopt;
    if (!takeNumber(s, 2, m) || !takeText(s, kMinute)) return std::nullopt;
    // Only hours and minutes are read, so "07時05分09秒" becomes "07時05分" and the seconds are never
    // checked.
    if (h > 23 || m > 59) return std::nullopt;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d時%02d分", h, m);
    return std::string(buf);
}

long daysBetween(Date from, Date to) {
    // Counts calendar days, so 2024-02-28 to 2024-03-01 gives 2 because of the leap day.
    return static_cast<long>((std::chrono::sys_days{to} - std::chrono::sys_days{from}).count());
}

Date addDays(Date d, long days) { return Date{std::chrono::sys_days{d} + std::chrono::days{days}}; }

}  // namespace mitoran
