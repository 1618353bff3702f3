// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Result.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{

class AnimationSystem;
class ComponentRegistry;

/// Which clock an animator follows.
enum class AnimatorUpdateMode
{
    /// Game time: stands still while the time scale is 0.
    Normal,
    /// Real time: overlays, doors, menus and cutscenes, which play while the game is frozen.
    UnscaledTime
};

/// A controller named in content ("door" is data/anim/door.json), with the loaded controller once known.
struct AnimatorControllerRef
{
    std::string name;
    std::shared_ptr<const AnimatorController> controller;

    bool operator==(const AnimatorControllerRef& o) const
    {
        return name == o.name && controller == o.controller;
    }
};

template <> struct FieldTraits<AnimatorControllerRef>
{
    /// A controller name; loaded (and its errors reported) at once when the engine has an AnimationSystem.
    static std::string Load(const Json& j, AnimatorControllerRef& v, LoadContext& ctx);
    static void Copy(const AnimatorControllerRef& from, AnimatorControllerRef& to, CopyContext&)
    {
        to = from;
    }
};

template <> struct FieldTraits<AnimatorUpdateMode>
{
    /// "Normal" or "UnscaledTime".
    static std::string Load(const Json& j, AnimatorUpdateMode& v, LoadContext& ctx);
    static void Copy(const AnimatorUpdateMode& from, AnimatorUpdateMode& to, CopyContext&) { to = from; }
};

/// Runs a controller's state machine on its object: keeps the parameters, the current state and its time,
/// writes the clip's tracks to the object and its children, and calls animation events by name on the
/// components of its own object. The AnimationSystem advances it in frame phase 6.
///
/// Parameters may be set from Awake on; names that the controller does not have are warned about once
/// each and otherwise ignored. Deactivating the object puts the animator back to its default state and
/// parameter defaults (an object reused from a pool starts its animation afresh); disabling only the
/// component pauses it where it is.
class Animator : public Component
{
public:
    /// Seconds; ends of intervals are compared with this slack so that sums of frame times that should
    /// land exactly on a key or event (0.1 × 5 = 0.5) do.
    static constexpr double kTimeEpsilon = 1e-9;
    /// A looping clip far shorter than a frame fires the events of at most this many of its loops per
    /// frame; the rest are skipped rather than stalling the frame.
    static constexpr int kMaxLoopsPerFrame = 64;

    Animator() = default;
    ~Animator() override;

    AnimatorControllerRef controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Plays every state this many times faster; a scene slows a shared controller's clips with it
    /// (a slower fall for a hazard whose impact comes later). Negative values hold the animation still.
    float speed = 1.0f;

    void Describe(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Binds another controller by name (loaded through the AnimationSystem) or an already loaded one.
    /// Parameters and state start from the new controller's defaults. Returns the load error, if any.
    Status SetController(const std::string& name);
    void SetController(std::shared_ptr<const AnimatorController> loaded);

    // --- Parameters -------------------------------------------------------------------------------------
    /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    /// False, 0 or 0.0 for a name the controller does not have (warned once).
    bool GetBool(std::string_view name);
    int GetInteger(std::string_view name);
    float GetFloat(std::string_view name);
    /// Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // --- States -----------------------------------------------------------------------------------------
    /// Jumps to a state and plays it from its start (also when it is the current one); its events at time
    /// 0 fire in the next animation phase. An unknown name is warned once and changes nothing.
    void Play(std::string_view stateName);
    /// The current state's name; empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    /// Seconds of clip time played in the current state (not wrapped at loops).
    double GetStateTime() const { return stateTime; }
    /// Clip time over clip length: the whole part counts completed loops; 1 for a state with an empty clip.
    double GetNormalizedTime() const;

    /// Problems found when binding to the object (an event no component answers, a track whose target is
    /// missing). Each is also logged as an error when found; tests read them here.
    const std::vector<Error>& GetErrors() const { return errors; }

    /// Advances by this frame's time and fires events; called by the AnimationSystem only.
    void Step(double gameDt, double realDt);

private:
    struct ParameterValue
    {
        bool flag = false;
        int integer = 0;
        float number = 0.0f;
    };
    struct BoundTrack
    {
        Ref<GameObject> object;
        Ref<Component> component;
        bool bound = false;
        bool written = false;
        std::size_t lastKey = 0;
        AnimValue last;
    };

    void Bind();
    void BindTargets();
    void ResetToDefaults();
    void EnterState(int state);
    /// Fires the events of the current clip with times in (from, to], looping as the state does. Returns
    /// false when an event changed the state or switched the animator off, so the caller stops.
    bool FireEvents(double from, double to);
    bool FireEntryEvents();
    bool FireEvent(const AnimEventDef& e);
    bool TryTransition(double previousNormalized);
    bool ConditionsHold(const AnimTransitionDef& t) const;
    bool ExitTimeReached(const AnimTransitionDef& t, double previousNormalized) const;
    void ApplyTracks();
    /// The parameter's index when it exists with this kind, else -1 after a warning (once per name).
    int Parameter(std::string_view name, AnimParameterKind kind, const char* use);
    void WarnOnce(const std::string& key, const std::string& message);
    const AnimClip* CurrentClip() const;
    bool StillRunning(std::uint64_t epochBefore);

    AnimationSystem* system = nullptr;
    std::vector<ParameterValue> values;
    std::vector<BoundTrack> tracks;
    /// Events (by clip, then index) that no component on the object answers; skipped when they come due.
    std::vector<std::vector<bool>> eventMissing;
    std::vector<Ref<Component>> callScratch;
    std::unordered_set<std::string> warned;
    std::vector<Error> errors;
    int state = -1;
    double stateTime = 0.0;
    bool entryPending = false;
    bool targetsBound = false;
    /// Bumped whenever the state changes under the animator, so a running advance can tell it must stop.
    std::uint64_t epoch = 0;
};

/// Registers the animation component types with their content names.
void RegisterAnimComponents(ComponentRegistry& registry);

} // namespace engine
