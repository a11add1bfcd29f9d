/*
 * Records level starts and finishes in an AnalyticsDatabase that is created on first use.
 * OnGameStarted and OnGameFinished fetch it through Database(), stamp an event and add it, or do
 * nothing when the database could not be created. Flush reads the stored pointer directly, so
 * flushing never creates a database.
 */
#include "services/Quilla.h"

#include <chrono>
#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/object/Runtime.h"
#include "services/AnalyticsDatabase.h"

namespace Vantor::AppSDK::Services {

namespace {

// The system clock can be adjusted while the game runs, so the difference of two readings is not a
// dependable duration.
double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct QuillaState {
  std::unique_ptr<AnalyticsDatabase> db;
  bool failed = false;  // the kit could not start; said once
};

// The kit starts itself on its first call of the run.
AnalyticsDatabase* Database() {
  engine::Runtime& rt = engine::Runtime::Current();
  QuillaState& s = rt.Statics<QuillaState>();
  // After a failed start the flag blocks further attempts: the error is logged once, and later
  // calls in this runtime get nullptr.
  if (!s.db && !s.failed) {
    try {
      s.db = std::make_unique<AnalyticsDatabase>(rt.DataDir() / Quilla::DATABASE_FILE, WallClockSeconds(),
                                                 rt.GetLog());
    } catch (const std::exception& e) {
      s.failed = true;
      engine::Log::Error(std::string("Quilla: the play record could not start (") + e.what() +
                         "); level starts and ends of this run are not recorded");
    }
  }
  return s.db.get();
}

nlohmann::json ToJson(const Core::ObjectValue& v) {
  // An empty value becomes JSON null; the other alternatives convert from their own type.
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) return nullptr;
        else return x;
      },
      v);
}

// Fills the fields that both kinds of event share; the finish adds its result afterwards.
AnalyticsDatabase::LevelEvent Stamped(AnalyticsDatabase::EventKind kind, const std::string& level) {
  AnalyticsDatabase::LevelEvent e;
  e.kind = kind;
  e.level = level;
  e.wallTime = WallClockSeconds();
  e.playTime = engine::Runtime::Current().GetTime().unscaledTime_;
  return e;
}

}  // namespace

void Quilla::OnGameStarted(const std::string& levelNumber) {
  if (AnalyticsDatabase* db = Database()) db->Add(Stamped(AnalyticsDatabase::EventKind::Start, levelNumber));
}

void Quilla::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                            const Core::ObjectMap* eventProperties) {
  AnalyticsDatabase* db = Database();
  if (!db) return;
  AnalyticsDatabase::LevelEvent e = Stamped(AnalyticsDatabase::EventKind::Finish, levelNumber);
  e.complete = levelComplete;
  e.score = score;
  // A null or empty map leaves e.properties at its default, so no "{}" is stored.
  if (eventProperties && !eventProperties->empty()) {
    nlohmann::json props = nlohmann::json::object();
    // The JSON object orders its keys by name, so the dumped text need not follow the map's order.
    for (auto& [key, value] : *eventProperties) props[key] = ToJson(value);
    e.properties = props.dump();
  }
  db->Add(std::move(e));
}

void Quilla::Flush() {
  if (AnalyticsDatabase* db = engine::Runtime::Current().Statics<QuillaState>().db.get()) db->Flush();
}

std::filesystem::path Quilla::DatabasePath() { return engine::Runtime::Current().DataDir() / DATABASE_FILE; }

}  // namespace Vantor::AppSDK::Services
