// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// Registers the widget selection, the plain button, the rebinding widget and the rebinding saver.
void RegisterUiComponents(ComponentRegistry& registry);

} // namespace engine
