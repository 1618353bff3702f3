// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/scene/Component.h"

namespace engine
{

class InputAction;
class InputActionAsset;

/// Gives a scene object its own action set. Content names the set by `actions`, a resource name under
/// the data folder without its extension ("input/player" is `data/input/player.json`), and the map that
/// is enabled while the component is (`defaultMap`; empty enables every map). The set is built at Awake
/// from the engine's InputSystem, enabled and disabled with the component, and destroyed with it; copies
/// made from a template build their own. A set that cannot be loaded is logged as an error and the
/// component then has no actions (GetActions() is null, GetLoadError() says why).
class PlayerInput final : public Component
{
public:
    PlayerInput();
    ~PlayerInput() override;

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The action set, or null when none is loaded.
    InputActionAsset* GetActions() const { return asset.get(); }
    /// An action of the set by name ("Move", "Player/Move") or id; an error when there is no set or no
    /// such action.
    [[nodiscard]] Result<InputAction*> FindAction(std::string_view nameOrId) const;
    /// Replaces the set with one built from JSON text (tests, sets made in code). The old set goes; on an
    /// error the component is left with no set. Needs an InputSystem in the engine.
    [[nodiscard]] Status SetActionsFromJson(std::string_view text, const std::string& sourceName = "code");
    /// Why the last load failed, if it did.
    const std::optional<Error>& GetLoadError() const { return loadError; }

    /// Resource name of the action set, set by content.
    std::string actions;
    /// The map enabled with the component; empty for all of them.
    std::string defaultMap = "Player";

private:
    void EnableDefaultMap();

    std::unique_ptr<InputActionAsset> asset;
    std::optional<Error> loadError;
};

} // namespace engine
