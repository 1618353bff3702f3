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
    /// Whether Render() builds the list while no back end takes it: on by default, so tests can read the
    /// list; a headless run that nobody watches turns it off and builds only the frames it hands a back end.
    void SetBuildWithoutBackend(bool value) { buildWithoutBackend = value; }
    /// The first enabled camera on an active object, in creation order, or null.
    Camera* GetMainCamera() const;
    /// Builds the list for the scene as it is now (Render() does this, then submits).
    void BuildDrawList(DrawList& out);
    /// The list built by the last Render().
    const DrawList& GetDrawList() const { return list; }
    /// Every text is drawn this many times its own size (the player's text-size setting); 1 by default.
    void SetTextScale(float scale) { textScale = scale > 0.0f ? scale : 1.0f; }
    float GetTextScale() const { return textScale; }
    /// Draws the white hit-flash material as the sprite's own colours (the player's reduced-flashing
    /// setting); off by default.
    void SetReducedFlashing(bool reduced) { reducedFlashing = reduced; }
    bool IsReducedFlashing() const { return reducedFlashing; }
    /// How many renderers are joined now (all roles).
    std::size_t GetJoinedCount() const { return members.size(); }
    /// Used by RenderSlot: a renderer that became active and enabled, or stopped being so.
    void Add(Component& c, RenderRole role, RenderSlot& slot);
    void Remove(RenderSlot& slot);

private:
    struct Member
    {
        Component* component;
        RenderRole role;
        RenderSlot* slot;
    };
    /// The one place that decides the order of world drawing. Three bands by sortingOrder: below
    /// kDepthBandFirst the floor and walls, in sortingOrder; from kDepthBandFirst to kAboveWorldFirst
    /// everything that stands on the floor, by depth (a higher y is further back, so drawn first; the
    /// depth is the y of the renderer's SortGroup, or its own without one), then sortingOrder within one
    /// depth; from kAboveWorldFirst on what floats above the world (bubbles, bars, the HUD, on-screen
    /// controls, overlays), in sortingOrder. Ties go to creation, which is unique, so the order never
    /// depends on the sort algorithm.
    struct WorldEntry
    {
        int order;
        float y;
        std::uint64_t sequence;
        Component* component;
        RenderRole role;

        static constexpr int kDepthBandFirst = 0;
        static constexpr int kAboveWorldFirst = 100;

        static int BandOf(int sortingOrder)
        {
            return sortingOrder < kDepthBandFirst ? 0 : sortingOrder < kAboveWorldFirst ? 1 : 2;
        }
        bool DrawsBefore(const WorldEntry& other) const
        {
            const int band = BandOf(order);
            const int otherBand = BandOf(other.order);
            if (band != otherBand)
            {
                return band < otherBand;
            }
            if (band == 1 && y != other.y)
            {
                return y > other.y;
            }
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
    /// The y a world renderer sorts by: its SortGroup's, for renderers in the depth band.
    static float DepthOf(Component& c, int sortingOrder);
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
    bool buildWithoutBackend = true;
    float textScale = 1.0f;
    bool reducedFlashing = false;
};

} // namespace engine
