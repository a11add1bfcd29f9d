#pragma once
// The platform log: four levels, any number of sinks. Each runtime owns one Log;
// the static helpers write to the current runtime's log, or to the console when
// no runtime exists (tools, early start-up).
#include <memory>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

/// Writes each entry as one line to stderr, with its level.
class ConsoleLogSink final : public LogSink {
 public:
  /// Entries below `minimum` are dropped (headless runs keep info quiet).
  explicit ConsoleLogSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
  void Write(const LogEntry& entry) override;
  void SetMinimum(LogLevel minimum) { minimum_ = minimum; }

 private:
  LogLevel minimum_;
};

/// Keeps every entry in memory; tests and the drive protocol read it.
class MemoryLogSink final : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  /// Entries from index `since` on (a copy: the sink may grow while the caller reads).
  std::vector<LogEntry> Entries(size_t since = 0) const;
  size_t Count() const;
  void Clear();
  /// True when some entry at `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  Log();
  void AddSink(std::shared_ptr<LogSink> sink);
  void RemoveSink(const std::shared_ptr<LogSink>& sink);
  void Write(LogLevel level, std::string_view text);
  /// The in-memory sink every log has.
  MemoryLogSink& Memory() { return *memory_; }
  ConsoleLogSink& Console() { return *console_; }

  // Static helpers: the current runtime's log, else the process console.
  static Log& Current();
  /// The runtime installs its log here for its lifetime; nullptr restores the console.
  static void SetCurrent(Log* log);
  static void Info(std::string_view text) { Current().Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Current().Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Current().Write(LogLevel::Error, text); }
  /// The exception record of a caught exception.
  static void Exception(const std::exception& e);
  static void Exception(std::string_view what) { Current().Write(LogLevel::Exception, what); }
  /// The one record of an exception that a step or an operation of game code
  /// threw: "<what> (in <Type>.<operation> on <object>)". Call it inside a catch
  /// block; it returns that text.
  static std::string CurrentException(std::string_view type, std::string_view operation, std::string_view object);

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
  std::shared_ptr<MemoryLogSink> memory_;
  std::shared_ptr<ConsoleLogSink> console_;
};

}  // namespace engine
