// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// Design notes: the order of one animator's step
//
// A step (1) fires the events at time 0 of a state entered by Play() or by a reset since the last step,
// (2) advances the state's time by dt × speed and fires every event whose time the advance crossed, in
// time order, each loop of a looping clip again, (3) takes at most one transition (any-state transitions
// first, then the current state's, each in file order) and fires the new state's events at time 0 at once,
// and (4) writes the current clip's tracks.
//
// Events take the interval (from, to]: an event exactly at a frame's end fires in that frame and not in
// the next, so each fires once however the frame times fall. Events at 0 are the one exception (nothing
// crosses 0), so they fire when the state is entered, and on each wrap of a loop.
//
// An event may change the animator under us: deactivate its object (which resets it), call Play(), or
// disable it. The epoch counter tells the step to stop there rather than go on with a state it no longer
// has. Only one transition per step: a chain of zero-time transitions takes one frame per link, which
// keeps a cycle of always-true conditions from freezing the frame.
//
// Tracks are written only when their value changes (or the state was just entered): writing a transform
// bumps its version, which the physics reads as "content moved this body", and writing every frame would
// also undo changes game code makes to properties the clip keys only once.

namespace engine
{
namespace
{

// Plays a controller's state machine on one object. Awake registers with the AnimationSystem, and
// Bind resets the parameters and enters the default state; once the component has started,
// BindTargets ties the clips' tracks to objects and components. The parameter setters only store
// values, which Step reads to choose a transition after moving time and firing events, before it
// writes the tracks. EnterState and ResetToDefaults raise epoch, and the firing and writing code
// compares it to notice that an event or a track write has changed the state beneath it.
bool SameValue(AnimValueKind kind, const AnimValue& a, const AnimValue& b)
{
    switch (kind)
    {
    case AnimValueKind::Number:
        return a.number == b.number;
    case AnimValueKind::Vector:
        return a.vector == b.vector;
    case AnimValueKind::Color:
        return a.color == b.color;
    case AnimValueKind::Flag:
        return a.flag == b.flag;
    case AnimValueKind::Sprite:
        return a.sprite.name == b.sprite.name && a.sprite.sprite == b.sprite.sprite;
    }
    return false;
}

const char* KindName(AnimParameterKind kind)
{
    switch (kind)
    {
    case AnimParameterKind::Trigger:
        return "trigger";
    case AnimParameterKind::Bool:
        return "bool";
    case AnimParameterKind::Int:
        return "int";
    case AnimParameterKind::Float:
        return "float";
    }
    return "?";
}

const std::string kNoState;

} // namespace

std::string FieldTraits<AnimatorControllerRef>::Load(const Json& j, AnimatorControllerRef& v,
                                                     LoadContext& ctx)
{
    if (j.is_null())
    {
        v = {};
        return {};
    }
    if (!j.is_string())
    {
        return "expected a controller name";
    }
    v.name = j.get<std::string>();
    v.controller.reset();
    // With no engine or no AnimationSystem at load time only the name is kept, and Bind loads the
    // controller by that name later.
    if (ctx.engine != nullptr)
    {
        if (AnimationSystem* s = ctx.engine->GetSystem<AnimationSystem>())
        {
            auto c = s->GetController(v.name);
            if (!c)
            {
                return "controller '" + v.name + "': " + c.GetError().Message();
            }
            v.controller = *c;
        }
    }
    return {};
}

std::string FieldTraits<AnimatorUpdateMode>::Load(const Json& j, AnimatorUpdateMode& v, LoadContext&)
{
    if (j == "Normal")
    {
        v = AnimatorUpdateMode::Normal;
        return {};
    }
    if (j == "UnscaledTime")
    {
        v = AnimatorUpdateMode::UnscaledTime;
        return {};
    }
    return "expected \"Normal\" or \"UnscaledTime\"";
}

Animator::~Animator()
{
    // OnDestroy nulls system, so this acts only when the animator is deleted without that call;
    // the system's list would otherwise keep a dangling pointer.
    if (system != nullptr)
    {
        system->Remove(*this);
    }
}

void Animator::Describe(Fields& f)
{
    f("controller", controller)("updateMode", updateMode)("speed", speed);
}

void Animator::Awake()
{
    system = GetEngine().GetSystem<AnimationSystem>();
    if (system == nullptr)
    {
        Log::Warn("anim", "no AnimationSystem in the engine; the animator on '" + gameObject().Path() +
                              "' stands still");
        return;
    }
    system->Add(*this);
    // Bind needs system to be set, as it may have to load a controller known only by name so far.
    // Track targets wait for Start.
    Bind();
}

void Animator::Start()
{
    BindTargets();
}

void Animator::OnDisable()
{
    // A component disabled on an active object pauses; an object that goes inactive starts over.
    if (!gameObject().activeInHierarchy())
    {
        ResetToDefaults();
    }
}

void Animator::OnDestroy()
{
    if (system != nullptr)
    {
        system->Remove(*this);
        system = nullptr;
    }
}

Status Animator::SetController(const std::string& name)
{
    // system is null before Awake, so the engine is asked directly; this lets a controller be set
    // on an animator that has not woken yet.
    AnimationSystem* s = system != nullptr ? system : GetEngine().GetSystem<AnimationSystem>();
    if (s == nullptr)
    {
        return Error{"anim/" + name + ".json", "", "no AnimationSystem in the engine"};
    }
    auto loaded = s->GetController(name);
    // Nothing has been touched at this point, so after a failure the animator keeps its current
    // controller and state.
    if (!loaded)
    {
        return loaded.GetError();
    }
    controller.name = name;
    controller.controller = *loaded;
    Bind();
    return {};
}

void Animator::SetController(std::shared_ptr<const AnimatorController> loaded)
{
    // The name is read before the pointer is moved away. A null pointer clears both, and Bind then
    // leaves the animator with no state, which Step answers by doing nothing.
    controller.name = loaded ? loaded->Name() : std::string();
    controller.controller = std::move(loaded);
    Bind();
}

void Animator::Bind()
{
    if (!controller.controller && !controller.name.empty() && system != nullptr)
    {
        auto loaded = system->GetController(controller.name);
        if (loaded)
        {
            controller.controller = *loaded;
        }
        else
        {
            errors.push_back(loaded.GetError());
        }
    }
    // The bindings are indexed by the old controller's tracks and clips, so they are dropped
    // before they can be used with the new one.
    targetsBound = false;
    tracks.clear();
    eventMissing.clear();
    ResetToDefaults();
    // After the component has started, a new controller is bound at once, because Start will not
    // come again to do it.
    if (GetEngine().GetSystem<AnimationSystem>() != nullptr && EngineState().started)
    {
        BindTargets();
    }
}

void Animator::ResetToDefaults()
{
    // Raised even when there is no controller to enter a state of, so a step in progress stops
    // after a reset of either kind.
    ++epoch;
    values.clear();
    state = -1;
    stateTime = 0.0;
    entryPending = false;
    const AnimatorController* c = controller.controller.get();
    if (c == nullptr)
    {
        return;
    }
    for (const AnimParameterDef& p : c->Parameters())
    {
        values.push_back({p.boolValue, p.intValue, p.floatValue});
    }
    // Entering the default state only marks its entry as pending, so its events at time 0 fire in
    // the next Step and not inside the reset.
    EnterState(c->DefaultState());
}

void Animator::BindTargets()
{
    const AnimatorController* c = controller.controller.get();
    if (c == nullptr || targetsBound)
    {
        return;
    }
    // Set before the lookups, so that their problems are reported once per binding, even when a
    // lookup fails.
    targetsBound = true;
    const std::string file = "anim/" + c->Name() + ".json";
    auto report = [&](const std::string& where, const std::string& reason)
    {
        Error e{file, where, reason + " (animator on '" + gameObject().Path() + "')"};
        Log::Error("anim", e.Message());
        errors.push_back(std::move(e));
    };

    if (system != nullptr)
    {
        for (const std::string& missing : system->PrepareSprites(*c))
        {
            report("", "no sprite named '" + missing + "'");
        }
    }

    // One slot per track over all clips together, found by globalIndex. A track whose target is
    // missing keeps bound false, and ApplyTracks passes over it while the others play on.
    tracks.assign(c->TrackCount(), BoundTrack{});
    eventMissing.assign(c->Clips().size(), {});
    for (std::size_t ci = 0; ci < c->Clips().size(); ++ci)
    {
        const AnimClip& clip = c->Clips()[ci];
        for (std::size_t ti = 0; ti < clip.tracks.size(); ++ti)
        {
            const AnimTrack& t = clip.tracks[ti];
            std::string where = "/clips/" + clip.name + "/tracks/" + std::to_string(ti);
            GameObject* target = &gameObject();
            if (!t.path.empty())
            {
                Transform* found = transform().Find(t.path);
                if (found == nullptr)
                {
                    report(where + "/path", "no child at '" + t.path + "'");
                    continue;
                }
                target = &found->gameObject();
            }
            BoundTrack& b = tracks[t.globalIndex];
            b.object = Ref<GameObject>(target);
            if (t.binding->needsComponent)
            {
                Component* comp = t.binding->find(*target);
                if (comp == nullptr)
                {
                    // Built in steps: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
                    std::string reason = "'";
                    reason += target->Path();
                    reason += "' has nothing to animate for '";
                    reason += t.property;
                    reason += "'";
                    report(where + "/property", reason);
                    continue;
                }
                b.component = Ref<Component>(comp);
            }
            b.bound = true;
        }

        eventMissing[ci].assign(clip.events.size(), false);
        for (std::size_t ei = 0; ei < clip.events.size(); ++ei)
        {
            const std::string& op = clip.events[ei].operation;
            bool answered = std::any_of(gameObject().Components().begin(), gameObject().Components().end(),
                                        [&](const std::unique_ptr<Component>& comp) {
                                            return comp->GetType() != nullptr &&
                                                   comp->GetType()->FindOperation(op) != nullptr;
                                        });
            if (!answered)
            {
                // Operations are checked at binding so that a misspelt name is reported once and
                // not at each firing. FireEvent skips a marked event, even if a component added
                // later has the operation, until the next Bind.
                eventMissing[ci][ei] = true;
                report("/clips/" + clip.name + "/events/" + std::to_string(ei) + "/operation",
                       "no component on the object has an operation '" + op + "'");
            }
        }
    }
}

// Switches state without firing anything: entryPending leaves the events at time 0 to the next
// Step, or to the FireEntryEvents call that follows a transition. Entering the current state again
// restarts it from 0.
void Animator::EnterState(int newState)
{
    ++epoch;
    state = newState;
    stateTime = 0.0;
    entryPending = true;
    if (const AnimClip* clip = CurrentClip())
    {
        // Clearing written makes ApplyTracks write these tracks once even where the value equals
        // the last one written, since another state or game code may have changed the property in
        // between.
        for (const AnimTrack& t : clip->tracks)
        {
            if (t.globalIndex < tracks.size())
            {
                tracks[t.globalIndex].written = false;
            }
        }
    }
}

const AnimClip* Animator::CurrentClip() const
{
    const AnimatorController* c = controller.controller.get();
    if (c == nullptr || state < 0)
    {
        return nullptr;
    }
    int clip = c->States()[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? nullptr : &c->Clips()[static_cast<std::size_t>(clip)];
}

// Compares with the epoch taken before the call. A state change raises it even when the same state
// is entered again, which comparing state alone would miss; the other tests catch a destroyed or
// disabled animator.
bool Animator::StillRunning(std::uint64_t epochBefore)
{
    return epoch == epochBefore && !EngineState().destroyed && IsActiveAndEnabled();
}

// --- Parameters ----------------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message)
{
    // insert tells whether the key was new, so a key warns once per animator. Prefixes such as
    // "param:" and "kind:" keep different problems with the same name apart.
    if (warned.insert(key).second)
    {
        Log::Warn("anim", message + " (animator on '" + gameObject().Path() + "', controller '" +
                              controller.name + "')");
    }
}

// Turns a name into an index into values, or -1 when there is no controller, no such parameter or
// one of another kind. On -1 the setters do nothing and the getters return false or 0.
int Animator::Parameter(std::string_view name, AnimParameterKind kind, const char* use)
{
    const AnimatorController* c = controller.controller.get();
    if (c == nullptr)
    {
        WarnOnce(std::string("nocontroller"),
                 std::string(use) + " '" + std::string(name) + "' with no controller");
        return -1;
    }
    int index = c->FindParameter(name);
    if (index < 0)
    {
        WarnOnce("param:" + std::string(name),
                 std::string(use) + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    AnimParameterKind actual = c->Parameters()[static_cast<std::size_t>(index)].kind;
    // Triggers and bools share their storage, but a caller mixing them up has the wrong name in mind.
    if (actual != kind)
    {
        WarnOnce("kind:" + std::string(name), std::string(use) + ": '" + std::string(name) + "' is a " +
                                                  KindName(actual) + ", not a " + KindName(kind));
        return -1;
    }
    return static_cast<std::size_t>(index) < values.size() ? index : -1;
}

void Animator::SetTrigger(std::string_view name)
{
    if (int i = Parameter(name, AnimParameterKind::Trigger, "SetTrigger"); i >= 0)
    {
        // The flag stays set across steps until a transition that tests it is taken, ResetTrigger
        // lowers it or the animator is reset.
        values[static_cast<std::size_t>(i)].flag = true;
    }
}

void Animator::ResetTrigger(std::string_view name)
{
    if (int i = Parameter(name, AnimParameterKind::Trigger, "ResetTrigger"); i >= 0)
    {
        values[static_cast<std::size_t>(i)].flag = false;
    }
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (int i = Parameter(name, AnimParameterKind::Bool, "SetBool"); i >= 0)
    {
        values[static_cast<std::size_t>(i)].flag = value;
    }
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (int i = Parameter(name, AnimParameterKind::Int, "SetInteger"); i >= 0)
    {
        values[static_cast<std::size_t>(i)].integer = value;
    }
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (int i = Parameter(name, AnimParameterKind::Float, "SetFloat"); i >= 0)
    {
        values[static_cast<std::size_t>(i)].number = value;
    }
}

bool Animator::GetBool(std::string_view name)
{
    int i = Parameter(name, AnimParameterKind::Bool, "GetBool");
    return i >= 0 && values[static_cast<std::size_t>(i)].flag;
}

int Animator::GetInteger(std::string_view name)
{
    int i = Parameter(name, AnimParameterKind::Int, "GetInteger");
    return i >= 0 ? values[static_cast<std::size_t>(i)].integer : 0;
}

float Animator::GetFloat(std::string_view name)
{
    int i = Parameter(name, AnimParameterKind::Float, "GetFloat");
    return i >= 0 ? values[static_cast<std::size_t>(i)].number : 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name)
{
    int i = Parameter(name, AnimParameterKind::Trigger, "IsTriggerSet");
    return i >= 0 && values[static_cast<std::size_t>(i)].flag;
}

bool Animator::HasParameter(std::string_view name) const
{
    return controller.controller && controller.controller->FindParameter(name) >= 0;
}

// --- States --------------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName)
{
    const AnimatorController* c = controller.controller.get();
    int s = c != nullptr ? c->FindState(stateName) : -1;
    if (s < 0)
    {
        WarnOnce("state:" + std::string(stateName), "Play: no state '" + std::string(stateName) + "'");
        return;
    }
    // Nothing fires here. When an event calls Play, the raised epoch ends the running step, and
    // the new state's events at time 0 and its tracks follow in the next one.
    EnterState(s);
}

const std::string& Animator::GetCurrentStateName() const
{
    const AnimatorController* c = controller.controller.get();
    return (c == nullptr || state < 0) ? kNoState : c->States()[static_cast<std::size_t>(state)].name;
}

bool Animator::IsInState(std::string_view stateName) const
{
    return state >= 0 && GetCurrentStateName() == stateName;
}

// Neither wrapped nor capped: a 2 s clip at 5 s gives 2.5, looping or not, and ExitTimeReached
// relies on that to tell loops apart. A state with no clip or a zero-length one counts as
// finished, at 1.
double Animator::GetNormalizedTime() const
{
    const AnimClip* clip = CurrentClip();
    if (clip == nullptr || clip->length <= 0.0)
    {
        return state >= 0 ? 1.0 : 0.0;
    }
    return stateTime / clip->length;
}

// --- Stepping ------------------------------------------------------------------------------------------

void Animator::Step(double gameDt, double realDt)
{
    const AnimatorController* c = controller.controller.get();
    if (c == nullptr || state < 0)
    {
        return;
    }
    if (entryPending && !FireEntryEvents())
    {
        return;
    }
    const AnimStateDef& s = c->States()[static_cast<std::size_t>(state)];
    double dt = (updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : gameDt) * s.speed * speed;
    double previousNormalized = GetNormalizedTime();
    double from = stateTime;
    // A negative speed does not run the clip backwards: time stands still, and FireEvents gets an
    // empty interval.
    stateTime += std::max(0.0, dt);
    // With a dt of 0 no event fires here, but transitions are still tried below, so a trigger
    // works while game time stands still.
    if (!FireEvents(from, stateTime))
    {
        return;
    }
    // Time past the exit point is not carried over: the new state starts at 0, and the tracks
    // written below are its own at that time.
    if (TryTransition(previousNormalized) && !FireEntryEvents())
    {
        return;
    }
    ApplyTracks();
}

bool Animator::FireEntryEvents()
{
    // Cleared before firing, because an event that calls Play() sets it again for the new state;
    // clearing it afterwards would lose that state's entry events.
    entryPending = false;
    const AnimClip* clip = CurrentClip();
    if (clip == nullptr)
    {
        return true;
    }
    std::uint64_t before = epoch;
    for (const AnimEventDef& e : clip->events)
    {
        // Relies on the events being in time order: the first one later than about 0 ends the
        // loop.
        if (e.time > kTimeEpsilon)
        {
            break;
        }
        if (!FireEvent(e) || !StillRunning(before))
        {
            return false;
        }
    }
    return true;
}

bool Animator::FireEvents(double from, double to)
{
    const AnimClip* clip = CurrentClip();
    if (clip == nullptr || clip->events.empty() || to <= from)
    {
        return true;
    }
    const AnimatorController* c = controller.controller.get();
    bool loop = c->States()[static_cast<std::size_t>(state)].loop && clip->length > 0.0;
    std::uint64_t before = epoch;
    // Both ends shift by kTimeEpsilon, so an event that rounding puts a hair past the end still
    // fires now. The next step starts from the same shifted point, so it does not fire again.
    double lo = from + kTimeEpsilon;
    double hi = to + kTimeEpsilon;
    double firstLoop = 0.0;
    double lastLoop = 0.0;
    if (loop)
    {
        // Example with a 1 s clip going from 0.9 to 2.1: loops 0 to 2 are visited. An event at 0.5
        // is tried at 0.5, 1.5 and 2.5 and fires only at 1.5; one at 0 fires at 1.0 and 2.0.
        firstLoop = std::floor(lo / clip->length);
        lastLoop = std::floor(hi / clip->length);
        // After a very long frame only the last kMaxLoopsPerFrame loops fire their events; those
        // of earlier loops are dropped, which bounds the work.
        firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerFrame + 1);
    }
    for (double k = firstLoop; k <= lastLoop; k += 1.0)
    {
        double base = k * clip->length;
        for (const AnimEventDef& e : clip->events)
        {
            double at = base + e.time;
            if (at > hi)
            {
                break;
            }
            if (at > lo && (!FireEvent(e) || !StillRunning(before)))
            {
                return false;
            }
        }
    }
    return true;
}

bool Animator::FireEvent(const AnimEventDef& e)
{
    const AnimatorController* c = controller.controller.get();
    const AnimClip* clip = CurrentClip();
    if (c != nullptr && clip != nullptr && targetsBound)
    {
        // The indexes come from pointer offsets, so e must refer to an element of the current
        // clip's own event list and not to a copy.
        auto ci = static_cast<std::size_t>(clip - c->Clips().data());
        auto ei = static_cast<std::size_t>(&e - clip->events.data());
        if (ci < eventMissing.size() && ei < eventMissing[ci].size() && eventMissing[ci][ei])
        {
            return true; // reported when the animator started
        }
    }
    // A snapshot: the operation may add components to the object.
    callScratch.clear();
    for (const auto& comp : gameObject().Components())
    {
        if (comp->GetType() != nullptr && comp->GetType()->FindOperation(e.operation) != nullptr)
        {
            callScratch.emplace_back(comp.get());
        }
    }
    // A state change made by one component does not keep the event from the others in the
    // snapshot; the callers test StillRunning only after the whole event.
    for (std::size_t i = 0; i < callScratch.size(); ++i)
    {
        Component* target = callScratch[i].Get();
        if (target == nullptr || target->EngineState().destroyed)
        {
            continue;
        }
        try
        {
            target->CallOperation(e.operation);
        }
        catch (const std::exception& ex)
        {
            // Logged and not passed on, so the other components still get the event and the step
            // can continue.
            Log::Error("anim", "animation event " + target->TypeName() + "." + e.operation + " on '" +
                                   gameObject().Path() + "' threw: " + ex.what());
        }
    }
    return true;
}

bool Animator::ConditionsHold(const AnimTransitionDef& t) const
{
    for (const AnimConditionDef& cond : t.conditions)
    {
        const ParameterValue& v = values[static_cast<std::size_t>(cond.parameter)];
        bool ok = false;
        switch (cond.mode)
        {
        case AnimConditionMode::TriggerSet:
            ok = v.flag;
            break;
        case AnimConditionMode::BoolEquals:
            ok = v.flag == cond.boolValue;
            break;
        case AnimConditionMode::IntEquals:
            ok = v.integer == cond.intValue;
            break;
        case AnimConditionMode::IntNotEquals:
            ok = v.integer != cond.intValue;
            break;
        case AnimConditionMode::IntGreater:
            ok = v.integer > cond.intValue;
            break;
        case AnimConditionMode::IntLess:
            ok = v.integer < cond.intValue;
            break;
        case AnimConditionMode::FloatGreater:
            ok = v.number > cond.floatValue;
            break;
        case AnimConditionMode::FloatLess:
            ok = v.number < cond.floatValue;
            break;
        }
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

// Below one loop, a looping state leaves when the step crosses the exit point. With exitTime 0.75,
// going from 0.7 to 0.8 gives floor(0.05) = 0 against floor(-0.05) = -1, so it leaves; from 0.8 to
// 0.9 gives 0 and 0, so it waits for 1.75.
bool Animator::ExitTimeReached(const AnimTransitionDef& t, double previousNormalized) const
{
    if (!t.hasExitTime)
    {
        return true;
    }
    const AnimatorController* c = controller.controller.get();
    double now = GetNormalizedTime();
    const AnimClip* clip = CurrentClip();
    bool loop = c->States()[static_cast<std::size_t>(state)].loop && clip != nullptr && clip->length > 0.0;
    if (!loop || t.exitTime >= 1.0)
    {
        // Total time is compared here, so an exitTime of 2.5 on a looping clip means two and a
        // half loops. Once passed, the test stays true while the conditions catch up.
        return now + kTimeEpsilon >= t.exitTime;
    }
    // A looping state below one loop leaves at that fraction of whichever loop the conditions hold in.
    return std::floor(now - t.exitTime + kTimeEpsilon) >
               std::floor(previousNormalized - t.exitTime + kTimeEpsilon) ||
           (previousNormalized == 0.0 && t.exitTime <= kTimeEpsilon);
}

bool Animator::TryTransition(double previousNormalized)
{
    const AnimatorController* c = controller.controller.get();
    const AnimTransitionDef* chosen = nullptr;
    // Transitions from any state come first, then the current state's; each group in file order.
    for (int pass = 0; pass < 2 && chosen == nullptr; ++pass)
    {
        const bool fromAny = pass == 0;
        for (int index : c->TransitionsFrom(fromAny ? -1 : state))
        {
            const AnimTransitionDef& t = c->Transitions()[static_cast<std::size_t>(index)];
            // Without this skip, an any-state transition whose conditions stay true would enter
            // its own target again at each step and hold it at time 0.
            if (fromAny && !t.canTransitionToSelf && t.to == state)
            {
                continue;
            }
            if (ConditionsHold(t) && ExitTimeReached(t, previousNormalized))
            {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen == nullptr)
    {
        return false;
    }
    // Only the chosen transition's triggers are lowered; a trigger tested by a transition that was
    // not taken stays set for a later step.
    for (const AnimConditionDef& cond : chosen->conditions)
    {
        if (cond.mode == AnimConditionMode::TriggerSet)
        {
            values[static_cast<std::size_t>(cond.parameter)].flag = false;
        }
    }
    EnterState(chosen->to);
    return true;
}

void Animator::ApplyTracks()
{
    const AnimClip* clip = CurrentClip();
    if (clip == nullptr || clip->tracks.empty())
    {
        return;
    }
    const AnimatorController* c = controller.controller.get();
    bool loop = c->States()[static_cast<std::size_t>(state)].loop && clip->length > 0.0;
    // A loop wraps, so 2.3 s into a 1 s clip samples at 0.3. Otherwise time is held at the clip's
    // length, which keeps the final values.
    double t = loop ? std::fmod(stateTime, clip->length) : std::min(stateTime, clip->length);
    std::uint64_t before = epoch;
    for (const AnimTrack& track : clip->tracks)
    {
        if (track.globalIndex >= tracks.size())
        {
            continue;
        }
        BoundTrack& b = tracks[track.globalIndex];
        GameObject* object = b.object.Get();
        Component* comp = b.component.Get();
        if (!b.bound || object == nullptr || (track.binding->needsComponent && comp == nullptr))
        {
            continue;
        }
        AnimValueKind kind = track.binding->kind;
        if (kind == AnimValueKind::Flag || kind == AnimValueKind::Sprite)
        {
            // Stepped keys: compare key indexes, so a sprite name is never copied in a frame.
            std::size_t key = 0;
            // Finds the last key at or before t, or key 0 if t comes before them all. With keys at
            // 0, 0.5 and 1, a t of 0.7 stops at index 1, whose successor is still ahead.
            while (key + 1 < track.keys.size() && track.keys[key + 1].time <= t + kTimeEpsilon)
            {
                ++key;
            }
            if (b.written && b.lastKey == key)
            {
                continue;
            }
            // Recorded before apply, because hooks run by it may enter a state, which clears
            // written, or bind anew, which replaces tracks; b must not be touched after the call.
            b.written = true;
            b.lastKey = key;
            track.binding->apply(*object, comp, track.keys[key].value);
        }
        else
        {
            AnimValue v = track.Sample(t);
            if (b.written && SameValue(kind, v, b.last))
            {
                continue;
            }
            b.written = true;
            b.last = v;
            track.binding->apply(*object, comp, v);
        }
        // Activating a child can run its hooks, and those may reach back into this animator.
        if (epoch != before)
        {
            // The remaining tracks belong to a state that is over; the state entered meanwhile
            // writes its own in a later step.
            return;
        }
    }
}

void RegisterAnimComponents(ComponentRegistry& registry)
{
    registry.Register<Animator>("Animator");
}

} // namespace engine
