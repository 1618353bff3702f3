// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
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

    void Animate(double gameDt, double realDt) override;
    void Render() override;

    void SetBackend(RenderBackend* newBackend) { backend = newBackend; }
    /// The first enabled camera on an active object, in creation order, or null.
    Camera* GetMainCamera() const;
    /// Builds the list for the scene as it is now (Render() does this, then submits).
    void BuildDrawList(DrawList& out);
    /// The list built by the last Render().
    const DrawList& GetDrawList() const { return list; }

private:
    struct WorldEntry
    {
        int order;
        float y;
        std::uint64_t sequence;
        Component* component;
    };
    struct CanvasEntry
    {
        int order;
        std::uint64_t sequence;
        Canvas* canvas;
    };

    void AnimateTree(GameObject& object, float gameDt, float realDt);
    void Collect(GameObject& object);
    void EmitWorld(const WorldEntry& entry, const Camera& camera, DrawList& out);
    void EmitCanvasTree(GameObject& object, const ScreenRect& parentRect, Vec2 parentScale,
                        const Canvas& canvas, const Camera* camera, DrawList& out, bool isRoot);

    Engine& engine;
    RenderBackend* backend;
    DrawList list;
    std::vector<WorldEntry> world;
    std::vector<CanvasEntry> canvases;
    std::vector<Camera*> cameras;
};

} // namespace engine
