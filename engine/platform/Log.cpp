/*
 * Hands each log text to a list of sinks and decides which log the static helpers reach.
 * Log::Write builds one LogEntry and passes it to the sinks in the order they were added; each
 * sink filters, prints or stores it.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>


namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  // Relies on the order of the enumerators: a minimum of Warning drops only Info.
  if (entry.level < minimum_) return;
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.text.c_str());
}

void MemoryLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::Entries(size_t since) const {
  std::lock_guard lock(mutex_);
  // Keeps the start iterator in range: with 5 entries, `since` 3 gives the last two and 5 gives
  // none.
  if (since >= entries_.size()) return {};
  return {entries_.begin() + static_cast<std::ptrdiff_t>(since), entries_.end()};
}

size_t MemoryLogSink::Count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

Log::Log()
    : memory_(std::make_shared<MemoryLogSink>()),
      console_(std::make_shared<ConsoleLogSink>(LogLevel::Warning)) {
  sinks_.push_back(memory_);
  sinks_.push_back(console_);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  std::erase(sinks_, sink);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  // Held while the sinks run, so they all see entries in one order. A sink must not write to this
  // Log from its own Write: the mutex is not recursive.
  std::lock_guard lock(mutex_);
  for (auto& sink : sinks_) sink->Write(entry);
}

namespace {
// Not owned, so it must be reset before the installed log is destroyed.
Log* g_currentLog = nullptr;
}

Log& Log::Current() {
  if (g_currentLog) return *g_currentLog;
  static Log process;
  return process;
}

void Log::SetCurrent(Log* log) { g_currentLog = log; }

void Log::Exception(const std::exception& e) {
  Current().Write(LogLevel::Exception, e.what());
}

std::string Log::CurrentException(std::string_view type, std::string_view operation, std::string_view object) {
  std::string what;
  try {
    // Rethrows the exception being handled to reach its message; with none active this ends in
    // std::terminate.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "a value that is not an exception was thrown";
  }
  std::string text = what + " (in " + std::string(type) + "." + std::string(operation) + " on " + std::string(object) + ")";
  Current().Write(LogLevel::Exception, text);
  return text;
}

}  // namespace engine
