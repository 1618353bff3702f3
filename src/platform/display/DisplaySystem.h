// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/display/Display.h"
#include "platform/display/DisplayBackend.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

/// The engine's display: owns the back end (the SDL window, or a headless one) and the display model.
class DisplaySystem final : public EngineSystem
{
public:
    explicit DisplaySystem(std::unique_ptr<DisplayBackend> displayBackend)
        : backend(std::move(displayBackend)), display(*backend)
    {
    }

    Display& GetDisplay() { return display; }
    DisplayBackend& GetBackend() { return *backend; }

private:
    std::unique_ptr<DisplayBackend> backend;
    Display display;
};

} // namespace engine
