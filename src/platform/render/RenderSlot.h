// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace engine
{

class Component;
class RenderSystem;

/// What a component that takes part in rendering is, so the render system never has to ask by cast.
enum class RenderRole
{
    Camera,
    Sprite,
    Line,
    Trail,
    Particles,
    Canvas
};

/// A renderer's membership in the render system's lists. The renderer joins in OnEnable and leaves in
/// OnDisable, so the lists hold exactly the renderers that are enabled on objects active in the hierarchy;
/// it also leaves when destroyed. A renderer made before the render system existed is found by the
/// system's constructor.
class RenderSlot final
{
public:
    RenderSlot() = default;
    RenderSlot(const RenderSlot&) = delete;
    RenderSlot& operator=(const RenderSlot&) = delete;
    ~RenderSlot() { Leave(); }

    /// Joins the engine's render system, if it has one (again joining is harmless).
    void Join(Component& owner, RenderRole role);
    /// Joins this render system (one that is not yet added to the engine, finding what is already there).
    void Join(Component& owner, RenderRole role, RenderSystem& to);
    void Leave();
    bool IsJoined() const { return system != nullptr; }
    /// Used by a render system that goes away before its renderers: forgets it without telling it.
    void Forget() { system = nullptr; }

private:
    friend class RenderSystem;
    RenderSystem* system = nullptr;
    Component* member = nullptr;
    // Where the system keeps this renderer in its lists, so leaving needs no search; a whole pool
    // switched off at once would otherwise cost the square of the number of renderers.
    std::size_t memberIndex = 0;
    std::size_t animatedIndex = kNotAnimated;
    static constexpr std::size_t kNotAnimated = static_cast<std::size_t>(-1);
};

} // namespace engine
