// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <utility>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectCopier.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateStore.h"

namespace engine
{
namespace
{
/// No exception from a component crosses the frame loop: it is logged and the frame goes on.
template <class F> void Guarded(Component& c, const char* hook, F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        Log::Error("scene",
                   c.TypeName() + "." + hook + " on '" + c.gameObject().Path() + "' threw: " + e.what());
    }
}

// Each hook has a bit of its own, so State::hooks can hold a combination in one byte: Update and
// FixedUpdate together give 1 | 4 = 5, and ForEachUpdatable tests it with a single mask.
constexpr std::uint8_t kUpdateHook = 1;
constexpr std::uint8_t kLateUpdateHook = 2;
constexpr std::uint8_t kFixedUpdateHook = 4;

/// Which of Update, LateUpdate and FixedUpdate a component's class overrides. The base hooks do nothing, and
/// most components keep all three, so a frame that calls only overridden ones skips most calls (each with
/// its exception guard) while calling exactly the code it always did. The final overrider is read from the
/// component itself with GCC's bound member function extension; elsewhere every hook counts as overridden.
std::uint8_t HooksOf(Component& c)
{
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    using Hook = void (*)(Component*);
    struct Base
    {
        Hook update;
        Hook lateUpdate;
        Hook fixedUpdate;
    };
    // Worked out once, on the first call, from a plain Component whose three hooks are the base
    // ones. Only the function addresses are kept, so the probe can go at once.
    static const Base base = []
    {
        Component probe;
        return Base{(Hook)(probe.*(&Component::Update)), (Hook)(probe.*(&Component::LateUpdate)),
                    (Hook)(probe.*(&Component::FixedUpdate))};
    }();
    std::uint8_t hooks = 0;
    // A resolved address that differs from the base one means the class overrides the hook. A
    // class that overrides only LateUpdate ends up with 0 | 2 | 0 = 2, and MergePending then
    // enters it in lateList alone.
    hooks |= (Hook)(c.*(&Component::Update)) != base.update ? kUpdateHook : 0;
    hooks |= (Hook)(c.*(&Component::LateUpdate)) != base.lateUpdate ? kLateUpdateHook : 0;
    hooks |= (Hook)(c.*(&Component::FixedUpdate)) != base.fixedUpdate ? kFixedUpdateHook : 0;
    return hooks;
#pragma GCC diagnostic pop
#else
    (void)c;
    // All three bits (7) put the component in every list; hooks it does not override then cost a
    // call that does nothing.
    return kUpdateHook | kLateUpdateHook | kFixedUpdateHook;
#endif
}

// The order in which the update lists are kept: lower ExecutionOrder first, then the older
// component. Sequences are unique, so two different components never tie. The const_cast serves
// only to read the state; nothing is written through it.
bool HookOrder(const Component* a, const Component* b)
{
    int oa = a->ExecutionOrder();
    int ob = b->ExecutionOrder();
    if (oa != ob)
    {
        return oa < ob;
    }
    return const_cast<Component*>(a)->EngineState().sequence <
           const_cast<Component*>(b)->EngineState().sequence;
}
} // namespace

Engine::Engine(std::string folder)
    : dataFolder(std::move(folder)), templates(std::make_unique<TemplateStore>(*this))
{
    // Layer names are project settings; a project without the file keeps the single default layer.
    Result<std::string> text = ReadTextFile(dataFolder + "/project.json");
    // An unreadable file is passed over silently, and so is a valid document without a "layers"
    // array; only text that does not parse is logged.
    if (text)
    {
        Result<Json> doc = ParseJson(text.Value(), "project.json");
        if (doc && doc->contains("layers") && (*doc)["layers"].is_array())
        {
            const Json& names = (*doc)["layers"];
            // The position in the array is the layer number, so an entry that is not a string
            // leaves a gap rather than moving the later ones: ["A", null, "B"] names layers 0 and
            // 2. Entries from index 32 on are ignored.
            for (std::size_t i = 0; i < names.size() && i < 32; ++i)
            {
                if (names[i].is_string())
                {
                    layers.SetName(static_cast<int>(i), names[i].get<std::string>());
                }
            }
        }
        else if (!doc)
        {
            Log::Error("scene", doc.GetError().Message());
        }
    }
}

Engine::~Engine()
{
    // Objects go before systems, so components can still reach the services while they are destroyed.
    for (auto& o : objects)
    {
        // UnloadScene spares roots that carry this flag, so it is dropped first to make the unload
        // take them as well.
        o->surviveSceneLoad = false;
    }
    UnloadScene();
    systems.clear();
}

// --- Frame ------------------------------------------------------------------------------------------------

template <class F>
void Engine::ForEachUpdatable(const std::vector<Component*>& list, std::uint8_t hook, F&& f)
{
    // Indexes, not iterators: new components wait in pendingAdd, so the list does not change under us.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Component* c = list[i];
        Component::State& s = c->EngineState();
        // Tested again for each component at its turn, so one that an earlier hook in the same
        // pass disabled is skipped. Components enter the lists even while inactive, so the started
        // test is what keeps Update from running before Start.
        if ((s.hooks & hook) != 0 && s.started && !s.destroyed && c->IsActiveAndEnabled())
        {
            f(*c);
        }
    }
}

// Runs one frame in a fixed order that components and systems rely on. Hooks only request
// destruction, pooling and scene changes; those are carried out at the end, when no update list is
// being walked.
void Engine::Frame(double realSeconds)
{
    // 1. Clocks.
    double real = std::clamp(realSeconds, 0.0, Time::kMaxFrameTime);
    // Two clocks run side by side. With a real time of 0.02 and a timeScale of 0.5, game time
    // moves by 0.01 and unscaled time by 0.02; with a timeScale of 0 only the unscaled one moves.
    double dt = real * time.timeScale;
    time.unscaledDeltaTime = static_cast<float>(real);
    time.deltaTime = static_cast<float>(dt);
    time.time += dt;
    time.unscaledTime += real;
    ++time.frameCount;
    routines.BeginFrame(time.frameCount, time.time, time.unscaledTime);

    // 2. Fixed steps.
    fixedAccumulator += dt;
    // Runs as many whole steps as the accumulated game time holds and keeps the rest for later
    // frames: if the step were 0.02, a dt of 0.05 would run two steps and leave 0.01. The small
    // tolerance lets a step run when rounding left the sum a hair short of it.
    while (fixedAccumulator + 1e-9 >= Time::kFixedStep)
    {
        fixedAccumulator -= Time::kFixedStep;
        // Start goes before the merge because Start may create components. Those start in the same
        // pass and are then merged, so they take part in this very step.
        StartPending();
        MergePending();
        // FixedUpdate and FixedStep see the fixed step as deltaTime; the frame's own value is put
        // back after each step, before Update reads it. time.time is not moved between steps: it
        // already stands at the end of the frame.
        time.deltaTime = time.fixedDeltaTime;
        ForEachUpdatable(fixedList, kFixedUpdateHook,
                         [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (auto& s : systems)
        {
            s->FixedStep(Time::kFixedStep);
        }
        time.deltaTime = static_cast<float>(dt);
    }
    // The tolerance above can take a step that was not quite full, which leaves a tiny negative
    // remainder.
    if (fixedAccumulator < 0.0)
    {
        fixedAccumulator = 0.0;
    }

    // 3. Input.
    for (auto& s : systems)
    {
        s->ReadInput();
    }

    // 4. Start, then Update.
    StartPending();
    // Needed again after the fixed steps: they may have created components, and a frame may run no
    // fixed step at all.
    MergePending();
    ForEachUpdatable(updateList, kUpdateHook,
                     [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });

    // 5. Delayed calls, routines, LateUpdate.
    RunDelayedCalls();
    routines.Run();
    // There is no start or merge pass between Update and here, so a component created during
    // Update or a delayed call gets its first LateUpdate in a later frame.
    ForEachUpdatable(lateList, kLateUpdateHook,
                     [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });

    // 6. Animation. 7. Rendering.
    for (auto& s : systems)
    {
        // Animate gets both scaled and real time. The separate loops let every system finish
        // animating before any of them renders.
        s->Animate(dt, real);
    }
    for (auto& s : systems)
    {
        s->Render();
    }

    // 8. End of frame.
    ProcessDestroys();
    // Comes after the destroys, so systems do their end-of-frame work without the objects freed in
    // this frame, and before a requested scene replaces the current one.
    for (auto& s : systems)
    {
        s->EndOfFrame();
    }
    if (requestedScene >= 0)
    {
        // The request is taken and cleared before loading, so a LoadScene call made by the new
        // scene's Awake or OnEnable stays pending and is served at the end of the next frame.
        int n = requestedScene;
        requestedScene = -1;
        Status st = LoadSceneNow(n);
        if (!st)
        {
            Log::Error("scene", st.GetError().Message());
            // A scene that cannot load must not leave the player in front of nothing (or behind a closed
            // door): the game names a scene to fall back to.
            if (fallbackScene >= 0 && n != fallbackScene)
            {
                Log::Error("scene", "scene " + std::to_string(n) + " did not load; going to scene " +
                                        std::to_string(fallbackScene));
                // Tried once; if it fails too, the error is logged and the frame loop goes on.
                Status back = LoadSceneNow(fallbackScene);
                if (!back)
                {
                    Log::Error("scene", back.GetError().Message());
                }
            }
        }
    }
}

void Engine::RunFrames(int count, double frameSeconds)
{
    for (int i = 0; i < count; ++i)
    {
        Frame(frameSeconds);
    }
}

void Engine::RunSeconds(double seconds, double frameSeconds)
{
    double done = 0.0;
    // Without the tolerance rounding could add a frame: ten additions of 0.1 give slightly less
    // than 1.0, and an eleventh frame would run.
    while (done + 1e-9 < seconds)
    {
        Frame(frameSeconds);
        done += frameSeconds;
    }
}

// Runs Start on the queued components that are still active and enabled, each at most once per
// life. Frame calls it before each fixed step and once more before Update.
void Engine::StartPending()
{
    // Only components that became active and enabled since the last pass are queued, so a scene full of
    // never-enabled components costs nothing here. The queue is taken in creation order; Start may
    // create or enable components, which join the end of the queue and start in this same pass.
    if (pendingStart.empty())
    {
        return;
    }
    // References whose component is gone must leave first, because the comparison below
    // dereferences each entry without a null check.
    pendingStart.erase(
        std::remove_if(pendingStart.begin(), pendingStart.end(), [](const Ref<Component>& r) { return !r; }),
        pendingStart.end());
    // Queued in creation order nearly always (a scene's components are made in order), so the sort
    // is only paid for when something was queued out of turn.
    auto bySequence = [](const Ref<Component>& a, const Ref<Component>& b)
    { return a.Get()->EngineState().sequence < b.Get()->EngineState().sequence; };
    if (!std::is_sorted(pendingStart.begin(), pendingStart.end(), bySequence))
    {
        std::sort(pendingStart.begin(), pendingStart.end(), bySequence);
    }
    // Goes by index and rereads the size each time, because a Start hook may push to the queue,
    // which can move its storage.
    for (std::size_t i = 0; i < pendingStart.size(); ++i)
    {
        Component* c = pendingStart[i].Get();
        if (c == nullptr)
        {
            continue;
        }
        Component::State& s = c->EngineState();
        // Cleared before the tests below: QueueStart refuses a component whose flag is set, so one
        // skipped here could otherwise never be queued again.
        s.startQueued = false;
        if (s.destroyed || s.started || !c->IsActiveAndEnabled())
        {
            continue; // queued again when it next becomes active and enabled
        }
        // Set before the call, so a component that disables and enables itself inside Start is not
        // queued a second time. A Start that throws an exception Guarded logs still counts as
        // done, and the component goes on to get updates.
        s.started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    pendingStart.clear();
}

// Puts a component in line for StartPending. The startQueued flag keeps it to one entry however
// often it is switched off and on before the next pass; one that has already started is refused.
void Engine::QueueStart(Component& c)
{
    Component::State& s = c.EngineState();
    if (!s.live || s.destroyed || s.started || s.startQueued)
    {
        return;
    }
    s.startQueued = true;
    pendingStart.push_back(Ref<Component>(&c));
}

// Moves newly added components into the three update lists, which must stay sorted by HookOrder.
// Components that override none of the three hooks end up in no list.
void Engine::MergePending()
{
    if (pendingAdd.empty())
    {
        return;
    }
    std::vector<Component*> add;
    add.swap(pendingAdd);
    // A component may have been destroyed since it was added; it must not reach lists that hold
    // plain pointers.
    add.erase(std::remove_if(add.begin(), add.end(), [](Component* c) { return c->EngineState().destroyed; }),
              add.end());
    // Sorted on keys read once: the order is a virtual call, and the comparison would make it many
    // times per component. Sequences are unique, so this is the order HookOrder gives.
    struct Keyed
    {
        int order;
        std::uint64_t sequence;
        Component* component;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(add.size());
    for (Component* c : add)
    {
        keyed.push_back({c->ExecutionOrder(), c->EngineState().sequence, c});
    }
    // Components with (order, sequence) of (0, 7), (-5, 9) and (0, 3) come out as (-5, 9), (0, 3),
    // (0, 7).
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b)
              { return a.order != b.order ? a.order < b.order : a.sequence < b.sequence; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
    {
        add[i] = keyed[i].component;
    }
    std::vector<Component*> hooked;
    std::vector<Component*> merged;
    // Each list takes the part of the batch that overrides its hook. Picking from a sorted batch
    // keeps the order, which the merge below depends on.
    for (auto [list, hook] : {std::pair{&fixedList, kFixedUpdateHook}, std::pair{&updateList, kUpdateHook},
                              std::pair{&lateList, kLateUpdateHook}})
    {
        hooked.clear();
        for (Component* c : add)
        {
            if ((c->EngineState().hooks & hook) != 0)
            {
                hooked.push_back(c);
            }
        }
        if (hooked.empty())
        {
            continue;
        }
        merged.clear();
        merged.reserve(list->size() + hooked.size());
        // Merging two sorted ranges takes one pass, where sorting the whole list again would cost
        // more. It relies on the list still being in order, so a component's ExecutionOrder must
        // not change once it has been merged.
        std::merge(list->begin(), list->end(), hooked.begin(), hooked.end(), std::back_inserter(merged),
                   HookOrder);
        // The old list's storage stays in merged and is reused for the next list.
        list->swap(merged);
    }
}

// --- Components -------------------------------------------------------------------------------------------

void Engine::ComponentAdded(Component& c)
{
    ++structureVersion;
    Component::State& s = c.EngineState();
    // Must be set before ComponentActivated is called below: that method and QueueStart both
    // ignore a component that is not live.
    s.live = true;
    s.sequence = nextSequence++;
    // Read through virtual functions, so the component must be fully constructed by now;
    // MergePending depends on the result.
    s.hooks = HooksOf(c);
    // Queued even when its object is inactive. It then sits in the lists without being called
    // until it has started.
    pendingAdd.push_back(&c);
    if (c.gameObject().activeInHierarchy())
    {
        ComponentActivated(c);
    }
}

void Engine::ComponentActivated(Component& c)
{
    Component::State& s = c.EngineState();
    if (!s.live || s.destroyed)
    {
        return;
    }
    if (!s.awoken)
    {
        // Set before the call, so Awake runs once even if it switches its own object off and on.
        // Awake needs only an active object, while OnEnable below also needs the component itself
        // to be enabled.
        s.awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        // Awake may have deactivated the object again.
        if (!c.gameObject().activeInHierarchy())
        {
            return;
        }
    }
    if (c.IsEnabled())
    {
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    }
}

void Engine::ComponentDeactivated(Component& c)
{
    Component::State& s = c.EngineState();
    if (!s.live || s.destroyed)
    {
        return;
    }
    // OnDisable answers an earlier OnEnable, so it is left out for a component that never awoke or
    // is disabled.
    if (s.awoken && c.IsEnabled())
    {
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Routines stop even for a disabled component. Delayed calls are not touched here and can
    // still fire while the object is inactive.
    routines.StopAll(&c);
}

void Engine::Adopt(std::vector<std::unique_ptr<GameObject>> tree)
{
    // The pointers in tree are moved into objects, so plain ones are kept for the hook pass. They
    // also spare it from walking objects, which hooks may enlarge.
    std::vector<GameObject*> added;
    added.reserve(tree.size());
    for (auto& o : tree)
    {
        o->MarkLive(true);
        added.push_back(o.get());
        objects.push_back(std::move(o));
    }
    rootsDirty = true;
    ++structureVersion;
    // Awake and OnEnable run once the whole tree is live, so hooks can reach any object of it.
    for (GameObject* o : added)
    {
        // The size is read again on each turn because a hook may add components to the object
        // being walked.
        for (std::size_t i = 0; i < o->Components().size(); ++i)
        {
            Component& c = *o->Components()[i];
            // A component that is already live has its sequence and its place in pendingAdd;
            // adding it again would list it twice.
            if (!c.EngineState().live)
            {
                ComponentAdded(c);
            }
        }
    }
}

void Engine::RootsChanged()
{
    rootsDirty = true;
    ++structureVersion;
}

const std::vector<GameObject*>& Engine::Roots() const
{
    // Rebuilt on demand: objects are made, reparented and destroyed far more often than roots are read.
    if (rootsDirty)
    {
        // Refilled in place, so a reference returned earlier shows the new content, and code
        // walking it must not cause a rebuild meanwhile.
        roots.clear();
        for (const auto& o : objects)
        {
            // Destroyed objects stay in objects until DestroyPending frees them, hence the test.
            if (!o->IsDestroyed() && o->transform().GetParent() == nullptr)
            {
                roots.push_back(o.get());
            }
        }
        rootsDirty = false;
    }
    return roots;
}

// --- Objects
// ------------------------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent)
{
    auto o = std::make_unique<GameObject>(this, std::move(name));
    // The object lives on the heap, so this reference stays good when its owner moves into
    // objects. It ends when DestroyPending frees the object.
    GameObject& ref = *o;
    if (parent != nullptr)
    {
        // The parent link and the hierarchy flag are settled before the object is marked live.
        ref.transform().SetParent(&parent->transform(), false);
        ref.RecomputeHierarchyFlagSilently();
    }
    ref.MarkLive(true);
    objects.push_back(std::move(o));
    rootsDirty = true;
    ++structureVersion;
    return ref;
}

GameObject& Engine::Instantiate(const GameObject& source, Vec3 position, float rotationDegrees,
                                GameObject* parent)
{
    CopyContext ctx;
    std::vector<std::unique_ptr<GameObject>> tree = ObjectCopier::CopyTree(*this, source, ctx);
    // The front of the copied tree is the copy of source itself; the reference outlives the move
    // into Adopt.
    GameObject& root = *tree.front();
    if (parent != nullptr)
    {
        root.transform().SetParent(&parent->transform(), false);
    }
    // Place and hierarchy flag are set before Adopt, because Adopt runs Awake and OnEnable and
    // those should find the copy where it belongs. Start follows in the next StartPending.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotationDegrees);
    root.RecomputeHierarchyFlagSilently();
    Adopt(std::move(tree));
    return root;
}

// Hands out a retired copy of the same source when one can be reset, and makes a new copy
// otherwise. Sources are matched by address, not by content.
GameObject& Engine::InstantiatePooled(const GameObject& source, Vec3 position, float rotationDegrees)
{
    for (std::size_t i = 0; i < retired.size();)
    {
        if (retired[i].source != &source)
        {
            ++i;
            continue;
        }
        GameObject* copy = retired[i].copy.Get();
        // The entry leaves the pool before Reissue runs, since the hooks Reissue calls may ask for
        // a pooled copy themselves and change retired. Erasing moves the next entry to index i, so
        // i is not advanced.
        retired.erase(retired.begin() + static_cast<std::ptrdiff_t>(i));
        if (copy == nullptr || copy->IsDestroyed())
        {
            continue;
        }
        if (Reissue(*copy, source, position, rotationDegrees))
        {
            return *copy;
        }
        // Changed since it was made (a component added, a child moved): it cannot pass for a new copy.
        Destroy(*copy);
    }
    CopyContext ctx;
    std::vector<std::unique_ptr<GameObject>> tree = ObjectCopier::CopyTree(*this, source, ctx);
    GameObject& root = *tree.front();
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotationDegrees);
    root.RecomputeHierarchyFlagSilently();
    // Marks the root as pooled, which is what Retire looks for. Set before Adopt, so a hook that
    // retires the new copy at once already finds it.
    root.poolSource = &source;
    Adopt(std::move(tree));
    return root;
}

// Resets a retired copy to the state of source and runs its hooks again. On false the copy is not
// usable, and InstantiatePooled destroys it.
bool Engine::Reissue(GameObject& copy, const GameObject& source, Vec3 position, float rotationDegrees)
{
    // RetirePending left the copy inactive and without a parent; if either has changed, something
    // else has used it since.
    if (copy.activeSelf() || copy.transform().GetParent() != nullptr)
    {
        return false;
    }
    CopyContext ctx;
    std::vector<GameObject*> tree;
    if (!ObjectCopier::CopyOnto(source, copy, ctx, tree))
    {
        return false;
    }
    // Components start over as new ones do: unawoken, unstarted, and last in the hook order.
    std::vector<Component*> components;
    for (GameObject* o : tree)
    {
        for (const auto& owned : o->Components())
        {
            Component* c = owned.get();
            Component::State& s = c->EngineState();
            if (s.destroyed)
            {
                continue;
            }
            s.awoken = false;
            s.started = false;
            s.startQueued = false;
            // A new sequence changes the component's place in HookOrder. It is therefore taken out
            // of the sorted lists and queued in pendingAdd, so that MergePending inserts it at its
            // new place; left where it was, it would break the order the merge needs.
            s.sequence = nextSequence++;
            if (s.hooks != 0)
            {
                for (auto* list : {&fixedList, &updateList, &lateList})
                {
                    list->erase(std::remove(list->begin(), list->end(), c), list->end());
                }
            }
            // A copy retired before its first merge may still be waiting here, and a second entry
            // would make its hooks run twice a frame.
            pendingAdd.erase(std::remove(pendingAdd.begin(), pendingAdd.end(), c), pendingAdd.end());
            pendingAdd.push_back(c);
            components.push_back(c);
        }
    }
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotationDegrees);
    copy.RecomputeHierarchyFlagSilently();
    // As Adopt does: the hooks run once the whole copy is in place, in creation order.
    for (Component* c : components)
    {
        // Checked for each component, since a hook that ran earlier in this loop may have
        // deactivated part of the copy.
        if (c->gameObject().activeInHierarchy())
        {
            ComponentActivated(*c);
        }
    }
    return true;
}

// Returns a pooled object to its pool, or destroys one that did not come from InstantiatePooled.
// Either way the object stays in place for the rest of the frame, until ProcessDestroys.
void Engine::Retire(GameObject& object)
{
    if (!object.IsLive() || object.IsDestroyed())
    {
        return;
    }
    if (object.poolSource == nullptr)
    {
        Destroy(object);
        return;
    }
    pendingRetire.push_back(Ref<GameObject>(&object));
}

void Engine::RetirePending()
{
    std::vector<Ref<GameObject>> batch;
    // SetActive below runs OnDisable hooks, which may retire more objects. Those gather in the
    // emptied queue for the next pass instead of changing the one being walked.
    batch.swap(pendingRetire);
    for (const Ref<GameObject>& r : batch)
    {
        GameObject* o = r.Get();
        if (o == nullptr || o->IsDestroyed())
        {
            continue;
        }
        // Destroyed in the same frame: the destroy wins.
        if (std::any_of(pendingDestroy.begin(), pendingDestroy.end(),
                        [o](const Ref<GameObject>& d) { return d.Get() == o; }))
        {
            continue;
        }
        if (o->transform().GetParent() != nullptr)
        {
            Destroy(*o); // moved under another object since: it is no longer the pool's
            continue;
        }
        o->SetActive(false);
        // Walks the whole subtree with a stack of its own, as children carry routines and delayed
        // calls too.
        std::vector<GameObject*> stack{o};
        while (!stack.empty())
        {
            GameObject* node = stack.back();
            stack.pop_back();
            for (const auto& c : node->Components())
            {
                // Work left over from this use must not run on the object after it has been handed
                // out again.
                routines.StopAll(c.get());
                CancelCalls(*c, nullptr);
                c->RenewLife();
            }
            node->RenewLife();
            for (Transform* child : node->transform().GetChildren())
            {
                stack.push_back(&child->gameObject());
            }
        }
        // Entered last, once the subtree is inactive and its routines and calls are gone, so the
        // pool holds only copies ready for Reissue.
        retired.push_back({o->poolSource, Ref<GameObject>(o)});
    }
}

GameObject& Engine::Instantiate(const GameObject& source)
{
    return Instantiate(source, source.transform().GetPosition(), source.transform().GetRotation());
}

void Engine::Destroy(GameObject& object, double delay)
{
    if (!object.IsLive() || object.IsDestroyed())
    {
        return;
    }
    if (delay > 0.0)
    {
        // Due by game time, so a timeScale of 0 holds it back: a delay of 2 asked for at time 10
        // falls due at 12. A delay of zero or less goes straight to the queue below.
        delayedDestroys.push_back({Ref<GameObject>(&object), time.time + delay});
        return;
    }
    // Only queued, so the object can still be used until the end of the frame. Being queued twice
    // does no harm, as DestroyNow ignores an object already destroyed.
    pendingDestroy.push_back(Ref<GameObject>(&object));
}

void Engine::Destroy(Component& component)
{
    if (component.EngineState().live && !component.EngineState().destroyed)
    {
        pendingComponentDestroy.push_back(Ref<Component>(&component));
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) const
{
    // A slash makes it a path from a root; otherwise the name is looked for at any depth. Both
    // ways return active objects only.
    if (nameOrPath.find('/') != std::string_view::npos)
    {
        // FindByPath also finds inactive objects, and only its first match is tested: if that one
        // is inactive the result is null.
        GameObject* o = FindByPath(nameOrPath);
        return o != nullptr && o->activeInHierarchy() ? o : nullptr;
    }
    for (const auto& o : objects)
    {
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == nameOrPath)
        {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Engine::FindByPath(std::string_view path) const
{
    // "Shop/Door/Handle" splits into the root name "Shop" and the remainder "Door/Handle", which
    // the root's transform resolves.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& o : objects)
    {
        if (!o->IsDestroyed() && o->transform().GetParent() == nullptr && o->name == first)
        {
            // Several roots may share a name, so when one lacks the rest of the path the search
            // goes on to the next.
            if (Transform* t = o->transform().Find(rest))
            {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    for (const auto& o : objects)
    {
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag)
        {
            out.push_back(o.get());
        }
    }
    return out;
}

void Engine::DontDestroyOnLoad(GameObject& object)
{
    // UnloadScene looks at the flag on roots only, so it is set on the topmost ancestor. The whole
    // tree around the object survives, not just the object.
    Transform* t = &object.transform();
    while (t->GetParent() != nullptr)
    {
        t = t->GetParent();
    }
    t->gameObject().surviveSceneLoad = true;
}

// --- Destruction
// ----------------------------------------------------------------------------------------------

void Engine::DestroyNow(GameObject& object)
{
    // Reached when an object was queued twice, or queued along with an ancestor that has already
    // taken it down.
    if (object.IsDestroyed())
    {
        return;
    }
    // Children first in the hooks' eyes would surprise content; the object goes, then its subtree.
    if (object.activeInHierarchy())
    {
        // A pass of its own before any OnDestroy, so each OnDisable runs while none of this pass's
        // OnDestroy hooks has been called yet.
        for (auto& c : object.Components())
        {
            ComponentDeactivated(*c);
        }
    }
    for (auto& c : object.Components())
    {
        Component::State& s = c->EngineState();
        // A component that never awoke, such as one on an object that was never active, gets no
        // OnDestroy.
        if (s.awoken && !s.destroyed)
        {
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        // After OnDestroy, so that routines and calls which OnDestroy itself set up are removed as
        // well.
        routines.StopAll(c.get());
        CancelCalls(*c, nullptr);
        s.destroyed = true;
    }
    object.MarkDestroyed();
    // Marks the subtree too but frees nothing; DestroyPending releases the memory once no list
    // points at it.
    for (std::size_t i = 0; i < object.transform().GetChildCount(); ++i)
    {
        DestroyNow(object.transform().GetChild(i)->gameObject());
    }
}

void Engine::ProcessDestroys()
{
    // An entry is dropped when its target is already gone, or moved to pendingDestroy when due, so
    // it is destroyed in this same pass. The index advances only when nothing was erased.
    for (std::size_t i = 0; i < delayedDestroys.size();)
    {
        if (!delayedDestroys[i].target)
        {
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (delayedDestroys[i].due <= time.time + 1e-9)
        {
            pendingDestroy.push_back(delayedDestroys[i].target);
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
    // Retired first: a copy that can no longer be pooled is destroyed in the same pass.
    if (!pendingRetire.empty())
    {
        RetirePending();
    }
    if (!pendingDestroy.empty() || !pendingComponentDestroy.empty())
    {
        DestroyPending();
    }
}

void Engine::DestroyPending()
{
    // OnDestroy may destroy more; keep going until nothing is pending.
    bool anyObject = false;
    while (!pendingDestroy.empty() || !pendingComponentDestroy.empty())
    {
        std::vector<Ref<GameObject>> batch;
        // Swapped out so that an OnDestroy which destroys more objects fills the emptied queue and
        // not the batch being walked; the outer loop then takes those up.
        batch.swap(pendingDestroy);
        for (const Ref<GameObject>& r : batch)
        {
            if (GameObject* o = r.Get())
            {
                DestroyNow(*o);
                anyObject = true;
            }
        }
        std::vector<Ref<Component>> comps;
        comps.swap(pendingComponentDestroy);
        for (const Ref<Component>& r : comps)
        {
            // The component may have gone down with its object in the loop above, or stand in the
            // batch twice; either way its hooks must not run again.
            if (Component* c = r.Get(); c != nullptr && !c->EngineState().destroyed)
            {
                if (c->gameObject().activeInHierarchy())
                {
                    ComponentDeactivated(*c);
                }
                if (c->EngineState().awoken)
                {
                    Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
                }
                routines.StopAll(c);
                CancelCalls(*c, nullptr);
                c->EngineState().destroyed = true;
                ++structureVersion;
            }
        }
    }
    auto dead = [](Component* c) { return c->EngineState().destroyed; };
    // These lists and pendingAdd hold plain pointers, so dead components must leave them before
    // the code below frees any.
    for (auto* list : {&fixedList, &updateList, &lateList})
    {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    pendingAdd.erase(std::remove_if(pendingAdd.begin(), pendingAdd.end(), dead), pendingAdd.end());
    for (auto& o : objects)
    {
        if (!o->IsDestroyed())
        {
            // Only surviving objects need this; destroyed ones are freed whole, along with their
            // components.
            o->RemoveDestroyedComponents();
        }
    }
    if (anyObject)
    {
        // Unlink before freeing: a survivor's parent link must never point at freed memory.
        for (auto& o : objects)
        {
            if (o->IsDestroyed())
            {
                Transform* parent = o->transform().GetParent();
                // Only the top of a destroyed subtree hangs from a survivor. Links between two
                // destroyed objects can stay, as both are erased together.
                if (parent != nullptr && !parent->gameObject().IsDestroyed())
                {
                    o->transform().SetParent(nullptr, false);
                }
            }
        }
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); }),
                      objects.end());
        rootsDirty = true;
        ++structureVersion;
    }
}

// --- Delayed calls
// ------------------------------------------------------------------------------------------

void Engine::ScheduleCall(Component& c, void (*thunk)(Component&, const std::array<unsigned char, 16>&),
                          const std::array<unsigned char, 16>& key, double delay, double period)
{
    // A negative delay counts as none, and the due time follows game time. The plain owner pointer
    // is only compared; the component is reached through the Ref. While calls are being run the
    // new one goes to newCalls, so the list does not grow under the loop and a call made with no
    // delay from another call waits for the next frame.
    DelayedCall call{Ref<Component>(&c), &c,   thunk, key, time.time + std::max(0.0, delay), period,
                     nextCallSeq++,      false};
    (runningCalls ? newCalls : calls).push_back(std::move(call));
}

// Cancels the component's calls with the given key, or all of them when key is null.
void Engine::CancelCalls(const Component& c, const std::array<unsigned char, 16>* key)
{
    for (auto* list : {&calls, &newCalls})
    {
        for (DelayedCall& d : *list)
        {
            if (d.owner == &c && (key == nullptr || d.key == *key))
            {
                // Only marked, because this may be called from within a running call;
                // RunDelayedCalls removes marked entries when its loop is done.
                d.cancelled = true;
            }
        }
    }
}

bool Engine::HasCall(const Component& c, const std::array<unsigned char, 16>& key) const
{
    for (const auto* list : {&calls, &newCalls})
    {
        for (const DelayedCall& d : *list)
        {
            // A one-shot call is marked cancelled before it runs, so asked from inside that call
            // the answer is already false.
            if (d.owner == &c && d.key == key && !d.cancelled && d.target)
            {
                return true;
            }
        }
    }
    return false;
}

void Engine::RunDelayedCalls()
{
    runningCalls = true;
    // Calls fire in the order they fall due, then the order they were made: a repeating call fires at most
    // once a frame.
    std::sort(calls.begin(), calls.end(),
              [](const DelayedCall& a, const DelayedCall& b)
              { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    double now = time.time + 1e-9;
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        // The list is sorted by due time, so nothing after this entry can be due either.
        if (calls[i].due > now)
        {
            break;
        }
        if (calls[i].cancelled)
        {
            continue;
        }
        Component* target = calls[i].target.Get();
        if (target == nullptr || target->EngineState().destroyed)
        {
            calls[i].cancelled = true;
            continue;
        }
        if (calls[i].period > 0.0)
        {
            // Counted from the last due time, not from now, so the rhythm does not drift: due at
            // 1.0 with period 0.5 and run at 1.2, it is next due at 1.5. After a long frame it
            // catches up by one call a frame. Rescheduling comes before the call, so a call that
            // cancels itself stays cancelled.
            calls[i].due += calls[i].period;
        }
        else
        {
            calls[i].cancelled = true;
        }
        auto thunk = calls[i].thunk;
        auto key = calls[i].key;
        Guarded(*target, "delayed call", [&] { thunk(*target, key); });
    }
    // Takes out calls that have run, were cancelled or lost their target, all at once, since
    // erasing inside the loop would shift the indexes.
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const DelayedCall& d) { return d.cancelled; }),
                calls.end());
    // Calls made during the loop join now; one that was made and cancelled within it is dropped.
    for (DelayedCall& d : newCalls)
    {
        if (!d.cancelled)
        {
            calls.push_back(std::move(d));
        }
    }
    newCalls.clear();
    runningCalls = false;
}

// --- Scenes
// -------------------------------------------------------------------------------------------------

void Engine::LoadScene(int number)
{
    // Only noted; Frame loads it at its end, so the caller's scene stays intact until then. A
    // later request in the same frame replaces this one, and a negative number asks for nothing.
    requestedScene = number;
}

namespace
{
/// The scene list: {"scenes": {"0": "menu.json", "1": "chapter01.json", ...}}, numbers to files, so numbers
/// may have gaps (the credits stand after the chapters). An array is read as numbers 0, 1, 2, ...
Result<std::map<int, std::string>> ReadSceneList(const std::string& dataFolder)
{
    const std::string list = "scenes/scenes.json";
    Result<std::string> text = ReadTextFile(dataFolder + "/" + list);
    if (!text)
    {
        return Error{list, "", "cannot read the scene list"};
    }
    Result<Json> doc = ParseJson(text.Value(), list);
    if (!doc)
    {
        return doc.GetError();
    }
    auto it = doc->find("scenes");
    if (it == doc->end() || !(it->is_array() || it->is_object()))
    {
        return Error{list, "/scenes", "expected the scene files by number"};
    }
    std::map<int, std::string> scenes;
    if (it->is_array())
    {
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            if (!(*it)[i].is_string())
            {
                return Error{list, "/scenes/" + std::to_string(i), "expected a file name"};
            }
            scenes[static_cast<int>(i)] = (*it)[i].get<std::string>();
        }
    }
    else
    {
        for (const auto& [key, value] : it->items())
        {
            // The whole key must be a number from 0 to 999: "12" is taken, while "12a" stops at
            // the "a" and is refused. A value too large for long is clamped by strtol and so fails
            // the range test. Keys such as "1" and "01" mean the same number, and the one read
            // later wins.
            char* end = nullptr;
            long n = std::strtol(key.c_str(), &end, 10);
            if (key.empty() || end == nullptr || *end != '\0' || n < 0 || n > 999 || !value.is_string())
            {
                return Error{list, "/scenes/" + key, "expected a scene number and a file name"};
            }
            scenes[static_cast<int>(n)] = value.get<std::string>();
        }
    }
    // Scene files are content names like any other: one that climbs out of data/scenes/ would load
    // whatever file the list points at.
    for (const auto& [n, file] : scenes)
    {
        // One bad name rejects the whole list, so no scene loads until it is put right.
        if (Status s = CheckResourceName(file); !s)
        {
            return Error{list, "/scenes/" + std::to_string(n), "scene file: " + s.GetError().reason};
        }
    }
    return scenes;
}
} // namespace

const std::map<int, std::string>* Engine::SceneList(Error* error) const
{
    // Read once: the list does not change during a run. A list that fails to read is tried again next time.
    if (!sceneList)
    {
        auto scenes = ReadSceneList(dataFolder);
        if (!scenes)
        {
            if (error != nullptr)
            {
                *error = scenes.GetError();
            }
            return nullptr;
        }
        // Only a list that was read in full is kept. Callers get a pointer into this cached copy,
        // not a list of their own.
        sceneList = std::move(scenes.Value());
    }
    return &*sceneList;
}

// The numbers in ascending order, as the map keeps them; empty when the list cannot be read.
std::vector<int> Engine::SceneNumbers() const
{
    std::vector<int> numbers;
    if (const auto* scenes = SceneList(nullptr))
    {
        for (const auto& [n, file] : *scenes)
        {
            numbers.push_back(n);
        }
    }
    return numbers;
}

int Engine::SceneCount() const
{
    // How many scenes there are, not the highest number: scenes 0, 1 and 5 give 3.
    return static_cast<int>(SceneNumbers().size());
}

Result<std::string> Engine::SceneFile(int number) const
{
    Error error;
    const auto* scenes = SceneList(&error);
    if (scenes == nullptr)
    {
        return error;
    }
    auto it = scenes->find(number);
    if (it == scenes->end())
    {
        return Error{"scenes/scenes.json", "/scenes", "no scene number " + std::to_string(number)};
    }
    // Relative to the data folder, so "menu.json" becomes "scenes/menu.json"; LoadSceneNow puts
    // the folder in front.
    return "scenes/" + it->second;
}

void Engine::UnloadScene()
{
    for (auto& o : objects)
    {
        // Roots are enough, because DestroyNow takes the subtree along.
        if (o->transform().GetParent() == nullptr && !o->surviveSceneLoad)
        {
            pendingDestroy.push_back(Ref<GameObject>(o.get()));
        }
    }
    // Waiting destroys do not carry over into the next scene, whatever their target.
    delayedDestroys.clear();
    // Carried out at once instead of at the end of a frame, so the old objects are freed before a
    // new scene is built.
    ProcessDestroys();
    // Starts queued by the freed components are dropped, while those of surviving objects stay.
    pendingStart.erase(
        std::remove_if(pendingStart.begin(), pendingStart.end(), [](const Ref<Component>& r) { return !r; }),
        pendingStart.end());
}

Status Engine::LoadSceneNow(int number)
{
    // Everything up to the parsed document is checked before anything is unloaded, so a missing or
    // malformed file leaves the running scene as it was.
    Result<std::string> file = SceneFile(number);
    if (!file)
    {
        return file.GetError();
    }
    Result<std::string> text = ReadTextFile(dataFolder + "/" + file.Value());
    if (!text)
    {
        return Error{file.Value(), "", "cannot read the scene file"};
    }
    Result<Json> doc = ParseJson(text.Value(), file.Value());
    if (!doc)
    {
        return doc.GetError();
    }
    UnloadScene();
    // Drops a request made by the old scene's OnDisable or OnDestroy hooks, which would otherwise
    // replace the new scene a frame later.
    requestedScene = -1;
    SceneLoader loader(*this);
    auto tree = loader.LoadScene(doc.Value(), file.Value());
    if (!tree)
    {
        // The old scene is already gone here, so the number changes even though the new one could
        // not be built.
        activeScene = number;
        return tree.GetError();
    }
    // Set before Adopt, so Awake and OnEnable in the new scene already see its number.
    activeScene = number;
    Adopt(std::move(tree.Value()));
    for (auto& s : systems)
    {
        // Systems hear of the scene after its Awake and OnEnable hooks but before its Start hooks,
        // which wait for the next StartPending.
        s->SceneLoaded(number);
    }
    return {};
}

} // namespace engine
