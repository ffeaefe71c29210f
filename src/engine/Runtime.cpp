/*
 * Drives the frame phases and carries scene objects from placement through activation to
 * destruction. An enabled component waits in pendingStart_ until RunStarts() has started it and
 * put it in the update lists, where it remembers its own index. Hooks may change the world while
 * these lists are being walked, so Unlist() only nulls a slot and destroyed objects move to
 * graveyard_; EndOfFrame() closes the gaps and frees the memory once the passes are over. State
 * flags are set before the hook they belong to and checked again after it, since a hook can
 * re-enter these methods.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"

namespace qel::engine {
namespace {

Runtime* current = nullptr;

// Runs one hook; an exception ends that hook only, as a content error would.
template <class F>
void RunHookLogged(Component& c, const char* hook, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}.{} on '{}' failed: {}", c.GetTypeName(), hook, c.get_gameObject().GetPath(), e.what());
    } catch (...) {
        Log::Error("{}.{} on '{}' failed with an unknown exception", c.GetTypeName(), hook,
                   c.get_gameObject().GetPath());
    }
}

// A snapshot of raw pointers, so that hooks may add or remove components during the walk. One
// destroyed meanwhile stays allocated in graveyard_, which is why callers can still ask it
// IsAlive().
std::vector<Component*> ComponentsOf(const GameObject& go)
{
    std::vector<Component*> list;
    list.reserve(go.Components().size());
    for (auto& c : go.Components())
        list.push_back(c.get());
    return list;
}

std::vector<GameObject*> ChildrenOf(const GameObject& go)
{
    std::vector<GameObject*> list;
    list.reserve(go.Children().size());
    for (auto& c : go.Children())
        list.push_back(c.get());
    return list;
}

} // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      scenes_(std::make_unique<SceneManager>()),
      routines_(std::make_unique<RoutineScheduler>()),
      random_(options_.seed.value_or(RandomSource::ClockSeed())),
      previous_(current),
      startedAt_(std::chrono::steady_clock::now()),
      nextFrameAt_(startedAt_)
{
    // previous_ has already saved the old value, so a nested runtime hands back to the outer one
    // when it ends.
    current = this;
    MainThread::BindCurrentThread();
    routines_->SetNow(now_);
    if (!options_.seed)
        Log::Info("Random seed {} (from the clock; --seed {} replays this run)", random_.Seed(), random_.Seed());
}

Runtime::~Runtime()
{
    // The scenes go first, while `current` still points here, because the hooks that run during
    // unloading may call Current().
    try {
        scenes_->UnloadAll();
    } catch (const std::exception& e) {
        Log::Error("Shutting the scenes down failed: {}", e.what());
    }
    // Routine frames are destroyed before the graveyard is emptied, as their locals may still
    // refer to buried objects.
    routines_->Clear();
    MainThread::Clear();
    graveyard_.clear();
    current = previous_;
}

Runtime& Runtime::Current()
{
    if (!current)
        throw std::logic_error("no engine runtime is running");
    return *current;
}

bool Runtime::HasCurrent()
{
    return current != nullptr;
}

SettingsStore& Runtime::Settings()
{
    if (!settings_) {
        if (options_.dataDir.empty())
            throw std::logic_error("the settings need a data folder, and this run has none");
        settings_ = std::make_unique<SettingsStore>(options_.dataDir / "settings.json");
    }
    return *settings_;
}

double Runtime::FramePeriod() const
{
    // A rate of 50 gives 0.02 seconds; zero or a negative rate falls back to a sixtieth, so the
    // fixed step never divides by zero.
    return options_.targetFrameRate > 0 ? 1.0 / options_.targetFrameRate : 1.0 / 60;
}

double Runtime::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

double Runtime::RealtimeSinceStartup() const
{
    // In a recorded or replayed run this value stands still within a frame; otherwise it is read
    // live and moves on between two calls.
    if (replaying_ || options_.wallClockAtStart)
        return now_.realTime;
    return Elapsed();
}

std::int64_t Runtime::WallClockMilliseconds() const
{
    if (options_.wallClockAtStart)
        return *options_.wallClockAtStart + std::llround(now_.realTime * 1000);
    return DateTime::MachineUtcMilliseconds();
}

void Runtime::SetTimeScale(double scale)
{
    // Written as a negated comparison so that NaN is refused too; `scale < 0` would let it
    // through.
    if (!(scale >= 0))
        throw std::invalid_argument("the time scale must be zero or more, not " + std::to_string(scale));
    timeScale_ = scale;
}

void Runtime::AdvanceClocks()
{
    // Frame() increments the frame number only after this call, so the frame being prepared is the
    // current number plus one.
    const auto replayed = options_.replayedClock.find(now_.frame + 1);
    replaying_ = replayed != options_.replayedClock.end();
    if (replaying_) {
        deltaTime_ = replayed->second.step;
        now_.realTime = replayed->second.realTime;
        return;
    }
    if (options_.clock == ClockMode::FixedStep) {
        deltaTime_ = FramePeriod();
    } else {
        double real = Elapsed();
        // A long stall (a debugger, a slow load) counts as at most a third of a second; after a
        // replayed clock that ran ahead of this run's, a frame counts as none.
        deltaTime_ = std::clamp(real - now_.realTime, 0.0, 1.0 / 3);
    }
    // Takes the full elapsed time even when the step was capped. After a stall from 1.0 to 3.0
    // seconds the step is a third of a second and the real time about 3.0, so the next frame does
    // not try to catch up on the rest.
    now_.realTime = Elapsed();
}

void Runtime::Frame()
{
    AdvanceClocks();
    unscaledTime_ += deltaTime_;
    // A scale of zero freezes game time while frames, hooks and unscaled time go on.
    now_.time += deltaTime_ * timeScale_;
    now_.frame++;
    routines_->SetNow(now_);

    MainThread::RunPending();
    RunFrameSystems();
    RunStarts();
    RunUpdates(updaters_, &Component::Update, "Update");
    routines_->Tick(now_);
    MainThread::RunPending();
    RunUpdates(lateUpdaters_, &Component::LateUpdate, "LateUpdate");
    EndOfFrame();

    if (options_.clock == ClockMode::RealTime && options_.targetFrameRate > 0) {
        // The deadline moves on from the previous deadline, not from now, so small oversleeps do
        // not add up. At 50 frames per second a deadline of 100 ms becomes 120: work done at 115
        // sleeps 5 ms, while work done at 130 resets the deadline to 130, which avoids a burst of
        // short frames to make up the delay.
        nextFrameAt_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(FramePeriod()));
        auto now = std::chrono::steady_clock::now();
        if (nextFrameAt_ > now)
            std::this_thread::sleep_until(nextFrameAt_);
        else
            nextFrameAt_ = now;
    }
}

int Runtime::Run(std::optional<std::int64_t> maxFrames)
{
    // Quit() takes effect between frames: the frame that calls it runs to its end. With maxFrames
    // at 0 no frame runs.
    for (std::int64_t n = 0; !quitRequested_ && (!maxFrames || n < *maxFrames); ++n)
        Frame();
    return exitCode_;
}

std::uint64_t Runtime::AddFrameSystem(int order, std::function<void()> system)
{
    const std::uint64_t id = nextFrameSystemId_++;
    // upper_bound finds the place behind equal orders: with 0, 10, 10 listed, another 10 goes last
    // and a 5 goes to index 1.
    auto at = std::upper_bound(frameSystems_.begin(), frameSystems_.end(), order,
                               [](int o, const FrameSystem& s) { return o < s.order; });
    frameSystems_.insert(at, FrameSystem{order, id, std::move(system)});
    return id;
}

void Runtime::RemoveFrameSystem(std::uint64_t id)
{
    std::erase_if(frameSystems_, [id](const FrameSystem& s) { return s.id == id; });
}

void Runtime::RunFrameSystems()
{
    // A copy: a system may add or remove systems while it runs.
    const auto systems = frameSystems_;
    // A system removed during this pass still runs once more if its turn has not come, and one
    // added waits for the next frame.
    for (const auto& system : systems) {
        try {
            system.run();
        } catch (const std::exception& e) {
            Log::Error("A frame system failed: {}", e.what());
        }
    }
}

void Runtime::RunStarts()
{
    // Start() may enable further components, which queue up again; looping until the queue is
    // empty starts them in this same frame.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component enabled twice before its start is queued twice, and started_ drops the
            // second entry. One that is disabled by now is dropped as well, and Enable() queues it
            // again later.
            if (!c || c->started_ || !c->live_)
                continue;
            // Set before the hook, so that a component that disables and enables itself in Start()
            // is listed by Enable() directly. The slot checks below then keep it from being listed
            // twice.
            c->started_ = true;
            if (c->hooks_ & HookStart)
                RunHookLogged(*c, "Start", [c] { c->Start(); });
            if (c->IsAlive() && c->live_) {
                if ((c->hooks_ & HookUpdate) && c->updateSlot_ < 0) {
                    c->updateSlot_ = static_cast<int>(updaters_.size());
                    updaters_.push_back(c);
                }
                if ((c->hooks_ & HookLateUpdate) && c->lateUpdateSlot_ < 0) {
                    c->lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
                    lateUpdaters_.push_back(c);
                }
            }
        }
    }
}

void Runtime::RunUpdates(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName)
{
    // Components listed during the pass wait for the next frame; unlisted ones are null.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read from the list at each turn, by index: hooks may append and reallocate the list, or
        // null a slot further on.
        Component* c = list[i];
        if (!c)
            continue;
        try {
            (c->*hook)();
        } catch (...) {
            // The lambda rethrows the exception being handled, so that RunHookLogged() sorts and
            // logs it as for the other hooks.
            RunHookLogged(*c, hookName, [] { throw; });
        }
    }
}

void Runtime::EndOfFrame()
{
    // OnDestroy hooks may request more destruction, which is carried out in the same frame.
    // Duplicate requests do no harm, since DestroyImmediate() returns early for an object already
    // destroyed.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch)
            if (Object* o = ref.Get())
                DestroyImmediate(*o);
    }
    if (scenes_->HasPendingLoads())
        scenes_->RunPendingLoads();
    if (listsHaveGaps_) {
        Compact(updaters_, &Component::updateSlot_);
        Compact(lateUpdaters_, &Component::lateUpdateSlot_);
        listsHaveGaps_ = false;
    }
    // Comes last, because both the destruction and the scene loads above can bury objects.
    graveyard_.clear();
}

// Restores the rule that a component's slot equals its index. In a list of three with the middle
// one null, the last moves from index 2 to 1 and its slot follows; the update order is kept.
void Runtime::Compact(std::vector<Component*>& list, int Component::*slot)
{
    auto end = std::remove(list.begin(), list.end(), nullptr);
    list.erase(end, list.end());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->*slot = static_cast<int>(i);
}

void Runtime::OnAttached(Component& c)
{
    GameObject& go = c.get_gameObject();
    // On an inactive object even Awake waits; Activate() runs it later, as awoken_ is still false.
    if (!go.activeInHierarchy_)
        return;
    c.awoken_ = true;
    RunHookLogged(c, "Awake", [&c] { c.Awake(); });
    // Awake() may have destroyed or disabled the component, deactivated its object, or already
    // made it live through OnEnabledChanged().
    if (c.IsAlive() && c.enabled_ && !c.live_ && go.activeInHierarchy_)
        Enable(c);
}

void Runtime::OnEnabledChanged(Component& c)
{
    if (c.destroying_)
        return;
    bool shouldBeLive = c.enabled_ && c.get_gameObject().activeInHierarchy_;
    if (shouldBeLive && !c.live_)
        Enable(c);
    else if (!shouldBeLive && c.live_)
        Disable(c);
}

void Runtime::OnActiveChanged(GameObject& go)
{
    if (go.destroying_)
        return;
    // A root counts as having an active parent only when it is in a scene, so a detached tree runs
    // no hooks until Place().
    bool parentActive = go.parent_ ? go.parent_->activeInHierarchy_ : go.scene_ != nullptr;
    bool shouldBeActive = go.activeSelf_ && parentActive;
    if (shouldBeActive && !go.activeInHierarchy_)
        Activate(go);
    else if (!shouldBeActive && go.activeInHierarchy_)
        Deactivate(go);
}

void Runtime::Activate(GameObject& go)
{
    go.activeInHierarchy_ = true;
    for (Component* c : ComponentsOf(go)) {
        if (!go.activeInHierarchy_)
            return; // a hook deactivated the object again
        if (!c->IsAlive() || c->destroying_)
            continue;
        // Awake runs once in a component's life, and its OnEnable follows directly, before the
        // next component's Awake.
        if (!c->awoken_) {
            c->awoken_ = true;
            RunHookLogged(*c, "Awake", [c] { c->Awake(); });
        }
        if (c->IsAlive() && c->enabled_ && !c->live_ && go.activeInHierarchy_)
            Enable(*c);
    }
    for (GameObject* child : ChildrenOf(go)) {
        if (!go.activeInHierarchy_)
            return;
        // A child that is switched off itself is skipped with its whole subtree, as is one that a
        // hook has already activated.
        if (child->IsAlive() && child->activeSelf_ && !child->activeInHierarchy_ && !child->destroying_)
            Activate(*child);
    }
}

void Runtime::Deactivate(GameObject& go)
{
    go.activeInHierarchy_ = false;
    for (Component* c : ComponentsOf(go)) {
        if (go.activeInHierarchy_)
            return; // a hook activated the object again
        // Applies to disabled components too. Disabling a component alone does not stop its
        // routines; deactivating its object does.
        routines_->StopAll(c);
        if (c->IsAlive() && c->live_)
            Disable(*c);
    }
    for (GameObject* child : ChildrenOf(go)) {
        if (go.activeInHierarchy_)
            return;
        if (child->IsAlive() && child->activeInHierarchy_)
            Deactivate(*child);
    }
}

void Runtime::Enable(Component& c)
{
    c.live_ = true;
    // A component that has not started gets OnEnable now but enters the update lists only after
    // its Start(). One that has started is listed at once, behind the range of a pass already
    // running.
    if (!c.started_) {
        pendingStart_.emplace_back(&c);
    } else {
        if ((c.hooks_ & HookUpdate) && c.updateSlot_ < 0) {
            c.updateSlot_ = static_cast<int>(updaters_.size());
            updaters_.push_back(&c);
        }
        if ((c.hooks_ & HookLateUpdate) && c.lateUpdateSlot_ < 0) {
            c.lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
            lateUpdaters_.push_back(&c);
        }
    }
    RunHookLogged(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Runtime::Disable(Component& c)
{
    c.live_ = false;
    // Before the hook, because OnDisable() may enable the component again; unlisting afterwards
    // would remove that new entry.
    Unlist(c);
    RunHookLogged(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Runtime::Unlist(Component& c)
{
    listsHaveGaps_ |= c.updateSlot_ >= 0 || c.lateUpdateSlot_ >= 0;
    if (c.updateSlot_ >= 0) {
        // Nulled rather than erased: erasing would shift the indices that other components hold
        // and upset a pass that is walking the list.
        updaters_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
    }
    if (c.lateUpdateSlot_ >= 0) {
        lateUpdaters_[static_cast<std::size_t>(c.lateUpdateSlot_)] = nullptr;
        c.lateUpdateSlot_ = -1;
    }
}

void Runtime::Destroy(Object& object)
{
    // Checked here as well as in DestroyImmediate(), so that the error reaches the caller rather
    // than surfacing at the end of the frame.
    if (dynamic_cast<Transform*>(&object))
        throw std::logic_error("a Transform cannot be destroyed; destroy its GameObject instead");
    destroyQueue_.emplace_back(&object);
}

void Runtime::DestroyImmediate(Object& object)
{
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (!go->IsAlive() || go->destroying_)
            return;
        // Such a detached tree is held by a unique_ptr elsewhere, so there is no list here to take
        // it from.
        if (!go->parent_ && !go->scene_)
            throw std::logic_error("'" + go->GetPath() + "' belongs to no scene; its owner destroys it");
        // Set before any hook, so that a hook destroying the same object again returns at the
        // check above.
        go->destroying_ = true;
        if (go->activeInHierarchy_)
            Deactivate(*go);
        // OnDestroy runs over the whole tree while it is still linked, so hooks can still reach
        // parents and children; Bury() unlinks it afterwards.
        CallOnDestroy(*go);
        Bury(*go);
        return;
    }
    auto* c = dynamic_cast<Component*>(&object);
    if (!c)
        throw std::logic_error("only scene objects and components are destroyed through the runtime");
    if (dynamic_cast<Transform*>(c))
        throw std::logic_error("a Transform cannot be destroyed; destroy its GameObject instead");
    if (!c->IsAlive() || c->destroying_)
        return;
    c->destroying_ = true;
    if (c->live_)
        Disable(*c);
    if (c->awoken_)
        RunHookLogged(*c, "OnDestroy", [c] { c->OnDestroy(); });
    // After OnDestroy(), so that routines started by that hook are stopped too.
    routines_->StopAll(c);
    Unlist(*c);
    auto& list = c->get_gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned->MarkDestroyed();
    // Kept rather than freed, because the hook or loop that led here may still hold a pointer to
    // the component.
    graveyard_.push_back(std::move(owned));
}

void Runtime::CallOnDestroy(GameObject& go)
{
    for (Component* c : ComponentsOf(go)) {
        // A component that never awoke gets no OnDestroy, which keeps the two hooks paired.
        if (c->IsAlive() && c->awoken_ && !c->destroying_) {
            c->destroying_ = true;
            RunHookLogged(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (GameObject* child : ChildrenOf(go)) {
        if (child->IsAlive()) {
            child->destroying_ = true;
            CallOnDestroy(*child);
        }
    }
}

void Runtime::MarkTreeDestroyed(GameObject& go)
{
    for (auto& c : go.components_) {
        // Repeated for the whole tree, because components that were never active and those added
        // by late hooks have not passed through Disable().
        routines_->StopAll(c.get());
        Unlist(*c);
        c->live_ = false;
        c->MarkDestroyed();
    }
    for (auto& child : go.children_)
        MarkTreeDestroyed(*child);
    go.MarkDestroyed();
}

void Runtime::Bury(GameObject& go)
{
    auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    // Searched from the end, where a scene being unloaded keeps the root it destroys next.
    auto it = std::find_if(list.rbegin(), list.rend(), [&go](auto& p) { return p.get() == &go; });
    if (it == list.rend())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    // A reverse iterator's base() lies one element further on, hence the step. For the last of
    // three roots, it.base() is the end and next(it).base() is index 2, the root itself.
    list.erase(std::next(it).base());
    MarkTreeDestroyed(*owned);
    graveyard_.push_back(std::move(owned));
}

GameObject& Runtime::Place(std::unique_ptr<GameObject> tree, GameObject* parent, Scene* scene)
{
    if (tree->parent_ || tree->scene_)
        throw std::logic_error("'" + tree->GetPath() + "' is already placed");
    GameObject& go = *tree;
    // A parent's scene takes precedence over the `scene` argument. Both failures throw before the
    // tree is changed.
    Scene* target = parent ? parent->scene_ : scene;
    if (!target)
        throw std::logic_error("'" + go.get_name() + "' needs a scene or a parent in a scene");
    struct SetScene {
        Scene* scene;
        void operator()(GameObject& g) const
        {
            g.scene_ = scene;
            for (auto& child : g.children_)
                (*this)(*child);
        }
    };
    // The whole tree learns its scene, and is linked below, before any hook runs, so a hook on one
    // object finds the others in place.
    SetScene{target}(go);
    go.parent_ = parent;
    (parent ? parent->children_ : target->roots_).push_back(std::move(tree));
    OnActiveChanged(go);
    // Still a valid reference if a hook destroyed the object, as the graveyard holds it until the
    // end of the frame.
    return go;
}

Task<void> Delay(double seconds)
{
    // Not a coroutine itself, so with no current runtime the exception is thrown at the call and
    // not through the task.
    return Delay(Runtime::Current().Routines(), seconds);
}

} // namespace qel::engine
