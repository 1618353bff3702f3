// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

class Camera;
class Canvas;
class Component;
class Engine;
class GameObject;
class RenderBackend;

/// Turns the scene's renderers into a draw list each frame and hands it to a back end.
///
/// The list, in drawing order: the whole screen cleared to opaque black (so the letterbox and anything
/// outside the camera's viewport never show stale pixels); the main camera's viewport cleared to its
/// background colour; the world (sprites, lines, trails, particles and world canvases) sorted by
/// sortingOrder, then by y (higher first, so lower is in front), then by creation; then the screen
/// canvases by sortOrder and creation, each in hierarchy order. Only components that are enabled and on
/// objects active in the hierarchy are drawn; fully transparent ones are left out.
///
/// Animate() advances trails and particles (phase 6); Render() builds and submits (phase 7).
class RenderSystem final : public EngineSystem
{
public:
    /// The back end may be null (nothing is submitted, the list is still built); it must outlive the system.
    RenderSystem(Engine& engine, RenderBackend* backend);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    void Animate(double gameDt, double realDt) override;
    void Render() override;
    /// After the first scene load: tells the back end which atlas pages are coming.
    void SceneLoaded(int sceneNumber) override;

    void SetBackend(RenderBackend* newBackend) { backend = newBackend; }
    /// The first enabled camera on an active object, in creation order, or null.
    Camera* GetMainCamera() const;
    /// Builds the list for the scene as it is now (Render() does this, then submits).
    void BuildDrawList(DrawList& out);
    /// The list built by the last Render().
    const DrawList& GetDrawList() const { return list; }
    /// How many renderers are joined now (all roles).
    std::size_t GetJoinedCount() const { return members.size(); }
    /// Used by RenderSlot: a renderer that became active and enabled, or stopped being so.
    void Add(Component& c, RenderRole role, RenderSlot& slot);
    void Remove(Component& c);

private:
    struct Member
    {
        Component* component;
        RenderRole role;
        RenderSlot* slot;
    };
    /// The one place that decides the order of world drawing: sortingOrder, then y (higher first, so lower
    /// is in front), then creation, which is unique, so the order never depends on the sort algorithm.
    struct WorldEntry
    {
        int order;
        float y;
        std::uint64_t sequence;
        Component* component;
        RenderRole role;

        bool DrawsBefore(const WorldEntry& other) const
        {
            if (order != other.order)
            {
                return order < other.order;
            }
            if (y != other.y)
            {
                return y > other.y;
            }
            return sequence < other.sequence;
        }
    };
    struct CanvasEntry
    {
        int order;
        std::uint64_t sequence;
        Canvas* canvas;
    };

    void JoinExisting(GameObject& object);
    void Collect();
    /// The main camera as this frame's world items see it.
    struct WorldView
    {
        const Camera* camera;
        CameraView view;
        ScreenRect clip;
        float turnDegrees;
    };

    void EmitWorld(const WorldEntry& entry, const WorldView& camera, DrawList& out);
    void EmitCanvasTree(GameObject& object, const ScreenRect& parentRect, Vec2 parentScale,
                        const Canvas& canvas, const Camera* camera, DrawList& out, bool isRoot);

    Engine& engine;
    RenderBackend* backend;
    DrawList list;
    std::vector<WorldEntry> world;
    std::vector<CanvasEntry> canvases;
    std::vector<Camera*> cameras;
    /// Every joined renderer, and apart from it the trails and particle effects that need stepping.
    std::vector<Member> members;
    std::vector<Member> animated;
    bool pagesAnnounced = false;
};

} // namespace engine
