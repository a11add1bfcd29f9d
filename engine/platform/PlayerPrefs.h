#pragma once
// The game's key-value store as game code reaches it: the current run's store.
// Every set is committed before it returns; Save is there for callers that ask.
#include <string>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
 public:
  /// Where the current run's store is found (the runtime sets itself, and its
  /// predecessor back when it ends): `source(context)` opens it on first use.
  using StoreSource = KeyValueStore& (*)(void* context);
  static void SetCurrent(StoreSource source, void* context);

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  /// Makes the writes of its scope one committed transaction of the store: all of them
  /// are on disk, or (after a kill or a failed commit) none. Main thread, one scope at a
  /// time per call chain (nesting is fine).
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };
};

}  // namespace engine
