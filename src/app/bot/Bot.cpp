// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include <climits>

#include "app/ScriptedInput.h"
#include "enemies/GhostAiScript.h"
#include "platform/input/InputAction.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/path/NavGridBaker.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "shift/AparatusScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"

// Design notes
//
// Perception. The bot reads only what a player can see on screen: a broken generator sparks and shows its
// countdown; after the first look (the reveal) it shows the wanted parts; a machine shows its hourglass, its
// ready part and the part it needs; the hands show what they carry; the highlight shows what a confirm would
// reach. Before the reveal the generator's wanted parts are never used, even though the component holds them.
//
// Planning. Every quarter second the wanted parts of revealed generators, most urgent first, are matched
// against what the hands carry, then parts waiting on machines, then machines forging. What is left becomes
// work: feed a machine its input part, pick up a ready part, start a machine. Parts in hand that some
// generator wants are delivered before anything else, and broken generators are revealed as soon as they can
// be targeted, because their countdown runs whether or not anyone looked. When nothing is wanted, idle
// machines are started ahead of time so the next defect finds its part ready.
//
// Moving. The walkable grid is baked once per level from the static solid colliders the player's layer meets.
// Around each danger cells are blocked while a path is searched, then restored, so the plain grid stays the
// one the dash escape checks against. The stand point for a target is the reachable cell nearest by path
// within the player's reach of the target's box, preferring cells out of reach of every other interactable
// (the target query takes one collider of those overlapping, not the nearest). A stand point that shows the
// wrong highlight is remembered and avoided.

namespace app
{
namespace
{
constexpr double kPlanPeriod = 0.25;
constexpr double kPressGap = 0.2;
constexpr double kConfirmGap = 0.5;
/// How far from a target's box the player may stand and still be sure the reach circle (1 m) overlaps it.
constexpr float kStandReach = 0.8f;
/// Cells closer than this to another interactable's box may highlight that one instead.
constexpr float kExclusiveReach = 1.05f;
constexpr float kWaypointTolerance = 0.15f;
constexpr double kWrongHighlightSeconds = 0.35;
constexpr int kInfinity = INT_MAX;
constexpr float kNeverExpires = 1.0e9f;
/// Lethal things closer than this (beyond the player's own radius) are dashed away from.
constexpr float kLethalMargin = 0.45f;
/// Enemies strike from a little way off.
constexpr float kEnemyReach = 1.2f;
constexpr float kDashLength = 2.0f;

engine::Bounds2D BoxOf(const engine::Collider2D& c)
{
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&c))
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

float DistanceToBox(engine::Vec2 p, const engine::Bounds2D& b)
{
    float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

template <class T> void Gather(const engine::Engine& engine, std::vector<T*>& out)
{
    out.clear();
    for (engine::GameObject* root : engine.Roots())
    {
        if (!root->IsDestroyed())
        {
            root->GetComponentsInChildren<T>(out);
        }
    }
}

bool Forging(const game::AparatusScript& m)
{
    return !m.junkReady && m.boxCollider && !m.boxCollider->IsEnabled();
}

float Remaining(const game::EngineScript& g)
{
    return g.requiredTime >= 99.0f ? kNeverExpires : g.requiredTime - g.timePassed;
}

bool Broken(const game::EngineScript& g)
{
    return g.want[0] != 10 || g.want[1] != 10;
}

bool Targetable(const engine::Ref<engine::BoxCollider2D>& c)
{
    return c && c->IsEnabled() && c->IsInWorld();
}

const char* KindName(int kind)
{
    static const char* names[] = {"none",  "reveal", "deliver",  "feed", "pickup",
                                  "forge", "wait",   "preforge", "idle"};
    return names[kind];
}
} // namespace

Bot::Bot(engine::Engine& owner, engine::VirtualInput& input) : engine(owner), device(input) {}

engine::Json Bot::Report() const
{
    return engine::Json{{"levels", stats.levels},
                        {"reveals", stats.reveals},
                        {"deliveries", stats.deliveries},
                        {"pickups", stats.pickups},
                        {"forges", stats.forges},
                        {"dashes", stats.dashes},
                        {"confirms", stats.confirms},
                        {"replans", stats.replans},
                        {"unreachable", stats.unreachable},
                        {"stuck", stats.stuck},
                        {"task", KindName(static_cast<int>(task.kind))}};
}

engine::Vec2 Bot::PlayerPosition() const
{
    if (player->rb)
    {
        return player->rb->GetPosition();
    }
    return player->gameObject().transform().GetPosition().xy();
}

// --- Input ------------------------------------------------------------------------------------------------

bool Bot::FindControls()
{
    std::vector<engine::PlayerInput*> inputs;
    Gather(engine, inputs);
    moveControl.clear();
    primaryControl.clear();
    secondaryControl.clear();
    for (engine::PlayerInput* p : inputs)
    {
        auto move = p->FindAction("Move");
        auto primary = p->FindAction("Primary");
        auto secondary = p->FindAction("Secondary");
        if (move && primary && secondary)
        {
            moveControl = ControlFor(*move.Value(), true);
            primaryControl = ControlFor(*primary.Value(), false);
            secondaryControl = ControlFor(*secondary.Value(), false);
            break;
        }
    }
    return !moveControl.empty() && !primaryControl.empty();
}

void Bot::ReleasePresses()
{
    for (const std::string& path : pendingReleases)
    {
        (void)device.Release(path);
    }
    pendingReleases.clear();
}

void Bot::PressPrimary()
{
    if (!primaryControl.empty() && device.Press(primaryControl))
    {
        pendingReleases.push_back(primaryControl);
    }
}

void Bot::PressSecondary(engine::Vec2 direction)
{
    // The dash takes the direction held in the frame it starts, so the stick points first.
    SetStick(direction);
    if (!secondaryControl.empty() && device.Press(secondaryControl))
    {
        pendingReleases.push_back(secondaryControl);
        ++stats.dashes;
    }
}

void Bot::SetStick(engine::Vec2 value)
{
    if (moveControl.empty() || value == stick)
    {
        return;
    }
    if (device.SetVector(moveControl, value))
    {
        stick = value;
    }
}

// --- The room ----------------------------------------------------------------------------------------------

bool Bot::FindRoom()
{
    game::RotationScript* d = engine.FindObjectOfType<game::RotationScript>();
    game::PlayerScript* p = d != nullptr && d->playerScript ? d->playerScript.Get()
                                                            : engine.FindObjectOfType<game::PlayerScript>();
    bool newRoom = d != director.Get() || p != player.Get();
    director = d;
    player = p;
    if (player && newRoom)
    {
        stick = {1.0e9f, 0.0f};
        FindControls();
        SetStick({});
    }
    if (!director || !player)
    {
        grid.reset();
        return false;
    }
    if (newRoom)
    {
        ++stats.levels;
        Bake();
        task = {};
        route.clear();
        badCells.clear();
        conflicts.clear();
        nextPlan = clock;
    }
    return grid.has_value();
}

void Bot::Bake()
{
    grid.reset();
    auto* physics = engine.GetSystem<engine::PhysicsWorld>();
    if (physics == nullptr)
    {
        return;
    }
    int playerLayer = player->gameObject().layer;
    engine::LayerMask obstacles{0};
    for (int layer = 0; layer < engine::CollisionMatrix::kLayerCount; ++layer)
    {
        if (physics->GetCollisionMatrix().Collides(playerLayer, layer))
        {
            obstacles.bits |= 1u << layer;
        }
    }
    if (player->playerHitbox)
    {
        engine::Vec3 s = player->playerHitbox->gameObject().transform().GetLossyScale();
        playerRadius = player->playerHitbox->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    engine::Vec2 at = PlayerPosition();
    engine::Bounds2D bounds{at - engine::Vec2{1.0f, 1.0f}, at + engine::Vec2{1.0f, 1.0f}};
    std::vector<engine::Collider2D*> colliders;
    Gather(engine, colliders);
    for (engine::Collider2D* c : colliders)
    {
        if (c->IsInWorld() && !c->isTrigger && c->GetAttachedRigidbody() == nullptr &&
            obstacles.Contains(c->gameObject().layer))
        {
            engine::Bounds2D b = c->GetBounds();
            bounds.min = {std::min(bounds.min.x, b.min.x), std::min(bounds.min.y, b.min.y)};
            bounds.max = {std::max(bounds.max.x, b.max.x), std::max(bounds.max.y, b.max.y)};
        }
    }
    // A room without walls still gets a sane area; a stray far-off collider does not blow the grid up.
    bounds.min = {std::max(bounds.min.x, at.x - 30.0f), std::max(bounds.min.y, at.y - 20.0f)};
    bounds.max = {std::min(bounds.max.x, at.x + 30.0f), std::min(bounds.max.y, at.y + 20.0f)};
    engine::NavBakeSettings settings;
    settings.boundsMin = bounds.min;
    settings.boundsMax = bounds.max;
    settings.cellSize = 0.25f;
    settings.agentRadius = playerRadius;
    settings.margin = 0.05f;
    settings.obstacles = obstacles;
    auto baked = engine::NavGridBaker::Bake(*physics, settings);
    if (!baked)
    {
        return;
    }
    grid.emplace(std::move(baked.Value()));
    bakedWalkable.assign(grid->GetWalkableData(), grid->GetWalkableData() + grid->GetCellCount());
    pathOptions.maxSnapCells = 8;
    pathOptions.smooth = true;
    pathOptions.clear = engine::NavGridBaker::MakeSweepTest(*physics, playerRadius, obstacles);
}

void Bot::Perceive()
{
    std::vector<game::EngineScript*> gens;
    Gather(engine, gens);
    generators.assign(gens.begin(), gens.end());
    std::vector<game::AparatusScript*> ms;
    Gather(engine, ms);
    machines.assign(ms.begin(), ms.end());

    dangers.clear();
    for (const char* tag : {"Deadly", "veryDeadly"})
    {
        for (engine::GameObject* o : engine.FindGameObjectsWithTag(tag))
        {
            std::vector<engine::Collider2D*> cs;
            o->GetComponentsInChildren<engine::Collider2D>(cs);
            for (engine::Collider2D* c : cs)
            {
                if (c->IsInWorld())
                {
                    engine::Bounds2D b = c->GetBounds();
                    engine::Vec2 half = (b.max - b.min) * 0.5f;
                    dangers.push_back({(b.min + b.max) * 0.5f, std::max(half.x, half.y), true});
                }
            }
        }
    }
    std::vector<game::GhostAiScript*> ghosts;
    Gather(engine, ghosts);
    for (game::GhostAiScript* g : ghosts)
    {
        dangers.push_back({g->gameObject().transform().GetPosition().xy(), kEnemyReach, false});
    }
}

// --- Paths -------------------------------------------------------------------------------------------------

void Bot::ComputeDistances(engine::Vec2 from)
{
    const int cells = grid->GetCellCount();
    distance.assign(static_cast<std::size_t>(cells), kInfinity);
    auto start = grid->NearestWalkable(from, 8);
    if (!start)
    {
        return;
    }
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    int s = grid->IndexOf(*start);
    distance[static_cast<std::size_t>(s)] = 0;
    open.push({0, s});
    static constexpr int dx[] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int dy[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty())
    {
        auto [d, i] = open.top();
        open.pop();
        if (d != distance[static_cast<std::size_t>(i)])
        {
            continue;
        }
        engine::GridCell c = grid->CellOf(i);
        for (int k = 0; k < 8; ++k)
        {
            engine::GridCell n{c.x + dx[k], c.y + dy[k]};
            if (!grid->IsWalkable(n))
            {
                continue;
            }
            if (k >= 4 && (!grid->IsWalkable({c.x + dx[k], c.y}) || !grid->IsWalkable({c.x, c.y + dy[k]})))
            {
                continue;
            }
            int nd = d + (k >= 4 ? engine::GridAStar::kDiagonalCost : engine::GridAStar::kStraightCost);
            int ni = grid->IndexOf(n);
            if (nd < distance[static_cast<std::size_t>(ni)])
            {
                distance[static_cast<std::size_t>(ni)] = nd;
                open.push({nd, ni});
            }
        }
    }
}

std::optional<int> Bot::GoalCellFor(const engine::Collider2D& target) const
{
    engine::Bounds2D box = BoxOf(target);
    std::vector<engine::Bounds2D> others;
    auto addOther = [&](const engine::Ref<engine::BoxCollider2D>& c)
    {
        if (c && c.Get() != &target)
        {
            others.push_back(BoxOf(*c));
        }
    };
    for (const auto& g : generators)
    {
        if (g)
        {
            addOther(g->boxCollider);
        }
    }
    for (const auto& m : machines)
    {
        if (m)
        {
            addOther(m->boxCollider);
        }
    }
    engine::GridCell lo = grid->CellAt(box.min - engine::Vec2{kStandReach, kStandReach});
    engine::GridCell hi = grid->CellAt(box.max + engine::Vec2{kStandReach, kStandReach});
    long best = LONG_MAX;
    int bestCell = -1;
    for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid->GetHeight() - 1); ++y)
    {
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid->GetWidth() - 1); ++x)
        {
            engine::GridCell cell{x, y};
            int index = grid->IndexOf(cell);
            int d = distance[static_cast<std::size_t>(index)];
            if (d == kInfinity || !grid->IsWalkable(cell))
            {
                continue;
            }
            engine::Vec2 p = grid->CellCenter(cell);
            if (DistanceToBox(p, box) > kStandReach)
            {
                continue;
            }
            long cost = d;
            for (const auto& o : others)
            {
                float gap = DistanceToBox(p, o);
                if (gap < kExclusiveReach)
                {
                    // The nearer another interactable, the likelier it takes the highlight.
                    cost += 20 + static_cast<long>((kExclusiveReach - gap) * 60.0f);
                }
            }
            for (const auto& [collider, rival] : conflicts)
            {
                if (collider == &target && rival && rival->IsInWorld() &&
                    DistanceToBox(p, BoxOf(*rival)) < kExclusiveReach)
                {
                    cost += 100000;
                }
            }
            for (const auto& [collider, bad] : badCells)
            {
                if (collider == &target && bad == index)
                {
                    cost += 100000;
                }
            }
            if (cost < best)
            {
                best = cost;
                bestCell = index;
            }
        }
    }
    if (bestCell < 0)
    {
        return std::nullopt;
    }
    return bestCell;
}

float Bot::TravelTo(const engine::Collider2D& target) const
{
    auto cell = GoalCellFor(target);
    if (!cell)
    {
        return kNeverExpires;
    }
    return static_cast<float>(distance[static_cast<std::size_t>(*cell)]) * grid->GetCellSize() /
           static_cast<float>(engine::GridAStar::kStraightCost);
}

void Bot::BlockDangers()
{
    engine::GridCell own = grid->CellAt(PlayerPosition());
    for (const Danger& d : dangers)
    {
        float r = d.radius + playerRadius + (d.lethal ? 0.3f : 0.2f);
        engine::GridCell lo = grid->CellAt(d.center - engine::Vec2{r, r});
        engine::GridCell hi = grid->CellAt(d.center + engine::Vec2{r, r});
        for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid->GetHeight() - 1); ++y)
        {
            for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid->GetWidth() - 1); ++x)
            {
                engine::GridCell c{x, y};
                if (c == own || !grid->IsWalkable(c) ||
                    engine::Vec2::Distance(grid->CellCenter(c), d.center) > r)
                {
                    continue;
                }
                grid->SetWalkable(c, false);
                blockedCells.push_back(grid->IndexOf(c));
            }
        }
    }
}

void Bot::FindRoute()
{
    route.clear();
    routeIndex = 0;
    if (task.kind == TaskKind::None || task.goalCell < 0)
    {
        return;
    }
    engine::Vec2 from = PlayerPosition();
    BlockDangers();
    engine::Status found = search.FindPath(*grid, from, task.goal, pathOptions, route);
    for (int index : blockedCells)
    {
        grid->SetWalkable(grid->CellOf(index), bakedWalkable[static_cast<std::size_t>(index)] != 0);
    }
    blockedCells.clear();
    if (!found)
    {
        // Cornered by danger: the plain grid still knows a way.
        found = search.FindPath(*grid, from, task.goal, pathOptions, route);
    }
    if (!found)
    {
        ++stats.unreachable;
        route.clear();
    }
    // The first waypoint is where the player stands now.
    routeIndex = route.size() > 1 ? 1 : 0;
}

// --- Planning ----------------------------------------------------------------------------------------------

bool Bot::MakeTask(TaskKind kind, engine::Collider2D* target, Task& out) const
{
    if (target == nullptr)
    {
        return false;
    }
    auto cell = GoalCellFor(*target);
    if (!cell)
    {
        return false;
    }
    out.kind = kind;
    out.target = target;
    out.goalCell = *cell;
    out.goal = grid->CellCenter(grid->CellOf(*cell));
    return true;
}

Bot::Task Bot::Plan()
{
    ++stats.replans;
    struct Need
    {
        game::EngineScript* gen = nullptr;
        int code = 10;
        float remaining = 0.0f;
    };
    std::vector<Need> needs;
    for (const auto& g : generators)
    {
        if (g && g->wanting && Broken(*g) && Targetable(g->boxCollider))
        {
            for (int code : g->want)
            {
                if (code != 10)
                {
                    needs.push_back({g.Get(), code, Remaining(*g)});
                }
            }
        }
    }
    std::stable_sort(needs.begin(), needs.end(),
                     [](const Need& a, const Need& b) { return a.remaining < b.remaining; });

    const std::array<int, 2> hand = player->hand;
    std::array<bool, 2> handUsed{false, false};
    std::vector<const game::AparatusScript*> claimed;
    auto isClaimed = [&](const game::AparatusScript* m)
    { return std::find(claimed.begin(), claimed.end(), m) != claimed.end(); };

    std::vector<std::pair<game::EngineScript*, float>> deliveries;
    std::vector<game::AparatusScript*> feeds;
    std::vector<game::AparatusScript*> pickups;
    std::vector<game::AparatusScript*> forges;
    std::vector<game::AparatusScript*> waits;

    // Finds the machine that supplies code: ready, forging or idle. Idle machines that need an input part
    // turn into work for that input part in turn.
    auto supply = [&](int code, auto& self, int depth) -> void
    {
        for (const auto& m : machines)
        {
            if (m && m->junk == code && m->junkReady && (code == 4 || !isClaimed(m.Get())))
            {
                claimed.push_back(m.Get());
                pickups.push_back(m.Get());
                return;
            }
        }
        for (const auto& m : machines)
        {
            if (m && m->junk == code && Forging(*m) && !isClaimed(m.Get()))
            {
                claimed.push_back(m.Get());
                waits.push_back(m.Get());
                return;
            }
        }
        for (const auto& m : machines)
        {
            if (!m || m->junk != code || m->junkReady || Forging(*m) || isClaimed(m.Get()))
            {
                continue;
            }
            claimed.push_back(m.Get());
            if (m->want == 10)
            {
                forges.push_back(m.Get());
                return;
            }
            for (std::size_t s = 0; s < 2; ++s)
            {
                if (!handUsed[s] && hand[s] == m->want)
                {
                    handUsed[s] = true;
                    feeds.push_back(m.Get());
                    return;
                }
            }
            if (depth < 3)
            {
                self(m->want, self, depth + 1);
            }
            return;
        }
    };

    for (const Need& n : needs)
    {
        bool covered = false;
        for (std::size_t s = 0; s < 2 && !covered; ++s)
        {
            if (!handUsed[s] && hand[s] == n.code)
            {
                handUsed[s] = true;
                covered = true;
                deliveries.push_back({n.gen, n.remaining});
            }
        }
        if (!covered)
        {
            supply(n.code, supply, 0);
        }
    }

    Task next;
    auto tryList = [&](TaskKind kind, const std::vector<game::AparatusScript*>& list)
    {
        for (game::AparatusScript* m : list)
        {
            if (MakeTask(kind, m->boxCollider.Get(), next))
            {
                return true;
            }
        }
        return false;
    };

    // Parts in hand go to the most urgent generator that wants them.
    std::stable_sort(deliveries.begin(), deliveries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [gen, remaining] : deliveries)
    {
        if (MakeTask(TaskKind::Deliver, gen->boxCollider.Get(), next))
        {
            return next;
        }
    }
    if (tryList(TaskKind::Feed, feeds))
    {
        return next;
    }
    // Reveal what is broken, nearest first.
    game::EngineScript* reveal = nullptr;
    float revealTravel = kNeverExpires;
    for (const auto& g : generators)
    {
        if (g && !g->wanting && Broken(*g) && Targetable(g->boxCollider))
        {
            float t = TravelTo(*g->boxCollider);
            if (t < revealTravel)
            {
                revealTravel = t;
                reveal = g.Get();
            }
        }
    }
    if (reveal != nullptr && MakeTask(TaskKind::Reveal, reveal->boxCollider.Get(), next))
    {
        return next;
    }
    // A pick-up fills the slot the player's next pick-up goes to: it must not throw away a part in use.
    int slot = std::clamp(player->oldSlot, 0, 1);
    if (!handUsed[static_cast<std::size_t>(slot)] && tryList(TaskKind::PickUp, pickups))
    {
        return next;
    }
    if (tryList(TaskKind::Forge, forges) || tryList(TaskKind::Wait, waits))
    {
        return next;
    }
    // Nothing is wanted now: start idle machines, nearest first, so the next defect finds its part.
    game::AparatusScript* idle = nullptr;
    float idleTravel = kNeverExpires;
    for (const auto& m : machines)
    {
        if (m && m->want == 10 && !m->junkReady && Targetable(m->boxCollider))
        {
            float t = TravelTo(*m->boxCollider);
            if (t < idleTravel)
            {
                idleTravel = t;
                idle = m.Get();
            }
        }
    }
    if (idle != nullptr && MakeTask(TaskKind::PreForge, idle->boxCollider.Get(), next))
    {
        return next;
    }
    next.kind = TaskKind::Idle;
    return next;
}

// --- Acting ------------------------------------------------------------------------------------------------

bool Bot::IsHighlighted(const engine::Collider2D& target) const
{
    if (player->target.Get() != &target)
    {
        return false;
    }
    const engine::GameObject& o = target.gameObject();
    if (auto* g = o.GetComponent<game::EngineScript>())
    {
        return g->interactible;
    }
    if (auto* m = o.GetComponent<game::AparatusScript>())
    {
        return m->interactible;
    }
    return false;
}

bool Bot::AvoidDanger()
{
    if (player->movementMode != 0 || player->dashing || secondaryControl.empty())
    {
        return false;
    }
    engine::Vec2 pos = PlayerPosition();
    bool threatened = false;
    for (const Danger& d : dangers)
    {
        float reach = d.lethal ? d.radius + playerRadius + kLethalMargin : d.radius;
        if (engine::Vec2::Distance(pos, d.center) < reach)
        {
            threatened = true;
            break;
        }
    }
    if (!threatened)
    {
        return false;
    }
    engine::Vec2 heading =
        routeIndex < route.size() ? (route[routeIndex] - pos).Normalized() : engine::Vec2{};
    engine::Vec2 bestDir;
    float bestScore = -kNeverExpires;
    for (int k = 0; k < 16; ++k)
    {
        float a = static_cast<float>(k) * 6.2831853f / 16.0f;
        engine::Vec2 dir{std::cos(a), std::sin(a)};
        engine::Vec2 end = pos + dir * kDashLength;
        if (!grid->IsSegmentWalkable(pos, end))
        {
            continue;
        }
        float clearance = kNeverExpires;
        for (const Danger& d : dangers)
        {
            clearance = std::min(clearance, engine::Vec2::Distance(end, d.center) - d.radius);
        }
        float score = std::min(clearance, 3.0f) + 0.5f * engine::Vec2::Dot(dir, heading);
        if (score > bestScore)
        {
            bestScore = score;
            bestDir = dir;
        }
    }
    if (bestDir.SqrLength() < 0.5f)
    {
        return false;
    }
    PressSecondary(bestDir);
    nextPlan = clock;
    return true;
}

void Bot::DashTutorial()
{
    if (player->movementMode != 0 || player->dashing || clock < pressReadyAt)
    {
        SetStick({});
        return;
    }
    engine::Vec2 pos = PlayerPosition();
    engine::Vec2 bestDir{1.0f, 0.0f};
    float bestRoom = -1.0f;
    for (int k = 0; k < 8; ++k)
    {
        float a = static_cast<float>(k) * 6.2831853f / 8.0f;
        engine::Vec2 dir{std::cos(a), std::sin(a)};
        float room = 0.0f;
        while (room < 4.0f && grid->IsSegmentWalkable(pos, pos + dir * (room + 0.5f)))
        {
            room += 0.5f;
        }
        if (room > bestRoom)
        {
            bestRoom = room;
            bestDir = dir;
        }
    }
    PressSecondary(bestDir);
    pressReadyAt = clock + 0.7;
}

void Bot::Walk(double frameSeconds)
{
    (void)frameSeconds;
    engine::Vec2 pos = PlayerPosition();
    bool acts = task.kind != TaskKind::Wait && task.kind != TaskKind::Idle && task.kind != TaskKind::None;
    if (acts && task.target && IsHighlighted(*task.target))
    {
        SetStick({});
        if (clock >= pressReadyAt)
        {
            PressPrimary();
            switch (task.kind)
            {
            case TaskKind::Reveal:
                ++stats.reveals;
                break;
            case TaskKind::Deliver:
                ++stats.deliveries;
                break;
            case TaskKind::PickUp:
                ++stats.pickups;
                break;
            default:
                ++stats.forges;
                break;
            }
            pressReadyAt = clock + kPressGap;
            nextPlan = clock + kPressGap * 0.5;
        }
        return;
    }
    if (task.kind == TaskKind::Idle || task.kind == TaskKind::None)
    {
        // The shift starts at the player's first movement: with nothing to do yet, take a step.
        SetStick(player->gameBegan ? engine::Vec2{} : engine::Vec2{0.0f, -1.0f});
        return;
    }
    while (routeIndex < route.size() && engine::Vec2::Distance(pos, route[routeIndex]) < kWaypointTolerance)
    {
        ++routeIndex;
    }
    if (routeIndex >= route.size())
    {
        SetStick({});
        if (atGoalSince < 0.0)
        {
            atGoalSince = clock;
        }
        if (acts && clock - atGoalSince > kWrongHighlightSeconds && task.target)
        {
            // Standing here highlights something else (or nothing): stand somewhere else, and out of reach
            // of what took the highlight.
            badCells.emplace_back(task.target.Get(), task.goalCell);
            if (player->target && player->target.Get() != task.target.Get())
            {
                conflicts.emplace_back(task.target.Get(), player->target);
            }
            atGoalSince = -1.0;
            nextPlan = clock;
        }
        return;
    }
    atGoalSince = -1.0;
    SetStick((route[routeIndex] - pos).Normalized());
    if (clock >= stuckCheckAt)
    {
        if (engine::Vec2::Distance(pos, stuckCheckPosition) < 0.15f && stuckCheckAt > 0.0)
        {
            ++stats.stuck;
            nextPlan = clock;
        }
        stuckCheckPosition = pos;
        stuckCheckAt = clock + 1.0;
    }
}

void Bot::Step(double frameSeconds)
{
    clock += frameSeconds;
    ReleasePresses();
    bool inRoom = FindRoom();
    if (!player)
    {
        return;
    }
    if (player->inMenu)
    {
        SetStick({});
        return;
    }
    bool ended = director && director->gameEnded;
    if (!inRoom || player->inputsBlocked || player->inCutscene || ended)
    {
        // Intros, overlays and cutscene pages wait for a confirm; outside them a confirm reaches nothing.
        SetStick({});
        if (clock >= confirmReadyAt && (player->inputsBlocked || player->inCutscene))
        {
            PressPrimary();
            ++stats.confirms;
            confirmReadyAt = clock + kConfirmGap;
        }
        return;
    }
    Perceive();
    if (director->dashCount < 5)
    {
        DashTutorial();
        return;
    }
    if (AvoidDanger())
    {
        return;
    }
    bool lost = task.kind != TaskKind::Idle && !task.target;
    if (clock >= nextPlan || lost)
    {
        ComputeDistances(PlayerPosition());
        Task next = Plan();
        if (next.kind != task.kind || next.target.Get() != task.target.Get() ||
            next.goalCell != task.goalCell)
        {
            atGoalSince = -1.0;
        }
        task = next;
        FindRoute();
        nextPlan = clock + kPlanPeriod;
    }
    Walk(frameSeconds);
}

} // namespace app
