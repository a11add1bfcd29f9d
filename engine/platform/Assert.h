#pragma once
// PALVO_ASSERT: a programmer error (a broken invariant of the code, never bad
// data or a failing disk; those get messages). Every failed assertion goes to
// one handler, which by default writes it to stderr and aborts; tests install
// one that throws so the failure can be checked.
#include <string_view>

namespace engine {

struct AssertFailure {
  std::string_view condition;
  std::string_view message;
  const char* file;
  int line;
};
using AssertHandler = void (*)(const AssertFailure&);

/// Installs the handler for failed assertions; returns the previous one. nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
/// Hands the failure to the handler, and aborts if the handler returns.
[[noreturn]] void AssertFailed(const AssertFailure& failure);

}  // namespace engine

#define PALVO_ASSERT(condition, message) \
  ((condition) ? void(0) : ::engine::AssertFailed({#condition, (message), __FILE__, __LINE__}))
