/*
 * Forwards each static call to the store that the installed source returns at that moment. Nothing
 * is cached here, so a new source takes effect on the next call.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/Assert.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

namespace {
// Set together by SetCurrent: the context is passed to the source untouched and is not owned.
PlayerPrefs::StoreSource g_prefsSource = nullptr;
void* g_prefsContext = nullptr;

KeyValueStore& Store() {
  PALVO_ASSERT(g_prefsSource, "no runtime exists");
  return g_prefsSource(g_prefsContext);
}
}  // namespace

void PlayerPrefs::SetCurrent(StoreSource source, void* context) {
  g_prefsSource = source;
  g_prefsContext = context;
}

int PlayerPrefs::GetInt(const std::string& key, int def) { return Store().GetInt(key, def); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Store().GetFloat(key, def); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) { return Store().GetString(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

PlayerPrefs::Transaction::Transaction() { Store().BeginTransaction(); }
// Looks the store up again, so the source must still give the store that the constructor began on,
// or Begin and End would not pair up. The commit's result is dropped here.
PlayerPrefs::Transaction::~Transaction() { Store().EndTransaction(); }

}  // namespace engine
