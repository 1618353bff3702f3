// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/RoomView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "enemies/AiScript.h"
#include "hazards/CutterLineScript.h"
#include "hazards/IceSpikeScript.h"
#include "hazards/IcewaveScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "hazards/SkullbombScript.h"
#include "hazards/TrapScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "shift/AparatusScript.h"
#include "shift/EngineScript.h"
#include "shift/PartCodes.h"
#include "shift/RotationScript.h"

// Design notes
//
// What counts as seen. A broken generator sparks and shows its countdown; only after the first look (the
// reveal) does it show the wanted parts, so before that the snapshot holds kNoPart in both slots even though
// the component knows them. A machine shows its hourglass, its part and the part it needs. A lethal thing is
// any collider on an object tagged "Deadly" or "veryDeadly" (or under one), by the box it covers, and one
// in flight (a bullet, a shockwave) also by the strip it sweeps over the next kFlightLookAhead s; a throw
// line that shows is a lethal strip along its segment, since what it announces flies along it. An enemy
// is a threat by the reach its own code reports: the bot keeps no table of enemy kinds, so a new enemy that
// derives from the pathing base is seen without a change here.
//
// Cost. The room's objects and the components the bot reads are gathered once, and again only when the
// engine's structure version says an object or a component came or went (a pool filling, a bullet fired, a
// scene loaded), keeping only the objects whose subtree holds something to show (a collider or one of the
// components read); each frame then runs down that flat list, skipping inactive subtrees, and reads tags and
// active flags afresh, since those change without a structure change. A gathering looks at each component
// once, by the kinds its dynamic type is known to be. The director and the player are found among the objects
// gathered with one, as the engine's own search would find them, while there is only one of each; with more,
// the engine's creation order decides, so the engine is asked. Lists are cleared, not freed.

namespace app
{
namespace
{
/// A box collider's box from its transform, so a switched-off collider (no fixture) still has its place.
engine::Bounds2D BoxOf(const engine::Collider2D& c)
{
    if (const auto* box = engine::detail::ComponentCast<const engine::BoxCollider2D>(&c))
    {
        const engine::Transform& t = box->gameObject().transform();
        engine::Vec3 scale = t.GetLossyScale();
        engine::Vec2 center =
            t.GetPosition().xy() + engine::Vec2{box->offset.x * scale.x, box->offset.y * scale.y};
        engine::Vec2 half{box->size.x * std::fabs(scale.x) * 0.5f, box->size.y * std::fabs(scale.y) * 0.5f};
        return {center - half, center + half};
    }
    return c.GetBounds();
}

std::uintptr_t KeyOf(const engine::Collider2D* c)
{
    return reinterpret_cast<std::uintptr_t>(c);
}

/// Fills slot from c when c is first of its class on the object (kind among the fresh bits).
template <class T> void Take(std::uint16_t fresh, std::uint16_t kind, engine::Component* c, T*& slot)
{
    if ((fresh & kind) != 0)
    {
        slot = engine::detail::ComponentCast<T>(c);
    }
}

bool IsLethalTag(const engine::GameObject& o)
{
    return o.CompareTag("Deadly") || o.CompareTag("veryDeadly");
}
} // namespace

RoomView::RoomView()
{
    // Well above what a chapter holds at once: generators and machines by the handful, dangers by the
    // dozen when a spread of bullets is out.
    generators.reserve(32);
    machines.reserve(32);
    dangers.reserve(256);
    busySince.reserve(32);
    scratchColliders.reserve(32);
    // A chapter holds a few hundred objects; sounds and bullets come and go on top.
    watched.reserve(1024);
    keptBefore.reserve(1025);
    scripts.reserve(256);
    lethalNow.reserve(1024);
}

float RoomView::DistanceToBox(engine::Vec2 p, const engine::Bounds2D& b)
{
    float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

float RoomView::DistanceBetweenBoxes(const engine::Bounds2D& a, const engine::Bounds2D& b)
{
    float dx = std::max({b.min.x - a.max.x, 0.0f, a.min.x - b.max.x});
    float dy = std::max({b.min.y - a.max.y, 0.0f, a.min.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

float RoomView::DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b)
{
    engine::Vec2 ab = b - a;
    float lengthSq = ab.x * ab.x + ab.y * ab.y;
    float t =
        lengthSq > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return engine::Vec2::Distance(p, a + ab * t);
}

float RoomView::GapTo(const Danger& danger, engine::Vec2 point)
{
    float distance =
        danger.line ? DistanceToSegment(point, danger.from, danger.to) : DistanceToBox(point, danger.extent);
    return distance - danger.reach;
}

template <class T>
T* RoomView::FindFirst(engine::Engine& engine, const std::vector<engine::GameObject*>& holders,
                       bool current) const
{
    // With one holder the engine's creation order cannot matter; with more it decides, so the engine is
    // asked (a room holds one director and one player).
    if (!current || !watchedAll || holders.size() > 1)
    {
        return engine.FindObjectOfType<T>();
    }
    for (engine::GameObject* o : holders)
    {
        if (!o->IsDestroyed() && o->activeInHierarchy())
        {
            return o->GetComponent<T>();
        }
    }
    return nullptr;
}

bool RoomView::IsCurrent(const engine::Engine& engine) const
{
    return watchedEngine == &engine && watchedVersion == engine.StructureVersion();
}

void RoomView::FindRoom(engine::Engine& engine)
{
    const bool current = IsCurrent(engine);
    game::RotationScript* d = FindFirst<game::RotationScript>(engine, directors, current);
    game::PlayerScript* p = d != nullptr && d->playerScript
                                ? d->playerScript.Get()
                                : FindFirst<game::PlayerScript>(engine, players, current);
    newRoom = d != director.Get() || p != playerScript.Get();
    director = d;
    playerScript = p;
}

void RoomView::Regather(engine::Engine& engine)
{
    watched.clear();
    scripts.clear();
    directors.clear();
    players.clear();
    for (engine::GameObject* root : engine.Roots())
    {
        Gather(*root, -1);
    }
    // Children come after their parents, so one pass from the back tells each entry whether its subtree
    // holds anything that shows.
    for (std::size_t i = watched.size(); i-- > 0;)
    {
        Watched& w = watched[i];
        w.shows = w.shows || w.scripts >= 0 || w.collider;
        if (w.shows && w.parent >= 0)
        {
            watched[static_cast<std::size_t>(w.parent)].shows = true;
        }
    }
    const std::size_t gathered = watched.size();
    watchedAll = gathered == engine.ObjectCount();
    // Room to grow to twice this before the next gathering allocates again.
    if (watched.capacity() < 2 * gathered)
    {
        watched.reserve(2 * gathered);
        lethalNow.reserve(2 * gathered);
        keptBefore.reserve(2 * gathered + 1);
    }
    // Only what shows is kept for the frames: a subtree that does not show holds nothing that does, so the
    // parent of a kept entry is kept too and a kept subtree stays one run of the list.
    keptBefore.resize(gathered + 1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < gathered; ++i)
    {
        keptBefore[i] = static_cast<int>(kept);
        kept += watched[i].shows ? 1 : 0;
    }
    keptBefore[gathered] = static_cast<int>(kept);
    kept = 0;
    for (std::size_t i = 0; i < gathered; ++i)
    {
        Watched w = watched[i];
        if (!w.shows)
        {
            continue;
        }
        w.parent = w.parent >= 0 ? keptBefore[static_cast<std::size_t>(w.parent)] : -1;
        w.end = keptBefore[static_cast<std::size_t>(w.end)];
        watched[kept++] = w;
    }
    watched.resize(kept);
    lethalNow.assign(kept, 0);
    watchedEngine = &engine;
    watchedVersion = engine.StructureVersion();
}

bool RoomView::Look(engine::Engine& engine)
{
    // While there is a player to play the list is wanted anyway: gathered first, it finds the director and
    // the player too. Without one (a menu) nothing is gathered until one turns up.
    if (playerScript && !IsCurrent(engine))
    {
        Regather(engine);
    }
    FindRoom(engine);
    if (newRoom)
    {
        busySince.clear();
    }
    now = engine.time.time;
    generators.clear();
    machines.clear();
    dangers.clear();
    if (!playerScript)
    {
        inLevel = false;
        return false;
    }
    const game::PlayerScript& p = *playerScript;
    const game::RotationScript* d = director.Get();
    inLevel = d != nullptr;
    inMenu = p.inMenu;
    waitsForConfirm = p.inputsBlocked || p.inCutscene;
    ended = d != nullptr && d->gameEnded;
    inDashTutorial = d != nullptr && d->dashCount < 5;
    shiftBegun = p.gameBegan;
    canDash = p.movementMode == 0 && !p.dashing;
    dashing = p.dashing;
    canStrike = canDash && p.superDash == 1;
    player = p.rb ? p.rb->GetPosition() : p.gameObject().transform().GetPosition().xy();
    hand = p.hand;
    nextSlot = std::clamp(p.oldSlot, 0, 1);
    targetKey = KeyOf(p.target.Get());
    targetBox = p.target ? BoxOf(*p.target) : engine::Bounds2D{};
    if (newRoom || !IsCurrent(engine))
    {
        Regather(engine);
    }
    // Parents come before their children, so an inactive or destroyed object skips its whole subtree and a
    // child's lethal mark is its parent's of this same frame.
    for (std::size_t i = 0; i < watched.size();)
    {
        const Watched& w = watched[i];
        const engine::GameObject& object = *w.object;
        if (object.IsDestroyed() || !object.activeInHierarchy())
        {
            i = static_cast<std::size_t>(w.end);
            continue;
        }
        bool lethal =
            (w.parent >= 0 && lethalNow[static_cast<std::size_t>(w.parent)] != 0) || IsLethalTag(object);
        lethalNow[i] = lethal ? 1 : 0;
        if (w.scripts >= 0 || (lethal && w.collider))
        {
            SeeObject(*w.object, w.scripts >= 0 ? &scripts[static_cast<std::size_t>(w.scripts)] : nullptr,
                      lethal);
        }
        ++i;
    }
    return true;
}

void RoomView::Gather(engine::GameObject& object, int parent)
{
    const int index = static_cast<int>(watched.size());
    Watched w;
    w.object = &object;
    w.parent = parent;
    // One look at each component, by what its type is known to be, instead of a lookup per class: each
    // field gets the first live component of its class, as GetComponent would answer.
    Scripts found;
    std::uint16_t seen = 0;
    for (const std::unique_ptr<engine::Component>& owned : object.Components())
    {
        engine::Component* c = owned.get();
        if (c->EngineState().destroyed)
        {
            continue;
        }
        const std::type_info* type = &typeid(*c);
        const KnownKinds& recent = recentKinds[RecentSlot(type)];
        const std::uint16_t k = recent.type == type ? recent.kinds : KindsOf(*c);
        const auto fresh = static_cast<std::uint16_t>(k & ~seen);
        if (fresh == 0)
        {
            continue;
        }
        seen |= fresh;
        Take(fresh, kGenerator, c, found.generator);
        Take(fresh, kMachine, c, found.machine);
        Take(fresh, kEnemy, c, found.enemy);
        Take(fresh, kLine, c, found.line);
        Take(fresh, kTrap, c, found.trap);
        Take(fresh, kSpike, c, found.spike);
        Take(fresh, kWave, c, found.wave);
        Take(fresh, kSkull, c, found.skull);
        Take(fresh, kDrop, c, found.drop);
    }
    w.collider = (seen & kCollider) != 0;
    if ((seen & kScripts) != 0)
    {
        w.scripts = static_cast<int>(scripts.size());
        scripts.push_back(found);
    }
    if ((seen & kDirector) != 0)
    {
        directors.push_back(&object);
    }
    if ((seen & kPlayer) != 0)
    {
        players.push_back(&object);
    }
    watched.push_back(w);
    for (engine::Transform* child : object.transform().GetChildren())
    {
        Gather(child->gameObject(), index);
    }
    watched[static_cast<std::size_t>(index)].end = static_cast<int>(watched.size());
}

std::uint16_t RoomView::KindsOf(const engine::Component& c)
{
    const std::type_info* type = &typeid(c);
    KnownKinds& recent = recentKinds[RecentSlot(type)];
    if (auto known = kinds.find(type); known != kinds.end())
    {
        recent = {type, known->second};
        return known->second;
    }
    // What a dynamic type is an instance of never changes, so the casts are done once per type.
    auto is = [&](auto* as, Kind kind) -> std::uint16_t
    {
        using T = std::remove_pointer_t<decltype(as)>;
        return dynamic_cast<const T*>(&c) != nullptr ? kind : 0;
    };
    std::uint16_t k = is(static_cast<game::EngineScript*>(nullptr), kGenerator) |
                      is(static_cast<game::AparatusScript*>(nullptr), kMachine) |
                      is(static_cast<game::AiScript*>(nullptr), kEnemy) |
                      is(static_cast<game::CutterLineScript*>(nullptr), kLine) |
                      is(static_cast<game::TrapScript*>(nullptr), kTrap) |
                      is(static_cast<game::IceSpikeScript*>(nullptr), kSpike) |
                      is(static_cast<game::IcewaveScript*>(nullptr), kWave) |
                      is(static_cast<game::SkullbombScript*>(nullptr), kSkull) |
                      is(static_cast<game::ScrapBarrageScript*>(nullptr), kDrop) |
                      is(static_cast<engine::Collider2D*>(nullptr), kCollider) |
                      is(static_cast<game::RotationScript*>(nullptr), kDirector) |
                      is(static_cast<game::PlayerScript*>(nullptr), kPlayer);
    kinds.emplace(type, k);
    recent = {type, k};
    return k;
}

void RoomView::SeeObject(engine::GameObject& object, const Scripts* reads, bool lethal)
{
    static const Scripts kNone;
    const Scripts& w = reads != nullptr ? *reads : kNone;
    if (w.generator != nullptr)
    {
        SeeGenerator(*w.generator);
    }
    if (w.machine != nullptr)
    {
        SeeMachine(*w.machine);
    }
    if (w.enemy != nullptr)
    {
        SeeEnemy(*w.enemy);
    }
    if (w.line != nullptr)
    {
        SeeThrowLine(*w.line);
    }
    if (lethal)
    {
        SeeLethal(object);
    }
    if (w.trap != nullptr)
    {
        SeeTrap(*w.trap);
    }
    // Ice shows where it comes up before it can hit: a rising spike is kept off as if it stood already.
    if (w.spike != nullptr)
    {
        SeeMarked(object.transform().GetPosition().xy(), w.spike->MarkedRadius());
    }
    // A wave of frost leaves ice along its way: the stretch it crosses next is kept off too.
    if (w.wave != nullptr)
    {
        SeeIcewave(*w.wave);
    }
    if (w.skull != nullptr)
    {
        SeeSkull(*w.skull);
    }
    // A scrap drop's mark shows where it lands before it falls: its catch is kept off from the first sight.
    if (w.drop != nullptr && w.drop->IsMarked())
    {
        SeeMarked(object.transform().GetPosition().xy(), game::ScrapBarrageScript::kCatchDistance);
    }
}

RoomView::Spot RoomView::SpotOf(const engine::Collider2D* collider, bool answers) const
{
    Spot s;
    if (collider == nullptr)
    {
        return s;
    }
    s.key = KeyOf(collider);
    s.box = BoxOf(*collider);
    s.present = true;
    s.targetable = collider->IsEnabled() && collider->IsInWorld();
    s.highlighted = answers && s.key == targetKey;
    return s;
}

void RoomView::SeeGenerator(const game::EngineScript& g)
{
    Generator v;
    v.spot = SpotOf(g.boxCollider.Get(), g.interactible);
    v.broken = g.want[0] != game::kNoPart || g.want[1] != game::kNoPart;
    v.revealed = g.wanting;
    v.want = v.revealed ? g.want : std::array<int, 2>{game::kNoPart, game::kNoPart};
    v.remaining = g.requiredTime >= game::kEndlessRepairTime ? kNeverExpires : g.requiredTime - g.timePassed;
    generators.push_back(v);
}

void RoomView::SeeMachine(const game::AparatusScript& m)
{
    Machine v;
    v.spot = SpotOf(m.boxCollider.Get(), m.interactible);
    v.junk = m.junk;
    v.want = m.want;
    v.ready = m.junkReady;
    // The hourglass runs while the machine is neither holding a part nor taking a confirm.
    v.forging = !m.junkReady && m.boxCollider && !m.boxCollider->IsEnabled();
    machines.push_back(v);
}

void RoomView::SeeEnemy(const game::AiScript& enemy)
{
    float reach = enemy.DangerReach();
    if (!(reach > 0.0f))
    {
        return;
    }
    engine::Vec2 at = enemy.gameObject().transform().GetPosition().xy();
    auto key = reinterpret_cast<std::uintptr_t>(&enemy);
    auto seen =
        std::find_if(busySince.begin(), busySince.end(), [&](const auto& b) { return b.first == key; });
    bool resting = false;
    if (enemy.IsBusy() && !enemy.IsStrikePending())
    {
        if (seen == busySince.end())
        {
            busySince.emplace_back(key, now);
            resting = true;
        }
        else
        {
            resting = now - seen->second < kTrustRestSeconds;
        }
    }
    else if (seen != busySince.end())
    {
        busySince.erase(seen);
    }
    dangers.push_back({{at, at}, reach, false, resting});
}

void RoomView::SeeLethal(engine::GameObject& object)
{
    scratchColliders.clear();
    object.GetComponents<engine::Collider2D>(scratchColliders);
    for (const engine::Collider2D* c : scratchColliders)
    {
        if (c->IsInWorld())
        {
            Danger d{c->GetBounds(), 0.0f, true};
            const engine::Rigidbody2D* body = c->GetAttachedRigidbody();
            d.still = body == nullptr || !(body->GetVelocity().Length() > kFlightSpeed);
            dangers.push_back(d);
            SeeFlight(*c);
        }
    }
}

void RoomView::SeeFlight(const engine::Collider2D& c)
{
    // An enemy's own body is read by its reach, not by where its run carries it.
    const engine::Rigidbody2D* body = c.GetAttachedRigidbody();
    if (body == nullptr || body->gameObject().GetComponent<game::AiScript>() != nullptr)
    {
        return;
    }
    engine::Vec2 v = body->GetVelocity();
    if (!(v.Length() > kFlightSpeed))
    {
        return;
    }
    // A slow flier (a marching skeleton) is outrun by a dash across it; a fast one (a cutter, a bullet)
    // would meet the dash later on its run, so it is only ever dodged. The collider's own box was pushed
    // just before its strip.
    const bool crossable = v.Length() <= kCrossableSpeed;
    dangers.back().flying = crossable;
    engine::Bounds2D b = c.GetBounds();
    engine::Vec2 from = (b.min + b.max) * 0.5f;
    engine::Vec2 to = from + v * kFlightLookAhead;
    engine::Vec2 half = (b.max - b.min) * 0.5f;
    Danger d;
    d.extent = {{std::min(from.x, to.x), std::min(from.y, to.y)},
                {std::max(from.x, to.x), std::max(from.y, to.y)}};
    d.reach = std::max(half.x, half.y);
    d.lethal = true;
    d.line = true;
    d.from = from;
    d.to = to;
    d.flying = crossable;
    dangers.push_back(d);
}

void RoomView::SeeTrap(const game::TrapScript& trap)
{
    // A trap carries no lethal tag. From the moment it lies it is kept off (it arms under whoever stands
    // on it); once it snaps, the player's centre must be out of the jaws' catch before they close.
    float reach = trap.IsClosing()    ? game::TrapScript::kCatchDistance - playerRadius
                  : trap.HasSnapped() ? 0.0f
                                      : trap.Radius();
    if (reach > 0.0f)
    {
        engine::Vec2 at = trap.transform().GetPosition().xy();
        Danger d{{at, at}, reach, true};
        d.still = true;
        dangers.push_back(d);
    }
}

void RoomView::SeeThrowLine(const game::CutterLineScript& line)
{
    if (!line.IsShowing())
    {
        return;
    }
    engine::Vec2 a = line.From();
    engine::Vec2 b = line.To();
    engine::Bounds2D box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    Danger d{box, kThrowLineReach, true};
    d.line = true;
    d.from = a;
    d.to = b;
    dangers.push_back(d);
}

void RoomView::SeeSkull(const game::SkullbombScript& skull)
{
    // Drifting with its countdown up, it bursts once the player comes within its trigger distance; with the
    // fuse lit, it catches whoever is within the blast. A knocked-out skull (neither) only flies off.
    if (!skull.armed && !skull.hittable)
    {
        return;
    }
    engine::Vec2 at = skull.rb ? skull.rb->GetPosition() : skull.gameObject().transform().GetPosition().xy();
    Danger d;
    d.extent = {at, at};
    d.reach = skull.armed ? game::SkullbombScript::kTriggerDistance : game::SkullbombScript::kBlastDistance;
    d.lethal = true;
    d.breakable = skull.hittable;
    dangers.push_back(d);
}

void RoomView::SeeIcewave(const game::IcewaveScript& wave)
{
    if (!wave.IsFlying() || !wave.rb)
    {
        return;
    }
    engine::Vec2 at = wave.rb->GetPosition();
    engine::Vec2 v = wave.rb->GetVelocity();
    for (int i = 0; i <= kIcewaveLooks; ++i)
    {
        SeeMarked(at + v * (kIcewaveLookAhead * static_cast<float>(i) / kIcewaveLooks), kIcewaveReach);
    }
}

void RoomView::SeeMarked(engine::Vec2 at, float radius)
{
    if (radius > 0.0f)
    {
        engine::Vec2 half{radius, radius};
        Danger d;
        d.extent = {at - half, at + half};
        d.lethal = true;
        dangers.push_back(d);
    }
}

void RoomView::LookAtWalls(engine::Engine& engine)
{
    walls = engine::LayerMask{0};
    if (!playerScript)
    {
        return;
    }
    const game::PlayerScript& p = *playerScript;
    if (auto* physics = engine.GetSystem<engine::PhysicsWorld>())
    {
        int playerLayer = p.gameObject().layer;
        for (int layer = 0; layer < engine::CollisionMatrix::kLayerCount; ++layer)
        {
            if (physics->GetCollisionMatrix().Collides(playerLayer, layer))
            {
                walls.bits |= 1u << layer;
            }
        }
    }
    if (p.playerHitbox)
    {
        engine::Vec3 s = p.playerHitbox->gameObject().transform().GetLossyScale();
        playerRadius = p.playerHitbox->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    engine::Vec2 at = player;
    floor = {at - engine::Vec2{1.0f, 1.0f}, at + engine::Vec2{1.0f, 1.0f}};
    for (engine::GameObject* root : engine.Roots())
    {
        if (root->IsDestroyed())
        {
            continue;
        }
        scratchColliders.clear();
        root->GetComponentsInChildren<engine::Collider2D>(scratchColliders);
        for (const engine::Collider2D* c : scratchColliders)
        {
            if (c->IsInWorld() && !c->isTrigger && c->GetAttachedRigidbody() == nullptr &&
                walls.Contains(c->gameObject().layer))
            {
                engine::Bounds2D b = c->GetBounds();
                floor.min = {std::min(floor.min.x, b.min.x), std::min(floor.min.y, b.min.y)};
                floor.max = {std::max(floor.max.x, b.max.x), std::max(floor.max.y, b.max.y)};
            }
        }
    }
    // A room without walls still gets a sane area; a stray far-off collider does not blow the grid up.
    floor.min = {std::max(floor.min.x, at.x - 30.0f), std::max(floor.min.y, at.y - 20.0f)};
    floor.max = {std::min(floor.max.x, at.x + 30.0f), std::min(floor.max.y, at.y + 20.0f)};
}

} // namespace app
