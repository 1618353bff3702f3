// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SortGroup.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"

// Design notes
// Renderers join the system's lists while they are enabled on active objects (RenderSlot, from their
// OnEnable and OnDisable), so a frame touches only what draws. The first version walked the whole scene
// every frame and asked each component what it was by dynamic_cast; on a chapter that walk and the
// world positions recomputed up the parents were 44 % of the frame. World renderers are sorted by
// WorldEntry::DrawsBefore, the one place that orders world drawing: things standing on the floor by
// their depth (their SortGroup's y), so the player walks in front of a generator it stands before and
// behind one it stands behind; bubbles, bars and the HUD above them all (issue 20: by sortingOrder
// alone the player was drawn behind generators' bars and the drone over their countdown rings). Canvases
// still draw their subtrees in hierarchy order, which is what UI layout means. Trails and particle effects
// are stepped only while they have something to do. The draw list keeps its items' storage between frames, so
// steady frames do not allocate.

namespace engine
{

namespace
{
// Turns the joined renderers into one draw list per frame, measured in screen pixels, and hands it
// to the back end. Add and Remove keep the member lists; BuildDrawList has Collect sort the
// members into cameras, world entries and screen canvases, orders the entries, and lets EmitWorld
// and EmitCanvasTree append the draw items. Those three scratch vectors hold bare pointers and are
// refilled on every build. Slots remember indexes into the member lists, so a removal must also
// correct the slot of the entry it moves. World entries need a camera; screen canvases are drawn
// without one too.
constexpr float kScreenW = DrawList::kLogicalWidth;
constexpr float kScreenH = DrawList::kLogicalHeight;

// A lower number means created earlier. It settles both the choice of camera and ties in drawing
// order, because the member lists themselves are not kept in any order.
std::uint64_t SequenceOf(Component& c)
{
    return c.EngineState().sequence;
}

// Looks only at the component's own state. Whether its object is active in the hierarchy is tested
// separately by the callers, before they get here.
bool Shown(Component& c)
{
    return !c.EngineState().destroyed && c.IsEnabled();
}

/// How a canvas's pixels (y up) land on the screen.
struct CanvasMapping
{
    const Canvas* canvas = nullptr;
    const Camera* camera = nullptr;

    bool IsWorld() const { return canvas->worldSpace; }
    Vec2 ToScreen(Vec2 canvasPixels) const
    {
        if (!IsWorld())
        {
            // A screen canvas maps one to one, with y turned over: canvas y 0 is the bottom edge
            // and lands on kScreenH, and canvas y kScreenH lands on 0, the top.
            return {canvasPixels.x, kScreenH - canvasPixels.y};
        }
        // The fallback to 1 keeps a zero or negative setting from dividing by zero or mirroring
        // the canvas. Scale() uses the same fallback, so text and rectangles agree.
        float ppu = canvas->pixelsPerUnit > 0.0f ? canvas->pixelsPerUnit : 1.0f;
        // Canvas pixels become local units before the object's transform is applied: at 100 pixels
        // per unit, canvas pixel 250 is 2.5 units from the object's origin.
        Vec2 world = canvas->transform().TransformPoint(canvasPixels / ppu);
        return camera->WorldToScreenPoint(world);
    }
    /// Screen pixels per canvas pixel.
    float Scale() const
    {
        if (!IsWorld())
        {
            return 1.0f;
        }
        float ppu = canvas->pixelsPerUnit > 0.0f ? canvas->pixelsPerUnit : 1.0f;
        // With a camera at 80 pixels per unit, an object scale of 0.5 and 100 canvas pixels per
        // unit, one canvas pixel covers 80 * 0.5 / 100 = 0.4 screen pixels. Only the y scale
        // counts.
        return camera->PixelsPerUnit() * std::fabs(canvas->transform().GetLossyScale().y) / ppu;
    }
    ScreenRect ToScreen(const ScreenRect& r) const
    {
        // Two opposite corners are mapped and put back in order, because the turn of y makes the
        // canvas's lower corner the one with the larger screen y. On a screen canvas, y 10 with
        // height 20 gives kScreenH - 10 and kScreenH - 30; the smaller becomes the top, and the
        // height is 20 again.
        Vec2 a = ToScreen(Vec2{r.x, r.y});
        Vec2 b = ToScreen(Vec2{r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};
} // namespace

RenderSystem::RenderSystem(Engine& owner, RenderBackend* output) : engine(owner), backend(output)
{
    // Renderers enabled before the system was added had nobody to join.
    for (GameObject* root : engine.Roots())
    {
        JoinExisting(*root);
    }
}

RenderSystem::~RenderSystem()
{
    for (const Member& m : members)
    {
        // The slots live in the components, not in the system, so each is told here that the lists
        // it has indexes into are going away.
        m.slot->Forget();
    }
}

void RenderSystem::JoinExisting(GameObject& object)
{
    // Nothing below an inactive object is active in the hierarchy either, so the walk can drop the
    // whole subtree.
    if (object.IsDestroyed() || !object.activeInHierarchy())
    {
        return;
    }
    for (const auto& owned : object.Components())
    {
        Component* c = owned.get();
        // A component that has not awoken is passed over, since renderers otherwise join from
        // their own OnEnable.
        if (!Shown(*c) || !c->EngineState().awoken)
        {
            continue;
        }
        // Images and labels have no role here: they are found by walking the canvas they sit
        // under, so only the canvas joins.
        if (auto* cam = dynamic_cast<Camera*>(c))
        {
            cam->renderSlot.Join(*cam, RenderRole::Camera, *this);
        }
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(c))
        {
            sr->renderSlot.Join(*sr, RenderRole::Sprite, *this);
        }
        else if (auto* line = dynamic_cast<LineRenderer*>(c))
        {
            line->renderSlot.Join(*line, RenderRole::Line, *this);
        }
        else if (auto* trail = dynamic_cast<TrailRenderer*>(c))
        {
            trail->renderSlot.Join(*trail, RenderRole::Trail, *this);
        }
        else if (auto* fx = dynamic_cast<ParticleEffect*>(c))
        {
            fx->renderSlot.Join(*fx, RenderRole::Particles, *this);
        }
        else if (auto* canvas = dynamic_cast<Canvas*>(c))
        {
            canvas->renderSlot.Join(*canvas, RenderRole::Canvas, *this);
        }
    }
    for (Transform* child : object.transform().GetChildren())
    {
        JoinExisting(child->gameObject());
    }
}

void RenderSystem::Add(Component& c, RenderRole role, RenderSlot& slot)
{
    // Taken before the push, the size is the index the new entry will get: with three members
    // joined, the fourth gets 3.
    slot.memberIndex = members.size();
    members.push_back({&c, role, &slot});
    // The marker tells Remove that this renderer has no entry in the second list. Only trails and
    // particle effects replace it with a real index.
    slot.animatedIndex = RenderSlot::kNotAnimated;
    if (role == RenderRole::Trail || role == RenderRole::Particles)
    {
        slot.animatedIndex = animated.size();
        animated.push_back({&c, role, &slot});
    }
}

void RenderSystem::Remove(RenderSlot& slot)
{
    // Order within the lists does not matter: cameras are picked and world entries sorted by creation.
    // The last entry takes the leaver's place, and its slot learns where it went.
    members[slot.memberIndex] = members.back();
    // Removing B from [A, B, C, D] copies D into index 1, sets D's slot to 1 and drops the tail,
    // leaving [A, D, C]. When the leaver is itself last, it is copied onto itself and popped. The
    // slot must be joined when this is called, because its index is used unchecked.
    members[slot.memberIndex].slot->memberIndex = slot.memberIndex;
    members.pop_back();
    if (slot.animatedIndex != RenderSlot::kNotAnimated)
    {
        animated[slot.animatedIndex] = animated.back();
        animated[slot.animatedIndex].slot->animatedIndex = slot.animatedIndex;
        animated.pop_back();
        slot.animatedIndex = RenderSlot::kNotAnimated;
    }
}

void RenderSystem::Animate(double gameDt, double realDt)
{
    // Trails and particles step where their objects are active; an inactive object's stand still.
    for (const Member& m : animated)
    {
        if (m.role == RenderRole::Trail)
        {
            auto* trail = static_cast<TrailRenderer*>(m.component);
            // A trail that has stopped emitting is still stepped while it has points left; only
            // one with neither is skipped.
            if (trail->emitting || !trail->GetPoints().empty())
            {
                trail->Advance(static_cast<float>(gameDt));
            }
        }
        else
        {
            auto* fx = static_cast<ParticleEffect*>(m.component);
            if (fx->IsAlive())
            {
                // An effect on unscaled time follows the real clock, so it keeps its pace when
                // game time runs at another speed.
                fx->Advance(static_cast<float>(fx->unscaledTime ? realDt : gameDt));
            }
        }
    }
}

void RenderSystem::SceneLoaded(int /*sceneNumber*/)
{
    // The first frame of a window would otherwise decode every atlas page it draws, one after another.
    if (pagesAnnounced || backend == nullptr)
    {
        return;
    }
    if (const auto* sprites = engine.GetSystem<SpriteLibrary>(); sprites != nullptr && sprites->Count() > 0)
    {
        backend->PrepareAtlasPages(sprites->GetAtlasPaths());
        pagesAnnounced = true;
    }
}

void RenderSystem::Render()
{
    // On this return the list keeps whatever the last build left in it.
    if (backend == nullptr && !buildWithoutBackend)
    {
        return;
    }
    BuildDrawList(list);
    if (backend != nullptr)
    {
        backend->Submit(list);
    }
}

Camera* RenderSystem::GetMainCamera() const
{
    Camera* best = nullptr;
    for (const Member& m : members)
    {
        // Remove shuffles the members, so position says nothing about age and every camera has to
        // be compared. BuildDrawList picks its camera by the same rule, and the two must stay in
        // step.
        if (m.role == RenderRole::Camera && (best == nullptr || SequenceOf(*m.component) < SequenceOf(*best)))
        {
            best = static_cast<Camera*>(m.component);
        }
    }
    return best;
}

float RenderSystem::DepthOf(Component& c, int sortingOrder)
{
    const Transform& own = c.transform();
    // Outside the depth band, y only separates entries of equal sortingOrder, so the object's own
    // height will do and the search up the parents is saved.
    if (WorldEntry::BandOf(sortingOrder) != 1)
    {
        return own.GetPosition().y;
    }
    // Things are a few objects deep at most; the walk stops at the first group.
    for (const Transform* t = &own; t != nullptr; t = t->GetParent())
    {
        // The search starts at the renderer's own object, and the nearest group wins over one
        // further up. A group at y 3.0 with an offset of -0.4 gives 2.6, so its parts are drawn
        // after, and in front of, something at 2.8.
        if (const auto* group = t->gameObject().GetComponent<SortGroup>())
        {
            return t->GetPosition().y + group->depthOffset;
        }
    }
    return own.GetPosition().y;
}

void RenderSystem::Collect()
{
    for (const Member& m : members)
    {
        Component* c = m.component;
        switch (m.role)
        {
        case RenderRole::Camera:
            cameras.push_back(static_cast<Camera*>(c));
            break;
        case RenderRole::Sprite:
        {
            auto* sr = static_cast<SpriteRenderer*>(c);
            // EmitWorld dereferences the sprite without asking again, so this test is what keeps a
            // null one away from it. Dropping invisible entries here also spares them the depth
            // search and the sort.
            if (sr->sprite.sprite != nullptr && sr->color.a > 0.0f)
            {
                world.push_back({sr->sortingOrder, DepthOf(*c, sr->sortingOrder), SequenceOf(*c), c, m.role});
            }
            break;
        }
        case RenderRole::Line:
        {
            auto* line = static_cast<LineRenderer*>(c);
            // Two points make the shortest line there is. The test also guarantees that EmitWorld
            // has a first point to return to when the line is a loop.
            if (line->GetPositionCount() >= 2 && line->color.a > 0.0f)
            {
                world.push_back(
                    {line->sortingOrder, DepthOf(*c, line->sortingOrder), SequenceOf(*c), c, m.role});
            }
            break;
        }
        case RenderRole::Trail:
        {
            auto* trail = static_cast<TrailRenderer*>(c);
            // EmitWorld reads the last point of the trail, so an empty trail must not get past
            // here.
            if (!trail->GetPoints().empty())
            {
                world.push_back(
                    {trail->sortingOrder, DepthOf(*c, trail->sortingOrder), SequenceOf(*c), c, m.role});
            }
            break;
        }
        case RenderRole::Particles:
        {
            auto* fx = static_cast<ParticleEffect*>(c);
            if (fx->GetParticleCount() > 0)
            {
                world.push_back({fx->sortingOrder, DepthOf(*c, fx->sortingOrder), SequenceOf(*c), c, m.role});
            }
            break;
        }
        case RenderRole::Canvas:
        {
            auto* canvas = static_cast<Canvas*>(c);
            // A world canvas is sorted among the sprites and lines and needs the camera; a screen
            // canvas goes to its own list, which is drawn after the whole world.
            if (canvas->worldSpace)
            {
                world.push_back(
                    {canvas->sortOrder, DepthOf(*c, canvas->sortOrder), SequenceOf(*c), c, m.role});
            }
            else
            {
                canvases.push_back({canvas->sortOrder, SequenceOf(*c), canvas});
            }
            break;
        }
        }
    }
}

void RenderSystem::BuildDrawList(DrawList& out)
{
    out.Clear();
    world.clear();
    canvases.clear();
    cameras.clear();
    Collect();

    DrawItem& black = out.Add();
    black.kind = DrawKind::Clear;
    black.color = {0.0f, 0.0f, 0.0f, 1.0f};
    black.rect = {0.0f, 0.0f, kScreenW, kScreenH};

    Camera* camera = nullptr;
    // Uses the cameras Collect has just gathered, so the members are not scanned a second time.
    for (Camera* c : cameras)
    {
        if (camera == nullptr || SequenceOf(*c) < SequenceOf(*camera))
        {
            camera = c;
        }
    }
    // Without a camera the collected world entries are dropped, and the list holds just the black
    // clear and the screen canvases.
    if (camera != nullptr)
    {
        DrawItem& bg = out.Add();
        bg.kind = DrawKind::Clear;
        bg.source = camera;
        bg.color = camera->backgroundColor;
        bg.rect = camera->GetPixelRect();

        std::sort(world.begin(), world.end(),
                  [](const WorldEntry& a, const WorldEntry& b) { return a.DrawsBefore(b); });
        // The view, viewport and rotation are read once, so every world item of the frame is
        // placed by the same camera state.
        const WorldView view{camera, camera->GetView(), camera->GetPixelRect(),
                             camera->transform().GetRotation()};
        for (const WorldEntry& e : world)
        {
            EmitWorld(e, view, out);
        }
    }

    std::sort(canvases.begin(), canvases.end(),
              [](const CanvasEntry& a, const CanvasEntry& b)
              { return a.order != b.order ? a.order < b.order : a.sequence < b.sequence; });
    for (const CanvasEntry& e : canvases)
    {
        // The root's parent rectangle is the whole screen at scale 1. The camera may be null here,
        // which a screen canvas allows because its mapping never uses it.
        EmitCanvasTree(e.canvas->gameObject(), {0.0f, 0.0f, kScreenW, kScreenH}, {1.0f, 1.0f}, *e.canvas,
                       camera, out, true);
    }
}

void RenderSystem::EmitWorld(const WorldEntry& entry, const WorldView& camera, DrawList& out)
{
    const ScreenRect clip = camera.clip;
    const float ppu = camera.view.pixelsPerUnit;
    const float cameraTurn = camera.turnDegrees;
    Component* c = entry.component;
    const Transform& t = c->transform();

    if (entry.role == RenderRole::Sprite)
    {
        auto* sr = static_cast<SpriteRenderer*>(c);
        const Sprite& s = *sr->sprite.sprite;
        Vec3 scale = t.GetLossyScale();
        // A sprite 80 pixels wide at 80 pixels per unit, scaled by 0.5, under a camera at 100
        // pixels per unit, is 80 / 80 * 0.5 * 100 = 50 screen pixels wide. The sign of the scale
        // is dropped here and comes back as a flip below.
        float w = s.width / s.pixelsPerUnit * std::fabs(scale.x) * ppu;
        float h = s.height / s.pixelsPerUnit * std::fabs(scale.y) * ppu;
        if (w <= 0.0f || h <= 0.0f)
        {
            return;
        }
        DrawItem& d = out.Add();
        d.kind = DrawKind::Sprite;
        d.source = c;
        d.sprite = &s;
        d.color = sr->color;
        // Reduced flashing draws the hit flash as the sprite itself: the flash is a full white frame.
        d.material = reducedFlashing && sr->material == MaterialKind::WhiteFlash ? MaterialKind::Default
                                                                                 : sr->material;
        // The comparison acts as an exclusive or: a flipped sprite on a negatively scaled object
        // is mirrored twice, so it is drawn unflipped.
        d.flipX = sr->flipX != (scale.x < 0.0f);
        d.flipY = sr->flipY != (scale.y < 0.0f);
        // A flipped sprite mirrors about its pivot, so the pivot mirrors within the rectangle.
        float px = d.flipX ? 1.0f - s.pivot.x : s.pivot.x;
        float py = d.flipY ? 1.0f - s.pivot.y : s.pivot.y;
        Vec2 at = camera.view.ToScreen(t.GetPosition().xy());
        // The pivot counts up from the bottom while the rectangle counts down from the top, hence
        // 1 - py. For a 40 by 20 rectangle and a pivot of (0.25, 0), the centre of rotation is
        // (10, 20), or (30, 20) when flipped in x. Subtracting it from the object's screen
        // position puts the pivot exactly on that position.
        d.center = {px * w, (1.0f - py) * h};
        d.rect = {at.x - d.center.x, at.y - d.center.y, w, h};
        // World y points up and screen y down, so the angle changes sign once the camera's own
        // rotation is taken out: 30 degrees under a camera turned by 10 becomes -20.
        d.angleDegrees = -(t.GetRotation() - cameraTurn);
        d.clipped = true;
        d.clip = clip;
    }
    else if (entry.role == RenderRole::Line)
    {
        auto* line = static_cast<LineRenderer*>(c);
        DrawItem& d = out.Add();
        d.kind = DrawKind::Line;
        d.source = c;
        d.color = line->color;
        d.width = line->width * ppu;
        for (int i = 0; i < line->GetPositionCount(); ++i)
        {
            d.points.push_back(camera.view.ToScreen(line->GetWorldPoint(i)));
        }
        if (line->loop)
        {
            d.points.push_back(d.points.front());
        }
        d.clipped = true;
        d.clip = clip;
    }
    else if (entry.role == RenderRole::Trail)
    {
        auto* trail = static_cast<TrailRenderer*>(c);
        const auto& pts = trail->GetPoints();
        DrawItem& d = out.Add();
        d.kind = DrawKind::Line;
        d.source = c;
        d.color = trail->color;
        d.width = trail->width * ppu;
        // Only a divisor for the ages below; a trail time of zero or less falls back to 1.
        float life = trail->time > 0.0f ? trail->time : 1.0f;
        for (const auto& p : pts)
        {
            d.points.push_back(camera.view.ToScreen(p.position));
            // Each point gets its own colour, so points and pointColors must grow together. A
            // point aged 0.5 in a trail with a time of 2 is a quarter of the way to the end
            // colour.
            d.pointColors.push_back(Color::Lerp(trail->color, trail->endColor, Clamp01(p.age / life)));
        }
        Vec2 head = camera.view.ToScreen(t.GetPosition().xy());
        // The recorded points may stop short of the object, so a last segment joins them to where
        // it is now. It is left out when both fall on the same pixel position, as it would have no
        // length.
        if (!(head == d.points.back()))
        {
            d.points.push_back(head);
            d.pointColors.push_back(trail->color);
        }
        d.clipped = true;
        d.clip = clip;
    }
    else if (entry.role == RenderRole::Particles)
    {
        auto* fx = static_cast<ParticleEffect*>(c);
        // Particles that live in the object's space grow and shrink with it, by its x scale alone;
        // those in world space ignore it.
        float objectScale = fx->worldSpace ? 1.0f : std::fabs(t.GetLossyScale().x);
        for (const auto& p : fx->GetParticles())
        {
            // A particle without a lifetime counts as finished and takes the end size and colour.
            // With size 1, end size 0 and an age of 0.5 out of 2, k is 0.25 and the size 0.75
            // units.
            float k = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
            float sizePixels = Lerp(fx->size, fx->endSize, k) * objectScale * ppu;
            Color col = Color::Lerp(fx->color, fx->endColor, k);
            // Tested before Add, since an item once added stays in the list.
            if (sizePixels <= 0.0f || col.a <= 0.0f)
            {
                continue;
            }
            Vec2 at = camera.view.ToScreen(fx->GetWorldPosition(p));
            DrawItem& d = out.Add();
            d.kind = DrawKind::Sprite;
            d.source = c;
            d.sprite = fx->sprite.sprite;
            d.color = col;
            float w = sizePixels;
            float h = sizePixels;
            // Without a sprite the particle stays a square; the width test guards the division.
            if (d.sprite != nullptr && d.sprite->width > 0)
            {
                // The size is the sprite's width; its height keeps the sprite's proportions.
                h = sizePixels * static_cast<float>(d.sprite->height) / static_cast<float>(d.sprite->width);
            }
            d.rect = {at.x - w * 0.5f, at.y - h * 0.5f, w, h};
            d.center = {w * 0.5f, h * 0.5f};
            d.clipped = true;
            d.clip = clip;
        }
    }
    else if (entry.role == RenderRole::Canvas)
    {
        auto* canvas = static_cast<Canvas*>(c);
        // A world canvas is centred on its object's origin: a size of 200 by 100 runs from -100 to
        // 100 across and from -50 to 50 up.
        ScreenRect r{-canvas->size.x * 0.5f, -canvas->size.y * 0.5f, canvas->size.x, canvas->size.y};
        EmitCanvasTree(canvas->gameObject(), r, {1.0f, 1.0f}, *canvas, camera.camera, out, true);
    }
}

// Draws an object and then its children, depth first, so parents lie beneath their children and
// later siblings on top of earlier ones. Each call works out its rectangle in canvas pixels and
// passes it down with the accumulated scale; only what is emitted is converted to the screen.
void RenderSystem::EmitCanvasTree(GameObject& object, const ScreenRect& parentRect, Vec2 parentScale,
                                  const Canvas& canvas, const Camera* camera, DrawList& out, bool isRoot)
{
    if (object.IsDestroyed() || !object.activeInHierarchy())
    {
        return;
    }
    // The nested canvas has joined the system itself, so walking into it here would draw its
    // subtree twice.
    if (!isRoot && object.GetComponent<Canvas>() != nullptr)
    {
        return; // a nested canvas draws as a canvas of its own
    }
    if (canvas.worldSpace && camera == nullptr)
    {
        return;
    }
    CanvasMapping map{&canvas, camera};

    // The rectangle in canvas pixels, y up.
    ScreenRect rect = parentRect;
    Vec2 scale = parentScale;
    if (!isRoot)
    {
        // An object without a RectTransform hands its parent's rectangle and scale on unchanged,
        // so its own position and scale have no effect on what is below it.
        if (const auto* rt = object.GetComponent<RectTransform>())
        {
            Vec3 local = object.transform().GetLocalScale();
            scale = {parentScale.x * local.x, parentScale.y * local.y};
            Vec2 anchorPoint{parentRect.x + rt->anchor.x * parentRect.width,
                             parentRect.y + rt->anchor.y * parentRect.height};
            Vec2 pos = object.transform().GetLocalPosition().xy();
            // The position is scaled by the parent only, the size by the object's own scale as
            // well. In a 400 by 300 parent at the origin, at scale 1, anchor (0.5, 1) is (200,
            // 300), and position (10, -20) moves the pivot to (210, 280). A size of 100 by 50 with
            // pivot (0.5, 1) then gives a rectangle at (160, 230).
            Vec2 pivotAt{anchorPoint.x + pos.x * parentScale.x, anchorPoint.y + pos.y * parentScale.y};
            float w = rt->size.x * std::fabs(scale.x);
            float h = rt->size.y * std::fabs(scale.y);
            rect = {pivotAt.x - rt->pivot.x * w, pivotAt.y - rt->pivot.y * h, w, h};
        }
    }

    const ScreenRect screen = map.ToScreen(rect);
    // A hidden, disabled or empty image skips only its own item; the label and the children are
    // still visited.
    if (auto* image = object.GetComponent<UIImage>();
        image != nullptr && Shown(*image) && image->color.a > 0.0f)
    {
        float fill = image->fillMethod == FillMethod::None ? 1.0f : Clamp01(image->fillAmount);
        if (fill > 0.0f && screen.width > 0.0f && screen.height > 0.0f)
        {
            DrawItem& d = out.Add();
            d.kind = DrawKind::Sprite;
            d.source = image;
            d.sprite = image->sprite.sprite;
            d.color = image->color;
            d.rect = screen;
            if (image->preserveAspect && d.sprite != nullptr && d.sprite->height > 0)
            {
                float aspect = static_cast<float>(d.sprite->width) / static_cast<float>(d.sprite->height);
                // Finds the largest rectangle of the sprite's proportions that fits, then centres
                // it. A square sprite in 200 by 100 becomes 100 by 100, with 50 pixels free on
                // each side. This must come before the fill, which cuts the fitted rectangle.
                float w = std::min(screen.width, screen.height * aspect);
                float h = w / aspect;
                d.rect = {screen.x + (screen.width - w) * 0.5f, screen.y + (screen.height - h) * 0.5f, w, h};
            }
            if (image->fillMethod == FillMethod::Horizontal)
            {
                // The rectangle and the part of the picture it shows shrink by the same fraction,
                // so the image is cut off at the right instead of squeezed.
                d.rect.width *= fill;
                d.sourceFraction = {0.0f, 0.0f, fill, 1.0f};
            }
            else if (image->fillMethod == FillMethod::Vertical)
            {
                // The fill rises from the bottom, so the cut is taken from the top. At a height of
                // 40 and a fill of 0.25, the top moves down by 30, 10 pixels remain, and the
                // picture is read from 0.75 of its height onwards.
                float cut = d.rect.height * (1.0f - fill);
                d.rect.y += cut;
                d.rect.height -= cut;
                d.sourceFraction = {0.0f, 1.0f - fill, 1.0f, fill};
            }
            d.flipX = scale.x < 0.0f;
            d.flipY = scale.y < 0.0f;
            // Worked out after the fill, so it is the middle of what is left to draw.
            d.center = {d.rect.width * 0.5f, d.rect.height * 0.5f};
        }
    }
    // Emitted after the image, so text on the same object lies over its picture.
    if (auto* label = object.GetComponent<TextLabel>();
        label != nullptr && Shown(*label) && !label->text.empty() && label->color.a > 0.0f)
    {
        DrawItem& d = out.Add();
        d.kind = DrawKind::Text;
        d.source = label;
        d.text = label->text;
        d.color = label->color;
        d.rect = screen;
        // The player's text scale enlarges the letters but not the rectangle. A size of 24 at
        // canvas scale 0.5 and text scale 1.5 on a screen canvas gives 18 pixels.
        d.fontSizePixels = label->fontSize * std::fabs(scale.y) * map.Scale() * textScale;
        d.alignX = label->alignment;
        d.alignY = label->verticalAlignment;
        // For text, the width carries the length at which lines wrap; 0 stands for no wrapping.
        d.width = label->wrap ? screen.width : 0.0f;
    }
    for (Transform* child : object.transform().GetChildren())
    {
        EmitCanvasTree(child->gameObject(), rect, scale, canvas, camera, out, false);
    }
}

} // namespace engine
