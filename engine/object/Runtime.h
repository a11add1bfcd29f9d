#pragma once
// One application run: owns every object, scene, clock, scheduler, log and the
// per-run storage of the game's static facades. A new Runtime on the same data
// directory is a relaunch of the app. One runtime is current at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/SlotMap.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Context.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class AssetDatabase;
class SceneManager;
class CloneContext;

/// A subsystem that joins the frame (physics, animation, rendering, input …).
/// Hooks run in the frame order; each defaults to nothing.
class RuntimeModule {
 public:
  virtual ~RuntimeModule() = default;
  virtual void BeginFrame() {}                       // input sampling
  virtual void FixedStep(double dt) {}               // after the components' physics steps
  virtual void Animate(double dt) {}                 // after routines
  virtual void Render() {}                           // after late updates
  virtual void EndFrame() {}                         // after destructions
  virtual void OnComponentAwake(Component& c) {}     // a component woke in a live scene
  virtual void OnComponentDestroyed(Component& c) {} // just before it is deleted
  /// The component types (each with the types derived from it) the two hooks above
  /// are for; empty: every component. Asked once, when the module is added, so a
  /// scene change does not ask every module about every component.
  virtual std::vector<const TypeInfo*> TrackedTypes() const { return {}; }
};

/// The end-of-frame scene switch (engine/assets' SceneManager is one): runs after the
/// frame's destructions, before the end-of-frame callbacks.
class SceneSwitch {
 public:
  virtual ~SceneSwitch() = default;
  virtual void EndOfFrame() = 0;
};

struct RuntimeOptions {
  std::filesystem::path assetsDir;  // empty: no asset database
  std::filesystem::path dataDir;    // where stores live; empty: the user's data directory
  uint64_t seed = 0;                // 0: from the clock
};

/// The run itself knows only the core (objects, scenes, clocks, routines, stores):
/// its asset database, scene manager and modules are given to it by the layers
/// above, and engine/setup's EngineRuntime gives a run what every run has.
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  virtual ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  const RuntimeOptions& Options() const { return options_; }
  Time& GetTime() { return time_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Log& GetLog() { return log_; }
  Application& GetApplication() { return application_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  /// Haptic pulses of this run, stamped with the unscaled clock.
  Haptics& GetHaptics() { return haptics_; }
  /// The saved-progress store (prefs.db in the data directory), opened on first use.
  KeyValueStore& Prefs();
  /// Closes the store (its file lock goes with it); the next use opens it again.
  void ClosePrefs() { prefs_.reset(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  /// The run's asset database. A run given one over no folder logs an error the first
  /// time it is asked (its lookups then find nothing); a run given none at all is a
  /// programmer error.
  AssetDatabase& Assets();
  /// A database was given and the options name an asset folder.
  bool HasAssets() const { return assets_ != nullptr && !options_.assetsDir.empty(); }
  SceneManager& Scenes();
  /// Hands the run its asset database and scene manager (the engine setup does it,
  /// once, right after construction). Owned by the run; released after its objects.
  void SetAssets(std::shared_ptr<AssetDatabase> assets) { assets_ = std::move(assets); }
  /// `S` is the scene manager, a SceneSwitch (a template so the core needs no definition of it).
  template <class S>
  void SetScenes(std::shared_ptr<S> scenes) {
    sceneSwitch_ = scenes.get();
    sceneManager_ = std::move(scenes);
  }

  // --- Slot table -----------------------------------------------------------
  ObjectId Register(Object* object);
  void Unregister(ObjectId id);
  Object* Resolve(ObjectId id) const {
    Object* const* object = slots_.Get(id);
    return object ? *object : nullptr;
  }

  // --- Objects --------------------------------------------------------------
  /// A new empty object at the root of `scene` (the active scene when null).
  GameObject* CreateGameObject(std::string name = "GameObject", Scene* scene = nullptr);
  /// Deep clone; references into the cloned tree point into the copy.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false,
                          Scene* scene = nullptr);
  /// Marks for destruction at the end of this frame (or after `delay` seconds).
  void Destroy(Object* object, float delay = 0);
  /// Destroys at once; for holding scenes and shutdown, never during play.
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject& object);
  void MoveToScene(GameObject& root, Scene& scene);

  // --- Scenes ---------------------------------------------------------------
  Scene& PersistentScene() { return *persistent_; }
  /// Where loaded templates live: never woken, never updated.
  Scene& TemplateScene() { return *templates_; }
  Scene* ActiveScene();
  std::vector<Scene*> LoadedScenes();
  Scene& CreateScene(std::string name, bool live);
  void UnloadScene(Scene& scene);
  /// Wakes a holding scene's objects and makes it a loaded scene.
  void ActivateScene(Scene& scene);
  /// Every live scene, persistent last. Walks the roots there when it began (a root
  /// gone meanwhile is skipped, a new one waits for the next walk); visitors may
  /// create, destroy and walk again. Allocates nothing once its buffers have grown.
  void ForEachLiveRoot(const std::function<bool(GameObject&)>& visit);

  // --- Frame ----------------------------------------------------------------
  /// One frame with `realDelta` seconds elapsed (clamped; scaled by time scale).
  void Tick(double realDelta);
  /// Tells components that the app lost or regained focus.
  void SendApplicationPause(bool paused);
  /// Runs callbacks at the end of the frame, after destructions (scene switches).
  void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

  // --- Modules and static state ---------------------------------------------
  template <class M, class... A>
  M& AddModule(A&&... args) {
    auto m = std::make_unique<M>(std::forward<A>(args)...);
    M& ref = *m;
    // A module that keeps a hook as RuntimeModule's own is never called for it.
    using Hook = void (RuntimeModule::*)(Component&);
    constexpr bool awake = !std::is_same_v<decltype(&M::OnComponentAwake), Hook>;
    constexpr bool destroyed = !std::is_same_v<decltype(&M::OnComponentDestroyed), Hook>;
    AddModuleEntry(std::move(m), awake, destroyed);
    return ref;
  }
  /// The first module that is an M, or null. Remembered per type until a module is
  /// added: the frame asks for the same few many times, and a dynamic_cast over every
  /// module each time showed in it. The frame's thread only.
  template <class M>
  M* GetModule() const {
    const void* key = StaticsKey<M>();
    for (const auto& found : moduleLookups_)
      if (found.first == key) return static_cast<M*>(found.second);
    M* found = nullptr;
    for (auto& m : modules_)
      if ((found = dynamic_cast<M*>(m.get()))) break;
    moduleLookups_.emplace_back(key, static_cast<void*>(found));
    return found;
  }
  /// Per-run storage for a static facade's state: made on first use, gone with the run.
  template <class T>
  T& Statics() {
    std::lock_guard lock(staticsMutex_);  // facades may be reached from other threads
    auto& slot = statics_[StaticsKey<T>()];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // --- Lifecycle plumbing (GameObject and Component call these) -------------
  void OnActivationChanged(GameObject& object);
  void OnComponentEnabledChanged(Component& component);
  void OnComponentAdded(Component& component);
  void OnParentChanged(GameObject& object);
  size_t ObjectCount() const { return objects_.size(); }

 private:
  static KeyValueStore& PrefsOf(void* runtime);
  void RefreshActive(GameObject& object, bool parentActive);
  void Wake(Component& c);
  /// OnEnable when enabled and not yet told, and a place in the start queue until started.
  void EnableAndQueueStart(Component& c);
  void RunStarts();
  void DestroyNow(Object* object);
  void DestroyTree(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroys();
  void DeleteTornDown();
  void CompactStepLists();
  void RemoveRoot(GameObject& go);
  void AddModuleEntry(std::unique_ptr<RuntimeModule> module, bool hearsAwake, bool hearsDestroyed);
  struct ModuleHooks {
    bool ready = false;
    std::vector<RuntimeModule*> awake, destroyed;
  };
  /// Which modules hear of a component of this type, in the order they were added.
  const ModuleHooks& HooksFor(const TypeInfo& type);
  const ModuleHooks& MakeHooks(const TypeInfo& type);
  void TellDestroyed(Component& c);
  // What a clone works in, kept for the next one.
  struct CloneScratch {
    CloneContext context;
    std::vector<std::pair<const Component*, Component*>> pairs;
    bool busy = false;
  };
  GameObject* CloneTree(const GameObject& src, CloneContext& ctx, Scene& scene,
                        std::vector<std::pair<const Component*, Component*>>& pairs);

  RuntimeOptions options_;
  Runtime* previous_ = nullptr;
  Log log_;
  Application application_;
  Input input_;
  Random random_;
  Haptics haptics_;
  std::filesystem::path dataDir_;
  std::unique_ptr<KeyValueStore> prefs_;
  Time time_;
  Scheduler scheduler_{time_};
  SlotMap<Object*, ObjectId> slots_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* templates_ = nullptr;
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_, startQueue_;
  // Late updaters of types with an execution order other than 0, sorted by it before
  // each late update step (stable, so equal orders keep their wake order).
  std::vector<Component*> orderedLateUpdaters_;
  bool orderedLateUnsorted_ = false;
  bool stepListsDirty_ = false;
  std::vector<ObjectId> pendingDestroy_;
  // Torn down since the last deletion pass (their scene is gone), and that pass's buffer.
  std::vector<GameObject*> tornDown_;
  std::vector<size_t> positions_;
  // The root snapshots of ForEachLiveRoot, one per nesting level, kept between walks.
  std::vector<std::vector<ObjectId>> walkSnapshots_;
  size_t walkDepth_ = 0;
  std::vector<std::function<void()>> endOfFrame_;
  std::unique_ptr<CloneScratch> cloneScratch_;
  std::vector<std::unique_ptr<RuntimeModule>> modules_;
  struct ModuleEntry {
    RuntimeModule* module;
    bool awake, destroyed;
    std::vector<const TypeInfo*> types;  // empty: all
  };
  std::vector<ModuleEntry> moduleEntries_;
  mutable std::vector<std::pair<const void*, void*>> moduleLookups_;  // GetModule's answers
  std::vector<ModuleHooks> hooksByType_;  // by TypeInfo::index; made on first use
  // Keyed by an address per type, not by typeid: clang's type names of two facades'
  // file-local `State` structs compare equal, which made them share one slot.
  template <class T>
  static const void* StaticsKey() {
    static const char key = 0;
    return &key;
  }
  std::unordered_map<const void*, std::shared_ptr<void>> statics_;
  std::mutex staticsMutex_;
  // Shared pointers carry their deleter from where they were made, so the core
  // needs no definition of the layers above it.
  std::shared_ptr<AssetDatabase> assets_;
  std::shared_ptr<SceneManager> sceneManager_;
  SceneSwitch* sceneSwitch_ = nullptr;  // the scene manager, seen as what it does for the frame
  bool noAssetFolderLogged_ = false;
  bool shuttingDown_ = false;
};

// Game-code shorthands over the current runtime.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0);
void DontDestroyOnLoad(GameObject& object);

/// Active components of type T in the live scenes, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/object/GameObject.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    for (T* t : root.GetComponentsInChildren<T>(includeInactive))
      if (includeInactive || t->isActiveAndEnabled()) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    for (T* t : root.GetComponentsInChildren<T>(includeInactive))
      if (includeInactive || t->isActiveAndEnabled()) {
        found = t;
        return false;
      }
    return true;
  });
  return found;
}

}  // namespace engine
