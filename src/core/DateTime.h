#pragma once
// A local wall-clock date and time, to the second, as the daily reward keeps it.
// Arithmetic is plain calendar arithmetic on the local clock (a day is 86400 s),
// which is what "a day after the last claim" means to the player.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor::Casual::SDK {

class DateTime {
 public:
  /// 1/1/0001 12:00:00 AM, the smallest value; what a fresh install's last claim reads as.
  DateTime() = default;
  static DateTime MinValue() { return DateTime(); }
  /// Proleptic Gregorian calendar; years 1 to 9999. Out-of-range parts give nothing.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  /// The local date and time now: the run's clock source when one is set, else the system's.
  static DateTime Now();
  /// Replaces the run's clock (tests move time with it); an empty function restores the system clock.
  static void SetNowSource(std::function<DateTime()> source);

  /// "M/d/yyyy h:mm:ss AM" — the general date-time form of the game's culture.
  std::string ToString() const;
  /// Reads ToString's form; also the 24-hour form without AM/PM and "yyyy-MM-dd HH:mm:ss".
  /// Leading and trailing spaces are allowed; anything else gives nothing.
  static std::optional<DateTime> Parse(std::string_view text);

  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddDays(int days) const { return AddSeconds(int64_t{days} * 86400); }
  /// Seconds since 1/1/0001 00:00:00.
  int64_t Seconds() const { return seconds_; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(seconds_ % 86400 / 3600); }
  int Minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
  int Second() const { return static_cast<int>(seconds_ % 60); }

  auto operator<=>(const DateTime&) const = default;

 private:
  explicit DateTime(int64_t seconds) : seconds_(seconds) {}
  int64_t seconds_ = 0;
};

}  // namespace Vantor::Casual::SDK
