/*
 * Runs one game session: it owns scenes, objects, modules and the scheduler, and makes itself
 * current so static access reaches it. Activation flows through RefreshActive, which wakes
 * components, enables them and queues their Start. Tick advances the clock, then runs fixed steps,
 * queued Starts, updates, routines, animation, late updates and rendering, and ends with
 * destruction. Destroy marks objects and queues their ids; FlushDestroys runs the teardown steps,
 * drops dead entries from the step lists and only then frees the objects. Component steps may
 * change objects and lists while they run, so loops go by index, copy or id.
 */
#include "engine/object/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <atomic>
#include <exception>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Guarded.h"
#include "engine/object/Transform.h"
#include "engine/platform/Assert.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;

// Each run starts its slots' generations somewhere else, far from the last run's,
// so a handle kept past its runtime resolves to nothing in the next one.
uint32_t NextGenerationSeed() {
  // The product wraps at 32 bits: the first run gets 0x9E3779B9, the second 0x3C6EF372. A result
  // of 0 is replaced by 1 because generation 0 means the empty handle.
  static std::atomic<uint32_t> runs{0};
  uint32_t seed = (runs.fetch_add(1) + 1) * 0x9E3779B9u;
  return seed == 0 ? 1 : seed;
}

}  // namespace

Object* ResolveObject(ObjectId id) { return g_current ? g_current->Resolve(id) : nullptr; }

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  // Runtimes nest: the one current until now is remembered, and the destructor makes it current
  // again along with its log, input, random and other services.
  previous_ = g_current;
  g_current = this;
  Log::SetCurrent(&log_);
  Application::SetCurrent(&application_);
  Input::SetCurrent(&input_);
  Random::SetCurrent(&random_);
  haptics_.SetClock([this] { return time_.unscaledTime_; });
  Haptics::SetCurrent(&haptics_);
  PlayerPrefs::SetCurrent(&Runtime::PrefsOf, this);
  // A seed of 0 counts as none given, so the random sequence then comes from the clock and differs
  // between runs; any other value makes it repeatable.
  if (options_.seed != 0) random_.Seed(options_.seed);
  else random_.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  dataDir_ = options_.dataDir.empty() ? Application::DefaultDataDirectory() : options_.dataDir;
  application_.SetPersistentDataPath(dataDir_);
  slots_.SetFirstGeneration(NextGenerationSeed());
  slots_.Insert(nullptr);  // index 0 is never handed out
  persistent_ = &CreateScene("DontDestroyOnLoad", true);
  // With live false, RefreshActive keeps objects in this scene inactive and ForEachLiveRoot passes
  // over them, so templates get no Awake and are not found by name or tag.
  templates_ = &CreateScene("Templates", false);
  templates_->isLoaded = false;
}

Runtime::~Runtime() {
  shuttingDown_ = true;
  // Live objects get their disable and destroy steps, as on application quit.
  for (auto& scene : scenes_)
    for (GameObject* root : std::vector<GameObject*>(scene->roots)) DestroyImmediate(root);
  scheduler_.Clear();
  sceneSwitch_ = nullptr;
  sceneManager_.reset();
  // The entries and the hook table hold raw module pointers, so they are emptied before modules_
  // frees the modules.
  moduleEntries_.clear();
  hooksByType_.clear();
  moduleLookups_.clear();
  modules_.clear();
  assets_.reset();
  statics_.clear();
  objects_.clear();
  prefs_.reset();
  // Switched back only after objects_ is cleared, because an object's destructor gives its slot
  // back through the current runtime.
  g_current = previous_;
  Log::SetCurrent(previous_ ? &previous_->log_ : nullptr);
  Application::SetCurrent(previous_ ? &previous_->application_ : nullptr);
  Input::SetCurrent(previous_ ? &previous_->input_ : nullptr);
  Random::SetCurrent(previous_ ? &previous_->random_ : nullptr);
  Haptics::SetCurrent(previous_ ? &previous_->haptics_ : nullptr);
  PlayerPrefs::SetCurrent(previous_ ? &Runtime::PrefsOf : nullptr, previous_);
}

Runtime& Runtime::Current() {
  PALVO_ASSERT(g_current, "no runtime exists");
  return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

KeyValueStore& Runtime::PrefsOf(void* runtime) { return static_cast<Runtime*>(runtime)->Prefs(); }

// The store is opened on first use, so a run that never touches its preferences creates neither
// the folder nor the file. Passing ec keeps a failed folder creation from throwing here.
KeyValueStore& Runtime::Prefs() {
  if (!prefs_) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    prefs_ = KeyValueStore::Open(dataDir_ / "prefs.db");
  }
  return *prefs_;
}

AssetDatabase& Runtime::Assets() {
  PALVO_ASSERT(assets_, "this run was given no asset database (engine/setup's EngineRuntime gives one)");
  if (options_.assetsDir.empty() && !noAssetFolderLogged_) {
    noAssetFolderLogged_ = true;
    Log::Error("no asset folder was given to this run");
  }
  return *assets_;
}

SceneManager& Runtime::Scenes() {
  PALVO_ASSERT(sceneManager_, "this run was given no scene manager (engine/setup's EngineRuntime gives one)");
  return *sceneManager_;
}

ObjectId Runtime::Register(Object* object) { return slots_.Insert(object); }

void Runtime::Unregister(ObjectId id) {
  // Index 0 is the reserved slot and also the id of an object built while no runtime existed;
  // removing it would free the slot that empty handles point at.
  if (id.index != 0) slots_.Remove(id);
}

Scene& Runtime::CreateScene(std::string name, bool live) {
  auto scene = std::make_unique<Scene>();
  scene->name = std::move(name);
  scene->live = live;
  scene->isLoaded = live;
  // Scenes are held by pointer, so the returned reference stays valid when later scenes make the
  // vector grow.
  scenes_.push_back(std::move(scene));
  return *scenes_.back();
}

// The first loaded live scene in order of creation is the active one; the persistent scene is
// never chosen. Asking can have a side effect, since an empty run gets a new scene here.
Scene* Runtime::ActiveScene() {
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->live && s->isLoaded) return s.get();
  // Code that makes objects before any scene is loaded gets a default one.
  return &CreateScene("Untitled", true);
}

std::vector<Scene*> Runtime::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->live && s->isLoaded) out.push_back(s.get());
  return out;
}

void Runtime::ForEachLiveRoot(const std::function<bool(GameObject&)>& visit) {
  // A visitor may create, move or destroy objects (a pause handler that
  // instantiates): walk a snapshot by id, so new roots wait for the next walk
  // and roots gone meanwhile are skipped. The snapshot is a buffer kept per
  // nesting level (FindObjectsOfType inside a visitor walks again), so the walks
  // of every frame allocate nothing.
  const size_t depth = walkDepth_;
  if (walkSnapshots_.size() <= depth) walkSnapshots_.resize(depth + 1);
  {
    std::vector<ObjectId>& roots = walkSnapshots_[depth];
    roots.clear();
    for (auto& s : scenes_) {
      if (s.get() == persistent_ || !s->live) continue;
      for (GameObject* root : s->roots) roots.push_back(root->GetInstanceId());
    }
    // Persistent roots are visited last, so a finder that stops at its first match prefers an
    // object from an ordinary scene.
    for (GameObject* root : persistent_->roots) roots.push_back(root->GetInstanceId());
  }
  // The destructor lowers the depth on every way out, including the early return when a visitor
  // answers false and an exception thrown by a visitor.
  struct Nesting {
    size_t& depth;
    ~Nesting() { --depth; }
  } nesting{++walkDepth_};
  // By index: a nested walk may grow walkSnapshots_ and move this level's buffer.
  for (size_t i = 0; i < walkSnapshots_[depth].size(); ++i) {
    auto* root = static_cast<GameObject*>(Resolve(walkSnapshots_[depth][i]));
    if (root && !visit(*root)) return;
  }
}

void Runtime::UnloadScene(Scene& scene) {
  // Walks a copy, because destroying a root erases it from scene.roots. The scene itself is freed
  // afterwards, so the caller's reference is dead once this returns.
  for (GameObject* root : std::vector<GameObject*>(scene.roots)) DestroyImmediate(root);
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void Runtime::ActivateScene(Scene& scene) {
  // The flag must be set before the walk below, since RefreshActive reads it and would otherwise
  // leave each root inactive.
  scene.live = true;
  scene.isLoaded = true;
  for (GameObject* root : std::vector<GameObject*>(scene.roots)) RefreshActive(*root, true);
}

GameObject* Runtime::CreateGameObject(std::string name, Scene* scene) {
  Scene& target = scene ? *scene : *ActiveScene();
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  raw->scene_ = &target;
  // The stored index must match the object's place in objects_, because DeleteTornDown finds
  // objects through it; it is taken just before the push for that reason.
  raw->runtimeIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  target.roots.push_back(raw);
  // Comes last, once scene, index and root list are in place, because hooks and steps run from
  // here may already look the object up.
  RefreshActive(*raw, true);
  return raw;
}

// --- Activation -------------------------------------------------------------

void Runtime::RefreshActive(GameObject& go, bool parentActive) {
  // An object is active only if its parent, its own switch and its scene all allow it. An
  // unchanged result ends the walk, as the children depend on this object only through that
  // result: switching off a child of an already inactive parent runs no steps.
  const bool now = parentActive && go.activeSelf_ && go.scene_ && go.scene_->live;
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  ObjectId self = go.GetInstanceId();
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.dying_) continue;
    if (now) {
      if (!c.awoken_) Wake(c);
      // Awake may have deleted the object, so its id is resolved before go is read again; it may
      // also have switched the object off, and then the nested call has already done the rest.
      if (!Resolve(self) || go.activeInHierarchy_ != now) return;  // a step changed things under us
      EnableAndQueueStart(c);
    } else {
      if (c.enableCalled_) {
        // Cleared before the call, so a nested change made inside OnDisable cannot run it a second
        // time.
        c.enableCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
      }
      // Deactivation stops routines but leaves delayed calls queued; those are cancelled on
      // destruction. Merely disabling a component stops neither.
      scheduler_.StopAll(c.GetInstanceId());
    }
    if (go.activeInHierarchy_ != now) return;
  }
  for (Transform* child : std::vector<Transform*>(go.transform_->children_))
    RefreshActive(child->gameObject(), go.activeInHierarchy_);
}

void Runtime::Wake(Component& c) {
  // Set before Awake runs, so activation changes made inside it do not wake the component again.
  // Disabled components are woken too, and the frame loops skip them until they are enabled.
  c.awoken_ = true;
  const TypeInfo& type = c.GetType();
  if (type.hasUpdate) updaters_.push_back(&c);
  if (type.hasFixedUpdate) fixedUpdaters_.push_back(&c);
  // Only types that have the step join a list. Those with order 0 keep to their own unsorted list,
  // and just the others cause a sort in the next Tick.
  if (type.hasLateUpdate) {
    if (type.executionOrder == 0) {
      lateUpdaters_.push_back(&c);
    } else {
      orderedLateUpdaters_.push_back(&c);
      orderedLateUnsorted_ = true;
    }
  }
  // The hooks are looked up anew each time round, because a hook may add a component of another
  // type and so resize the table, which would leave a held reference dangling.
  for (size_t i = 0; i < HooksFor(type).awake.size(); ++i) HooksFor(type).awake[i]->OnComponentAwake(c);
  Guarded(c, "Awake", [&] { c.Awake(); });
}

// --- Modules ----------------------------------------------------------------

void Runtime::AddModuleEntry(std::unique_ptr<RuntimeModule> module, bool hearsAwake, bool hearsDestroyed) {
  ModuleEntry entry{module.get(), hearsAwake, hearsDestroyed, {}};
  // An empty type list means the module hears of every component type, as MakeHooks treats it.
  if (hearsAwake || hearsDestroyed) entry.types = module->TrackedTypes();
  modules_.push_back(std::move(module));
  moduleEntries_.push_back(std::move(entry));
  // Tables built so far lack the new module, so they are dropped and rebuilt on the next request.
  hooksByType_.clear();
  moduleLookups_.clear();
}

// The hook lists are built once per type and found by type.index; ready tells a built entry from
// one that a resize merely created. The reference holds only until the table grows or is cleared.
const Runtime::ModuleHooks& Runtime::HooksFor(const TypeInfo& type) {
  if (type.index < hooksByType_.size() && hooksByType_[type.index].ready) return hooksByType_[type.index];
  return MakeHooks(type);
}

const Runtime::ModuleHooks& Runtime::MakeHooks(const TypeInfo& type) {
  if (type.index >= hooksByType_.size()) hooksByType_.resize(type.index + 1);
  ModuleHooks& hooks = hooksByType_[type.index];
  // A type whose registered bases stop short of Component (one described without
  // them) cannot be told apart by them: every module hears of it, and sorts it out.
  const bool knownBases = type.IsA(TypeOf<Component>());
  for (const ModuleEntry& e : moduleEntries_) {
    const bool tracked = e.types.empty() || !knownBases ||
                         std::any_of(e.types.begin(), e.types.end(), [&](const TypeInfo* t) { return type.IsA(*t); });
    if (!tracked) continue;
    if (e.awake) hooks.awake.push_back(e.module);
    if (e.destroyed) hooks.destroyed.push_back(e.module);
  }
  hooks.ready = true;
  return hooks;
}

void Runtime::TellDestroyed(Component& c) {
  // By index, looked up again each time: a hook that wakes or destroys others may grow the table.
  const TypeInfo& type = c.GetType();
  for (size_t i = 0; i < HooksFor(type).destroyed.size(); ++i) HooksFor(type).destroyed[i]->OnComponentDestroyed(c);
}

void Runtime::OnActivationChanged(GameObject& go) {
  Transform* parent = go.transform_->parent_;
  // A root has no parent to hold it back, so it counts as having an active one.
  RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void Runtime::OnComponentEnabledChanged(Component& c) {
  // While the object is inactive only the flag changes; RefreshActive reads it when the object
  // becomes active.
  if (!c.gameObject_->activeInHierarchy_ || !c.awoken_ || c.dying_) return;
  if (c.enabled_ && !c.enableCalled_) {
    EnableAndQueueStart(c);
  } else if (!c.enabled_ && c.enableCalled_) {
    c.enableCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Runtime::OnComponentAdded(Component& c) {
  GameObject& go = *c.gameObject_;
  // Nothing runs on an inactive object yet; the component is woken when the object first becomes
  // active.
  if (!go.activeInHierarchy_) return;
  Wake(c);
  if (c.dying_ || !go.activeInHierarchy_) return;
  EnableAndQueueStart(c);
}

void Runtime::EnableAndQueueStart(Component& c) {
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
  // Start is queued even for a disabled component, and RunStarts holds it back until it is
  // enabled. startQueued_ stays set, so a component enters the queue once in its life.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Runtime::OnParentChanged(GameObject& go) {
  Transform* parent = go.transform_->parent_;
  Scene* newScene = parent ? parent->gameObject().scene_ : go.scene_;
  // Removed first in either case, so an object that was already a root is not listed twice when it
  // is added again.
  RemoveRoot(go);
  if (!parent) go.scene_->roots.push_back(&go);
  // Under a parent from another scene the whole subtree takes that scene, since each object keeps
  // its own scene pointer.
  if (newScene != go.scene_) {
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
      o.scene_ = newScene;
      for (Transform* c : o.transform_->children_) setScene(c->gameObject());
    };
    setScene(go);
  }
  RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void Runtime::RemoveRoot(GameObject& go) {
  if (go.scene_) std::erase(go.scene_->roots, &go);
}

void Runtime::MoveToScene(GameObject& root, Scene& scene) {
  if (root.transform_->parent_) root.transform_->SetParent(nullptr, true);
  // Must come before the scene pointers change, because RemoveRoot finds the list through the
  // root's current scene.
  RemoveRoot(root);
  std::function<void(GameObject&)> setScene = [&](GameObject& o) {
    o.scene_ = &scene;
    for (Transform* c : o.transform_->children_) setScene(c->gameObject());
  };
  setScene(root);
  scene.roots.push_back(&root);
  RefreshActive(root, true);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  // The whole tree moves, because only roots are listed in a scene; calling this on a child
  // therefore also keeps its parents and siblings.
  GameObject* root = &object.transform_->root().gameObject();
  if (root->scene_ == persistent_) return;
  MoveToScene(*root, *persistent_);
}

// --- Destruction ------------------------------------------------------------

void Runtime::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // A delayed destroy is a scheduled end-of-frame destroy.
    ObjectId id = object->GetInstanceId();
    // A static function with parameters is used because a coroutine copies its parameters into its
    // frame, so they outlive this call. The target is held by id and resolved after the wait, so
    // an object already gone is ignored.
    struct Pending {
      static Routine Wait(Runtime* rt, ObjectId target, float seconds) {
        co_await WaitForSeconds(seconds);
        if (Object* o = rt->Resolve(target)) rt->Destroy(o);
      }
    };
    scheduler_.Start(id, Pending::Wait(this, id, delay));
    return;
  }
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed; destroy its game object instead (" + t->GetName() + ")");
    return;
  }
  // A second request before the flush is ignored, so the id is queued only once.
  if (object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  pendingDestroy_.push_back(object->GetInstanceId());
}

void Runtime::DestroyImmediate(Object* object) {
  if (!object) return;
  object->pendingDestroy_ = true;
  DestroyNow(object);
  // Must run before the deletion, because it reads dying_ through the pointers in the step lists.
  CompactStepLists();
  // Objects and components were flagged by DestroyNow; delete them now.
  DeleteTornDown();
}

void Runtime::DeleteTornDown() {
  // What a walk over every object that swaps each torn-down one out for the last
  // does, visiting only the torn-down ones' places, in the same order, so objects are
  // deleted (and their slots freed for reuse) exactly as the full walk would.
  if (tornDown_.empty()) return;
  // The places are noted and tornDown_ is emptied before the first deletion, since its pointers
  // dangle afterwards.
  positions_.clear();
  for (GameObject* go : tornDown_) positions_.push_back(go->runtimeIndex_);
  tornDown_.clear();
  std::sort(positions_.begin(), positions_.end());
  // With objects A, B, C, D, E where B and E are torn down, the places are 1 and 4. At 1, E
  // replaces B, is itself torn down, and is replaced by D, leaving A, D, C. Place 4 is then past
  // the end and is skipped.
  for (size_t i : positions_) {
    while (i < objects_.size() && objects_[i]->scene_ == nullptr) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->runtimeIndex_ = i;
      objects_.pop_back();
    }
  }
}

void Runtime::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->scene_ == nullptr) return;  // already torn down
    // Only the top of the destroyed tree has to be unhooked from its surroundings; DestroyTree
    // clears the child lists below it.
    if (Transform* p = go->transform_->parent_) {
      std::erase(p->children_, go->transform_);
      go->transform_->parent_ = nullptr;
    } else {
      RemoveRoot(*go);
    }
    DestroyTree(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
}

void Runtime::DestroyTree(GameObject& go) {
  go.pendingDestroy_ = true;
  // Disable first (as deactivation does), then destroy, children after parents.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
  }
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    c.pendingDestroy_ = true;
    c.dying_ = true;
    scheduler_.StopAll(c.GetInstanceId());
    scheduler_.CancelInvoke(c.GetInstanceId(), "");
    // A component on an object that was never active has had no Awake and so gets no OnDestroy,
    // but modules are told of it either way.
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    TellDestroyed(c);
  }
  go.activeInHierarchy_ = false;
  for (Transform* child : std::vector<Transform*>(go.transform_->children_)) DestroyTree(child->gameObject());
  go.transform_->children_.clear();
  go.scene_ = nullptr;  // marks "torn down; delete at the flush"
  tornDown_.push_back(&go);
  stepListsDirty_ = true;
}

void Runtime::DestroyComponentNow(Component& c) {
  GameObject& go = *c.gameObject_;
  if (go.scene_ == nullptr) return;  // went with its object
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // Unlike in DestroyTree, dying_ is set only after OnDestroy and the hooks, so GetComponent still
  // finds the component during them.
  scheduler_.StopAll(c.GetInstanceId());
  scheduler_.CancelInvoke(c.GetInstanceId(), "");
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  TellDestroyed(c);
  c.pendingDestroy_ = true;
  c.dying_ = true;
  stepListsDirty_ = true;
  // Done before the erase below frees the component, which the step lists may still point to.
  CompactStepLists();
  std::erase_if(go.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Runtime::CompactStepLists() {
  if (!stepListsDirty_) return;
  auto dead = [](Component* c) { return c == nullptr || c->dying_; };
  // Erasing keeps the order of the survivors, so updates go on in wake order and the ordered late
  // list stays sorted.
  std::erase_if(updaters_, dead);
  std::erase_if(fixedUpdaters_, dead);
  std::erase_if(lateUpdaters_, dead);
  std::erase_if(orderedLateUpdaters_, dead);
  std::erase_if(startQueue_, dead);
  stepListsDirty_ = false;
}

void Runtime::FlushDestroys() {
  bool any = false;
  // OnDestroy may ask for more destroys; these collect in the emptied list and are handled in this
  // same flush. An object that went with its parent still resolves until the deletion at the end,
  // and DestroyNow returns early on its null scene.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : batch)
      if (Object* o = Resolve(id)) {
        DestroyNow(o);
        any = true;
      }
  }
  if (!any) return;
  CompactStepLists();
  DeleteTornDown();
}

// --- Frame ------------------------------------------------------------------

void Runtime::RunStarts() {
  // The ones that cannot start yet (disabled, or on an inactive object: a hidden
  // window's) stay queued in order, compacted in place, so an idle frame allocates
  // nothing. A Start may queue more; they land past i and are started in this pass.
  size_t kept = 0;
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (c->dying_ || c->started_) continue;
    if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) {
      startQueue_[kept++] = c;
      continue;
    }
    // Set before the call, so a Start that throws still counts as done and is not tried again.
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  startQueue_.resize(kept);
}

void Runtime::Tick(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  Time& t = time_;
  ++t.frameCount_;
  // A hitch of 0.5 s is cut to 0.333 s, and at a time scale of 0.5 game time moves by 0.167 s,
  // while realtime_ still gets the full 0.5 s.
  t.unscaledDeltaTime_ = std::min(realDelta, t.maximumDeltaTime_);
  t.deltaTime_ = t.unscaledDeltaTime_ * t.timeScale_;
  t.unscaledTime_ += t.unscaledDeltaTime_;
  t.realtime_ += realDelta;
  t.time_ += t.deltaTime_;

  input_.BeginFrame();
  for (auto& m : modules_) m->BeginFrame();

  // Fixed steps catch up with scaled time; a hitch is capped, never replayed.
  const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime_ / t.fixedDeltaTime_));
  int steps = 0;
  // The small margin absorbs rounding in the sums, so a step that is due exactly now is not put
  // off to the next frame.
  while (t.fixedTime_ + t.fixedDeltaTime_ <= t.time_ + 1e-9) {
    // With the default values the limit is 0.333 / 0.02 rounded up, which is 17. At a time scale
    // of 3, a hitch of 1 s game time would need about 50 steps; 17 run and fixedTime_ jumps ahead
    // over the rest.
    if (steps++ >= maxSteps) {
      t.fixedTime_ = t.time_;
      break;
    }
    t.fixedTime_ += t.fixedDeltaTime_;
    t.inFixedStep_ = true;
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
      Component* c = fixedUpdaters_[i];
      // Fixed steps come before RunStarts, so a component still waiting for its Start gets its
      // first FixedUpdate in the next frame at the earliest.
      if (c->dying_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
      Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
    for (auto& m : modules_) m->FixedStep(t.fixedDeltaTime_);
    t.inFixedStep_ = false;
  }

  RunStarts();
  // The size is read again each time, so components woken by an Update are reached, but they have
  // not started and are passed over until the next frame.
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c->dying_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
    Guarded(*c, "Update", [&] { c->Update(); });
  }
  scheduler_.Tick();
  for (auto& m : modules_) m->Animate(t.deltaTime_);
  if (orderedLateUnsorted_) {
    // A stable sort keeps components of equal order in the order they woke.
    std::stable_sort(orderedLateUpdaters_.begin(), orderedLateUpdaters_.end(), [](Component* a, Component* b) {
      return a->GetType().executionOrder < b->GetType().executionOrder;
    });
    orderedLateUnsorted_ = false;
  }
  auto lateUpdate = [](Component* c) {
    if (c->dying_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) return;
    Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
  };
  // By index up to the entry-time end of each part: late updates may wake others, who
  // join next frame.
  const size_t ordered = orderedLateUpdaters_.size();
  // Negative orders run first, then the list of order 0, then the positive ones: -10, 0, 5. The
  // index next carries over, so the last loop resumes where the first one stopped.
  size_t next = 0;
  for (; next < ordered && orderedLateUpdaters_[next]->GetType().executionOrder < 0; ++next)
    lateUpdate(orderedLateUpdaters_[next]);
  for (size_t i = 0; i < lateUpdaters_.size(); ++i) lateUpdate(lateUpdaters_[i]);
  for (; next < ordered && next < orderedLateUpdaters_.size(); ++next) lateUpdate(orderedLateUpdaters_[next]);
  for (auto& m : modules_) m->Render();
  FlushDestroys();
  if (sceneSwitch_) sceneSwitch_->EndOfFrame();
  // Flushes again for objects whose destruction was asked for during the scene switch.
  FlushDestroys();
  // Functions queued by these functions run in a further batch of the same frame, so one that
  // always queues itself again would keep the frame from ending.
  while (!endOfFrame_.empty()) {
    auto fns = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : fns) fn();
    FlushDestroys();
  }
  for (auto& m : modules_) m->EndFrame();
}

void Runtime::SendApplicationPause(bool paused) {
  ForEachLiveRoot([&](GameObject& root) {
    for (Component* c : root.GetComponentsInChildren<Component>()) {
      // Checked again here because an earlier handler in this loop may have disabled the component
      // or its object.
      if (!c->isActiveAndEnabled()) continue;
      Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
      Guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(!paused); });
    }
    return true;
  });
}

// --- Shorthands -------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return Runtime::Current().Instantiate(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  GameObject* go = Runtime::Current().Instantiate(original, parent, false);
  // Applied once the clone has its parent, so it replaces the pose the clone came with.
  go->transform().SetPositionAndRotation(position, rotation);
  return go;
}

void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }
void DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }

}  // namespace engine
