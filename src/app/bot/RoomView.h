// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Component;
class Engine;
class GameObject;
} // namespace engine

namespace game
{
class AiScript;
class AparatusScript;
class CutterLineScript;
class IceSpikeScript;
class ScrapBarrageScript;
class TrapScript;
class EngineScript;
class IcewaveScript;
class PlayerScript;
class RotationScript;
class SkullbombScript;
} // namespace game

namespace app
{

/// What the bot sees of the room in one frame, as a person sees it on screen: the generators' sparks,
/// countdowns and (once looked at) their wanted parts, the machines' hourglasses and parts, what the hands
/// carry, what is highlighted, whether a page waits for a confirm, and where it is dangerous to stand.
///
/// Look() is the only code of the bot that reads game state; everything else decides from this snapshot.
/// The snapshot is plain data, so a test can fill one by hand without an engine. Look() reuses its lists'
/// storage, so once a room's lists have grown to their size a frame allocates nothing.
class RoomView final
{
public:
    /// Something a confirm can reach: a generator or a machine, by its box.
    struct Spot
    {
        /// Stable for as long as the object lives (its collider's address); 0 for none.
        std::uintptr_t key = 0;
        engine::Bounds2D box;
        /// It has a collider at all; a spot without one can never be stood for.
        bool present = false;
        /// Its collider is on, so a confirm could reach it now.
        bool targetable = false;
        /// It is what a confirm would reach now (the player's target, and ready to answer).
        bool highlighted = false;
    };
    struct Generator
    {
        Spot spot;
        /// It sparks: some slot wants a part.
        bool broken = false;
        /// Looked at: its wanted parts show. Before that the bot never reads them.
        bool revealed = false;
        /// The wanted part codes (kNoPart in a slot that wants nothing); kNoPart both until revealed.
        std::array<int, 2> want{};
        /// Seconds left on its countdown; huge when the countdown stands still.
        float remaining = 0.0f;
    };
    struct Machine
    {
        Spot spot;
        /// The part code it makes.
        int junk = 0;
        /// The part code it needs first, or kNoPart.
        int want = 0;
        /// Its part waits on it.
        bool ready = false;
        /// Its hourglass runs.
        bool forging = false;
    };
    /// A place where standing costs the player: a lethal thing (touching its extent is a hit) or an enemy
    /// out in the level that strikes a player within its reach of it.
    struct Danger
    {
        /// The thing's extent: a lethal collider's box, or the single point where an enemy stands.
        engine::Bounds2D extent;
        /// How far beyond its extent it hurts (metres): 0 for a lethal collider, an enemy's reach.
        float reach = 0.0f;
        /// Tagged lethal: touching it is a hit.
        bool lethal = false;
        /// An enemy seen recovering or coming out (busy) for less than kTrustRestSeconds: it cannot strike
        /// now, though it will soon.
        bool resting = false;
        /// A warning line drawn on the floor: the danger is the segment from `from` to `to` (extent is its
        /// box), out to reach on either side.
        bool line = false;
        engine::Vec2 from{};
        engine::Vec2 to{};
        /// A lethal thing seen standing still (a trap, a spike): it cannot close in, so only touching it
        /// hurts and it may be passed close by.
        bool still = false;
        /// A strike knocks it out (a skull bomb that can still be hit): a super dash at it clears it.
        bool breakable = false;
        /// A lethal thing in slow flight (a marching skeleton) or the strip it sweeps: a dash that crosses
        /// it early, while the dash protects, is not hurt by it.
        bool flying = false;
    };

    /// Seconds left on a countdown that stands still.
    static constexpr float kNeverExpires = 1.0e9f;
    /// How far either side of a shown throw line something flies along it (metres): a cutter's body and
    /// the wobble of its spin.
    static constexpr float kThrowLineReach = 0.3f;
    /// A lethal thing moving faster than this (m/s) is seen where it flies, kFlightLookAhead s ahead: a
    /// wave or a bullet is dodged off its line, not only off where it is.
    static constexpr float kFlightSpeed = 0.5f;
    static constexpr float kFlightLookAhead = 0.35f;
    /// A thing in flight no faster than this (m/s) is crossed by a dash rather than fled: a marching wall
    /// closes in at 2.5 m/s, while a cutter or a bullet flies several times as fast.
    static constexpr float kCrossableSpeed = 3.5f;
    /// A flying ice wave's next stretch, looked at in kIcewaveLooks steps, and how wide its ice comes up
    /// (metres): a spike's hitbox and the scatter of where it lands.
    static constexpr float kIcewaveLookAhead = 0.5f;
    static constexpr int kIcewaveLooks = 4;
    static constexpr float kIcewaveReach = 0.4f;
    /// How long a busy enemy is trusted to stay busy, counted from when it was seen to start: shorter than
    /// any enemy's recovery after a strike or its coming out, since the view cannot tell when one ends.
    static constexpr double kTrustRestSeconds = 0.8;

    /// Reserves room for the things of any chapter, so that looking never allocates.
    RoomView();
    RoomView(const RoomView&) = delete;
    RoomView& operator=(const RoomView&) = delete;

    /// Looks at the room for this frame. False when there is no player to play.
    bool Look(engine::Engine& engine);
    /// Looks at the walls once per room: the floor's area, the layers that block the player, its radius.
    void LookAtWalls(engine::Engine& engine);

    /// The gap between a point and a danger's reach (metres): negative inside it.
    static float GapTo(const Danger& danger, engine::Vec2 point);
    /// Distance from a point to a box, 0 inside it.
    static float DistanceToBox(engine::Vec2 point, const engine::Bounds2D& box);
    /// The distance between two boxes, 0 where they overlap: no point of one is nearer the other.
    static float DistanceBetweenBoxes(const engine::Bounds2D& a, const engine::Bounds2D& b);
    /// Distance from a point to the segment from a to b.
    static float DistanceToSegment(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b);

    // --- The snapshot ------------------------------------------------------------------------------------
    /// A director and a player were found for the first time this frame (a new level or a reload).
    bool newRoom = false;
    /// There is a level with a director; without one the bot only answers pages.
    bool inLevel = false;
    bool inMenu = false;
    /// An intro, an overlay or a story page waits for a confirm.
    bool waitsForConfirm = false;
    /// The level is won or lost.
    bool ended = false;
    /// The level's dash tutorial still waits for dashes.
    bool inDashTutorial = false;
    /// The shift has begun (the player's first movement).
    bool shiftBegun = false;
    /// The player may start a dash now.
    bool canDash = false;
    /// A dash is under way (the player cannot be hit, and the dash follows the stick).
    bool dashing = false;
    /// A dash started now would be a super dash, whose burst strikes what it touches.
    bool canStrike = false;

    engine::Vec2 player;
    float playerRadius = 0.3f;
    std::array<int, 2> hand{};
    /// The hand slot the next pick-up fills.
    int nextSlot = 0;
    /// What the player's target query holds now, whatever it is (0: nothing).
    std::uintptr_t targetKey = 0;
    engine::Bounds2D targetBox;

    std::vector<Generator> generators;
    std::vector<Machine> machines;
    std::vector<Danger> dangers;

    /// From LookAtWalls: the area the room's static walls span around the player, and the layers whose
    /// static colliders block the player.
    engine::Bounds2D floor;
    engine::LayerMask walls{0};

private:
    /// The components of one object that the bot reads, found once per change of the scene's objects
    /// rather than every frame. Few objects have any, so they are kept apart from the list of objects.
    struct Scripts
    {
        const game::EngineScript* generator = nullptr;
        const game::AparatusScript* machine = nullptr;
        const game::AiScript* enemy = nullptr;
        const game::CutterLineScript* line = nullptr;
        const game::TrapScript* trap = nullptr;
        const game::IceSpikeScript* spike = nullptr;
        const game::IcewaveScript* wave = nullptr;
        const game::SkullbombScript* skull = nullptr;
        const game::ScrapBarrageScript* drop = nullptr;
    };
    /// One object of the room as the bot watches it.
    struct Watched
    {
        engine::GameObject* object = nullptr;
        /// The entry of its parent (-1 for a root), and the entry just past its subtree.
        int parent = -1;
        int end = 0;
        /// Its entry in scripts, or -1 when it has none of those components: then, unless it is lethal
        /// with a collider, it shows nothing itself.
        int scripts = -1;
        /// It has a collider, so being lethal shows as a danger.
        bool collider = false;
        /// It or something under it has scripts or a collider; a subtree without either shows nothing,
        /// whatever its tags, and is passed over whole.
        bool shows = false;
    };
    /// What a component is to the view, as bits: which of the classes it reads it is an instance of.
    enum Kind : std::uint16_t
    {
        kGenerator = 1u << 0,
        kMachine = 1u << 1,
        kEnemy = 1u << 2,
        kLine = 1u << 3,
        kTrap = 1u << 4,
        kSpike = 1u << 5,
        kWave = 1u << 6,
        kSkull = 1u << 7,
        kDrop = 1u << 8,
        kCollider = 1u << 9,
        kDirector = 1u << 10,
        kPlayer = 1u << 11,
        /// The kinds kept in Scripts.
        kScripts = kGenerator | kMachine | kEnemy | kLine | kTrap | kSpike | kWave | kSkull | kDrop,
    };

    void FindRoom(engine::Engine& engine);
    /// The first active object's T, as Engine::FindObjectOfType answers, from the objects gathered with
    /// one (holders) while the gathering is current and saw every object; from the engine otherwise.
    template <class T>
    T* FindFirst(engine::Engine& engine, const std::vector<engine::GameObject*>& holders, bool current) const;
    /// Whether the gathered list is the room as it stands: the same engine at the same structure version.
    bool IsCurrent(const engine::Engine& engine) const;
    /// Gathers the room's objects afresh.
    void Regather(engine::Engine& engine);
    /// Lists the objects under object, parents before their children, in the order the room holds them.
    void Gather(engine::GameObject& object, int parent);
    /// The Kind bits of a component, by its dynamic type (found by casts once per type).
    std::uint16_t KindsOf(const engine::Component& component);
    static std::size_t RecentSlot(const std::type_info* type)
    {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) % kRecentKinds;
    }
    void SeeObject(engine::GameObject& object, const Scripts* reads, bool lethal);
    void SeeGenerator(const game::EngineScript& generator);
    void SeeMachine(const game::AparatusScript& machine);
    /// Every enemy's threat is read here and only here: its position and the reach its own code reports.
    void SeeEnemy(const game::AiScript& enemy);
    void SeeLethal(engine::GameObject& object);
    /// A lethal collider in flight: the strip it sweeps over the next kFlightLookAhead s.
    void SeeFlight(const engine::Collider2D& collider);
    /// A lethal circle that a warning mark shows before its collider is on.
    void SeeMarked(engine::Vec2 at, float radius);
    /// The stretch a flying ice wave crosses in the next kIcewaveLookAhead s, where its spikes come up.
    void SeeIcewave(const game::IcewaveScript& wave);
    /// A trap, as it lies, arms and snaps.
    void SeeTrap(const game::TrapScript& trap);
    /// A throw line that shows: something is about to fly along it.
    void SeeThrowLine(const game::CutterLineScript& line);
    /// A skull bomb out in the room: lethal out to where it bursts, while it drifts or its fuse burns.
    void SeeSkull(const game::SkullbombScript& skull);
    Spot SpotOf(const engine::Collider2D* collider, bool answers) const;

    engine::Ref<game::RotationScript> director;
    engine::Ref<game::PlayerScript> playerScript;
    std::vector<engine::Collider2D*> scratchColliders;
    /// Every object of the room that shows, as last gathered, for the engine and its structure version it
    /// was gathered at, and whether each entry's object counts as lethal this frame.
    std::vector<Watched> watched;
    /// Scratch of a gathering: for each gathered entry, how many entries before it show.
    std::vector<int> keptBefore;
    std::vector<Scripts> scripts;
    std::vector<char> lethalNow;
    const engine::Engine* watchedEngine = nullptr;
    std::uint64_t watchedVersion = 0;
    /// The gathering saw as many objects as the engine holds, so its holders below are all there are.
    bool watchedAll = false;
    /// The gathered objects with a director or a player component, in the room's order.
    std::vector<engine::GameObject*> directors;
    std::vector<engine::GameObject*> players;
    /// Kind bits by dynamic type: a small table by the type's address in front of a map of every type
    /// met.
    struct KnownKinds
    {
        const std::type_info* type = nullptr;
        std::uint16_t kinds = 0;
    };
    static constexpr std::size_t kRecentKinds = 64;
    std::array<KnownKinds, kRecentKinds> recentKinds{};
    std::unordered_map<const std::type_info*, std::uint16_t> kinds;
    /// Enemies seen busy, by address, and the game time they were first seen so.
    std::vector<std::pair<std::uintptr_t, double>> busySince;
    double now = 0.0;
};

} // namespace app
