/*
 * Gathers the localization table keys as constants, so that code names a key instead of repeating
 * its text.
 */
#pragma once
// The keys of the game's standard texts in the localization tables.
namespace Vantor::Casual::SDK {

struct LocalizationKeys {
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TAP_AND_HOLD = "tap_and_hold";
  static constexpr const char* TAP = "tap";
  // The value is what counts in a table lookup, and it may differ from the constant's name, as
  // "best" does here and "cleared" below.
  static constexpr const char* BEST_SCORE_FORMAT = "best";
  static constexpr const char* LEVEL_PASSED_FORMAT = "cleared";
  static constexpr const char* LEVEL_PERCENT_FORMAT = "percent_completed";
  static constexpr const char* REWARD_TEXT_FORMAT = "reward_text_format";
  static constexpr const char* GDPR_TITLE_FORMAT = "gdpr_title_text";
  static constexpr const char* GDPR_UPPER_TEXT_FORMAT = "gdpr_upper_text";
};

}  // namespace Vantor::Casual::SDK
