/*
 * Keeps one failure handler in an atomic pointer, where null stands for the default, and aborts if
 * that handler returns, so a handler that wants control back has to throw.
 */
#include "engine/platform/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
void DefaultHandler(const AssertFailure& f) {
  // The views need not end in a zero byte, so each is printed with its length as the precision.
  std::fprintf(stderr, "%s:%d: assertion failed: %.*s: %.*s\n", f.file, f.line, static_cast<int>(f.condition.size()),
               f.condition.data(), static_cast<int>(f.message.size()), f.message.data());
  std::fflush(stderr);
}
std::atomic<AssertHandler> g_handler{nullptr};
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) { return g_handler.exchange(handler); }

void AssertFailed(const AssertFailure& failure) {
  AssertHandler h = g_handler.load();
  (h ? h : DefaultHandler)(failure);
  std::abort();
}

}  // namespace engine
