// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace engine
{

class TemplateStore;

/// The running game: its objects, clocks, routines, delayed calls, systems and scenes.
///
/// Frame order (Frame()):
///  1. clocks: real frame time capped at 1/3 s, game time scaled by timeScale;
///  2. fixed steps of 0.02 s of game time: FixedUpdate of all, then each system's FixedStep (physics and
///     its contact callbacks);
///  3. systems read input;
///  4. Start of new components, then Update of all;
///  5. delayed calls that are due, then routines whose wait is over, then LateUpdate;
///  6. systems animate;
///  7. systems render;
///  8. end of frame: pending destroys, systems' EndOfFrame, then a requested scene load.
class Engine final
{
public:
    /// The engine reads content from dataFolder (scenes, templates, project settings).
    explicit Engine(std::string dataFolder);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- Clocks and the frame --------------------------------------------------------------------------
    Time time;
    Random random;
    /// Runs one frame that took realSeconds of real time.
    void Frame(double realSeconds);
    /// Runs frames at a fixed real frame time (headless runs, tests).
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
    /// Runs frames until the given real seconds have passed.
    void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    // --- Objects --------------------------------------------------------------------------------------
    /// Makes a live, active object (a root, or a child of parent).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Copies source (a template or a live object) with its components, field values and children.
    /// References that point inside the source are remapped to the copy. The copy is live and awake.
    GameObject& Instantiate(const GameObject& source, Vec3 position, float rotationDegrees = 0.0f,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& source);
    /// Instantiate (as a root) for objects made and dropped many times a minute, such as one-shot sounds:
    /// a copy of source that was retired is made a copy of source again in place, with the values, flags
    /// and transform Instantiate would give and Awake, OnEnable and Start run again, and handed out;
    /// without one, a new copy is made. A reused copy is no new object, so StructureVersion does not move.
    /// Components must not keep state outside their fields from one life to the next (a retired copy was
    /// deactivated, so whatever OnDisable clears is clear).
    GameObject& InstantiatePooled(const GameObject& source, Vec3 position, float rotationDegrees = 0.0f);
    /// Ends a pooled copy's life at the end of this frame as Destroy would for everyone else: it is
    /// deactivated, its routines and delayed calls end and every handle to it or its components tests
    /// false. It then waits, inactive, for InstantiatePooled. Any other object is destroyed.
    void Retire(GameObject& object);
    /// Destroys the object and its children at the end of this frame, or after delay seconds of game time.
    void Destroy(GameObject& object, double delay = 0.0);
    void Destroy(Component& component);
    /// The first active object with this name, or with this path of names ("Level/Generator 2").
    GameObject* Find(std::string_view nameOrPath) const;
    /// Any object (active or not) by path from a root.
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const
    {
        for (const auto& o : objects)
        {
            if (!o->IsDestroyed() && o->activeInHierarchy())
            {
                if (T* t = o->GetComponent<T>())
                {
                    return t;
                }
            }
        }
        return nullptr;
    }
    /// Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// The live objects without a parent, in creation order.
    const std::vector<GameObject*>& Roots() const;
    std::size_t ObjectCount() const { return objects.size(); }
    /// Moves on whenever an object is made, reparented or destroyed, or a component is added or destroyed:
    /// a reader that keeps its own list of objects or components rebuilds it only when this changed.
    std::uint64_t StructureVersion() const { return structureVersion; }

    // --- Scenes ---------------------------------------------------------------------------------------
    /// Loads scene number n at the end of this frame.
    /// The scene a requested load falls back to when it fails (-1: none, the failure is only logged).
    void SetFallbackScene(int number) { fallbackScene = number; }
    void LoadScene(int number);
    /// Loads now (before the first frame, or from tests); returns the loader's error if any.
    Status LoadSceneNow(int number);
    int GetActiveScene() const { return activeScene; }
    /// The scene list (data/scenes/scenes.json) maps numbers to files.
    Result<std::string> SceneFile(int number) const;
    int SceneCount() const;
    /// The numbers the scene list names, in order.
    std::vector<int> SceneNumbers() const;

    // --- Types, layers, templates, systems ------------------------------------------------------------
    ComponentRegistry& Registry() { return registry; }
    Layers& GetLayers() { return layers; }
    TemplateStore& Templates() { return *templates; }
    const std::string& DataFolder() const { return dataFolder; }

    /// Adds a service; systems are stepped in the order they were added.
    template <class T> T& AddSystem(std::unique_ptr<T> system)
    {
        T& ref = *system;
        systemsByType[typeid(T)] = system.get();
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const
    {
        auto it = systemsByType.find(typeid(T));
        return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    RoutineScheduler& Routines() { return routines; }

    // --- Used by components and loaders ---------------------------------------------------------------
    /// Makes a tree of inert objects (built by a loader or a copy) live: adds them to the scene, then
    /// runs Awake and OnEnable in creation order for the ones active in the hierarchy.
    void Adopt(std::vector<std::unique_ptr<GameObject>> tree);
    void ComponentAdded(Component& c);
    void ComponentActivated(Component& c);
    void ComponentDeactivated(Component& c);
    /// A component that has just become active and enabled joins the start queue (once) unless it has
    /// started already; the next start pass starts it if it still is active and enabled then.
    void QueueStart(Component& c);
    void ScheduleCall(Component& c, void (*thunk)(Component&, const std::array<unsigned char, 16>&),
                      const std::array<unsigned char, 16>& key, double delay, double period);
    void CancelCalls(const Component& c, const std::array<unsigned char, 16>* key);
    bool HasCall(const Component& c, const std::array<unsigned char, 16>& key) const;
    void RootsChanged();

private:
    struct DelayedCall
    {
        Ref<Component> target;
        const Component* owner;
        void (*thunk)(Component&, const std::array<unsigned char, 16>&);
        std::array<unsigned char, 16> key;
        double due;
        double period;
        std::uint64_t seq;
        bool cancelled;
    };
    struct DelayedDestroy
    {
        Ref<GameObject> target;
        double due;
    };

    void StartPending();
    void MergePending();
    void RunDelayedCalls();
    void ProcessDestroys();
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void RetirePending();
    bool Reissue(GameObject& copy, const GameObject& source, Vec3 position, float rotationDegrees);
    void UnloadScene();
    /// The scene list, read on first use; null (and the reason in error) when it cannot be read.
    const std::map<int, std::string>* SceneList(Error* error) const;
    template <class F> void ForEachUpdatable(const std::vector<Component*>& list, std::uint8_t hook, F&& f);

    std::string dataFolder;
    ComponentRegistry registry;
    Layers layers;
    std::unique_ptr<TemplateStore> templates;
    RoutineScheduler routines;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType;

    std::vector<std::unique_ptr<GameObject>> objects;
    mutable std::vector<GameObject*> roots;
    /// The components whose class overrides FixedUpdate, Update or LateUpdate, each list in hook order
    /// (execution order, then creation): a frame walks only the components it calls, not every one.
    std::vector<Component*> fixedList;
    std::vector<Component*> updateList;
    std::vector<Component*> lateList;
    std::vector<Component*> pendingAdd;
    std::vector<Ref<Component>> pendingStart;
    std::vector<DelayedCall> calls;
    std::vector<DelayedCall> newCalls;
    bool runningCalls = false;
    std::vector<Ref<GameObject>> pendingDestroy;
    std::vector<Ref<Component>> pendingComponentDestroy;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<GameObject>> pendingRetire;
    struct RetiredCopy
    {
        const GameObject* source;
        Ref<GameObject> copy;
    };
    /// Pooled copies waiting for InstantiatePooled, oldest first.
    std::vector<RetiredCopy> retired;
    std::uint64_t nextSequence = 1;
    std::uint64_t nextCallSeq = 1;
    double fixedAccumulator = 0.0;
    int activeScene = -1;
    int requestedScene = -1;
    int fallbackScene = -1;
    mutable bool rootsDirty = false;
    std::uint64_t structureVersion = 0;
    mutable std::optional<std::map<int, std::string>> sceneList;
};

} // namespace engine
