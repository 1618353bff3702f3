// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/render/Sprite.h"

namespace engine
{

struct PropertyBinding;

/// The kinds of parameter an animator state machine reads.
enum class AnimParameterKind
{
    Trigger,
    Bool,
    Int,
    Float
};

/// One parameter of a controller with its default value. Triggers and bools keep theirs in boolValue.
struct AnimParameterDef
{
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Trigger;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
};

/// A value a track key holds; which member counts depends on the property's kind.
struct AnimValue
{
    float number = 0.0f;
    Vec3 vector{};
    Color color{};
    bool flag = false;
    SpriteRef sprite;
};

/// One key of a track: a value at a clip time in seconds.
struct AnimKey
{
    double time = 0.0;
    AnimValue value;
};

/// Keys for one property of one object under the animator ("" is the animator's own object).
struct AnimTrack
{
    std::string path;
    std::string property;
    const PropertyBinding* binding = nullptr;
    /// Sorted by time.
    std::vector<AnimKey> keys;
    /// Index of this track among all tracks of the controller, so animators keep one bound target per track.
    std::size_t globalIndex = 0;

    /// The value at clip time t: stepped for sprites and activation, linear for the rest; held before the
    /// first key and after the last.
    AnimValue Sample(double t) const;
};

/// A call, at a clip time, of an operation on the components of the animator's object.
struct AnimEventDef
{
    double time = 0.0;
    std::string operation;
};

/// Tracks and events over a length of time.
struct AnimClip
{
    std::string name;
    /// Seconds; the last key or event unless content sets it.
    double length = 0.0;
    std::vector<AnimTrack> tracks;
    /// Sorted by time; events at the same time keep their order in the file.
    std::vector<AnimEventDef> events;
};

/// A state of the machine: the clip it plays, how fast and whether it loops.
struct AnimStateDef
{
    std::string name;
    /// Index into AnimatorController::Clips(), or -1 for a state that plays nothing.
    int clip = -1;
    float speed = 1.0f;
    bool loop = false;
};

enum class AnimConditionMode
{
    /// The trigger is set (consumed when the transition is taken).
    TriggerSet,
    BoolEquals,
    IntEquals,
    IntNotEquals,
    IntGreater,
    IntLess,
    FloatGreater,
    FloatLess
};

struct AnimConditionDef
{
    int parameter = -1;
    AnimConditionMode mode = AnimConditionMode::TriggerSet;
    bool boolValue = true;
    int intValue = 0;
    float floatValue = 0.0f;
};

/// A switch from one state (or from any state, from == -1) to another when all conditions hold and,
/// when hasExitTime, the source state has played to exitTime (a fraction of its clip).
struct AnimTransitionDef
{
    int from = -1;
    int to = -1;
    std::vector<AnimConditionDef> conditions;
    bool hasExitTime = false;
    double exitTime = 1.0;
    /// Only for transitions from any state: may it restart the state it leads to? (Triggers make this
    /// safe; a bool condition that stays true would restart the state every frame.)
    bool canTransitionToSelf = true;
};

/// A state machine loaded from data/anim/<name>.json ("format": "repairshift-anim", "version": 1). Shared,
/// read-only, by every animator that names it; each animator keeps its own state and parameters.
///
/// File layout:
///   parameters:  [{"name", "type": "trigger"|"bool"|"int"|"float", "default"}]
///   clips:       {"<clip>": {"length"?, "tracks": [{"path", "property", "keys": [{"t", "value"}]}],
///                            "events": [{"t", "operation"}]}}
///   states:      [{"name", "clip"?, "speed"?, "loop"?}]
///   defaultState: "<state>" (the first state when absent)
///   transitions: [{"from": "<state>"|"Any", "to", "conditions": [{"parameter", "mode"?, "value"?}],
///                  "exitTime"?, "duration"?, "canTransitionToSelf"?}]
/// Condition modes: "set" (triggers), "equals" (bool, int), "notEquals", "greater", "less" (int, float).
///
/// A controller may be derived from another ("base": "<name>" in the same folder): it is the base with its
/// own parameters and states put in place of the base's of the same name (or after them), its own clips by
/// name, and its own transitions and defaultState, when it has them, instead of the base's. "spriteSets":
/// {"machine_1": "machine_4"} then renames the sprites of every sprite track: "machine_1_idle" becomes
/// "machine_4_idle". A missing base, a cycle of bases and a set that renames nothing are errors.
class AnimatorController final
{
public:
    /// Reads and checks a controller. Every name inside the file (states, clips, parameters, properties)
    /// must resolve; the error names the file and the JSON pointer of the field.
    [[nodiscard]] static Result<std::shared_ptr<AnimatorController>> Parse(const Json& json,
                                                                           const std::string& file);
    /// Reads the file at path (data/anim/<name>.json), merged onto its base when it names one, and parses it.
    [[nodiscard]] static Result<std::shared_ptr<AnimatorController>> LoadFile(const std::string& path,
                                                                              const std::string& name);

    const std::string& Name() const { return name; }
    const std::vector<AnimParameterDef>& Parameters() const { return parameters; }
    const std::vector<AnimStateDef>& States() const { return states; }
    const std::vector<AnimClip>& Clips() const { return clips; }
    const std::vector<AnimTransitionDef>& Transitions() const { return transitions; }
    /// The indexes into Transitions() of those from one state (-1: from any state), in file order.
    const std::vector<int>& TransitionsFrom(int state) const
    {
        static const std::vector<int> none;
        const auto slot = static_cast<std::size_t>(state + 1);
        return state >= -1 && slot < transitionsFrom.size() ? transitionsFrom[slot] : none;
    }
    int DefaultState() const { return defaultState; }
    /// The number of tracks over all clips.
    std::size_t TrackCount() const { return trackCount; }

    /// Index of the parameter or state with this name, or -1.
    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;

    /// Sets the sprite each sprite key names to lookup(name); the AnimationSystem calls this with the
    /// sprite library once it has one.
    template <class F> void ResolveSprites(F&& lookup);

private:
    std::string name;
    std::vector<AnimParameterDef> parameters;
    std::vector<AnimStateDef> states;
    std::vector<AnimClip> clips;
    std::vector<AnimTransitionDef> transitions;
    /// Per state plus one (slot 0: from any state), so an animator looks only at the transitions that
    /// can leave the state it is in.
    std::vector<std::vector<int>> transitionsFrom;
    int defaultState = 0;
    std::size_t trackCount = 0;
};

} // namespace engine

#include "platform/anim/PropertyBinding.h"

namespace engine
{
template <class F> void AnimatorController::ResolveSprites(F&& lookup)
{
    for (AnimClip& clip : clips)
    {
        for (AnimTrack& track : clip.tracks)
        {
            if (track.binding == nullptr || track.binding->kind != AnimValueKind::Sprite)
            {
                continue;
            }
            for (AnimKey& key : track.keys)
            {
                if (!key.value.sprite.name.empty())
                {
                    key.value.sprite.sprite = lookup(key.value.sprite.name);
                }
            }
        }
    }
}
} // namespace engine
