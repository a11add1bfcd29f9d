/*
 * Keeps a calendar date and time as one count of seconds from 1/1/0001 and converts it to and from
 * parts and text. FromParts is the gate for outside values: the system clock and both parsers go
 * through it, so a stored count stays between 0 and kMaxSeconds. The way back divides the count
 * into days and turns those into year, month and day. Now takes the clock set in the current
 * runtime first and the system clock otherwise.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts a leap day at the
  // very end of the counted year. For 1/1/1970 y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080, so the sum 584388 + 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // March is month 0
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative days, so doe stays within
  // 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// Initialised in this order because kMaxSeconds uses kEpochDays, which is -719162.
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);
const int64_t kMaxSeconds = (DaysFromCivil(9999, 12, 31) - kEpochDays) * 86400 + 86399;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

struct ClockState {
  std::function<DateTime()> source;
};

DateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A leap second can give tm_sec 60, which FromParts would refuse and so turn the present into
  // MinValue; it is counted as 59.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             std::min(local.tm_sec, 59))
      .value_or(DateTime::MinValue());
}

// A tiny cursor over the text being parsed.
struct Reader {
  std::string_view s;
  size_t i = 0;
  // Reads at most maxDigits digits, so a longer run leaves its rest for the next step, which then
  // fails. A failure leaves out untouched but may have moved i; the parsers give up at that point.
  bool Number(int& out, size_t minDigits, size_t maxDigits) {
    size_t start = i;
    while (i < s.size() && i - start < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i - start < minDigits) return false;
    std::from_chars(s.data() + start, s.data() + i, out);
    return true;
  }
  bool Char(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool Spaces() {
    size_t start = i;
    while (i < s.size() && s[i] == ' ') ++i;
    return i > start;
  }
  bool Done() const { return i == s.size(); }
};

std::optional<DateTime> ParseUs(std::string_view text) {
  Reader r{text};
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!r.Number(month, 1, 2) || !r.Char('/') || !r.Number(day, 1, 2) || !r.Char('/') || !r.Number(year, 4, 4) ||
      !r.Spaces() || !r.Number(hour, 1, 2) || !r.Char(':') || !r.Number(minute, 2, 2) || !r.Char(':') ||
      !r.Number(second, 2, 2))
    return std::nullopt;
  if (r.Done()) return DateTime::FromParts(year, month, day, hour, minute, second);
  if (!r.Spaces()) return std::nullopt;
  std::string_view rest = text.substr(r.i);
  bool pm;
  if (rest == "AM")
    pm = false;
  else if (rest == "PM")
    pm = true;
  else
    return std::nullopt;
  if (hour < 1 || hour > 12) return std::nullopt;
  // 12 is the hour 0 of its half: 12 AM gives 12 % 12 = 0, 12 PM gives 0 + 12 = 12 and 3 PM gives
  // 15.
  return DateTime::FromParts(year, month, day, hour % 12 + (pm ? 12 : 0), minute, second);
}

std::optional<DateTime> ParseIso(std::string_view text) {
  Reader r{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!r.Number(year, 4, 4) || !r.Char('-') || !r.Number(month, 2, 2) || !r.Char('-') || !r.Number(day, 2, 2))
    return std::nullopt;
  if (!r.Char('T') && !r.Spaces()) return std::nullopt;
  if (!r.Number(hour, 2, 2) || !r.Char(':') || !r.Number(minute, 2, 2) || !r.Char(':') || !r.Number(second, 2, 2) ||
      !r.Done())
    return std::nullopt;
  return DateTime::FromParts(year, month, day, hour, minute, second);
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
  return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  if (rt) {
    auto& state = rt->Statics<ClockState>();
    if (state.source) return state.source();
  }
  return SystemNow();
}

void DateTime::SetNowSource(std::function<DateTime()> source) {
  engine::Runtime::Current().Statics<ClockState>().source = std::move(source);
}

std::string DateTime::ToString() const {
  const int h = Hour();
  // The reverse of ParseUs: hours 0 and 12 both print as 12, and the suffix tells them apart.
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", Month(), Day(), Year(), h12, Minute(), Second(),
                     h < 12 ? "AM" : "PM");
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (auto us = ParseUs(text)) return us;
  return ParseIso(text);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
  // Clamped to the representable range rather than wrapping.
  if (seconds > kMaxSeconds - seconds_) return DateTime(kMaxSeconds);
  // seconds_ is never negative, so negating it cannot overflow, and the test comes before the sum.
  // MinValue plus -1 day gives MinValue.
  if (seconds < -seconds_) return DateTime(0);
  return DateTime(seconds_ + seconds);
}

int DateTime::Year() const { return CivilFromDays(seconds_ / 86400 + kEpochDays).year; }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(seconds_ / 86400 + kEpochDays).month); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(seconds_ / 86400 + kEpochDays).day); }

}  // namespace Vantor::Casual::SDK
