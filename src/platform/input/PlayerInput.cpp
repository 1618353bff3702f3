// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/PlayerInput.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"

namespace engine
{
namespace
{

// Loads an action set for a component and keeps its enabled state in step with the component's.
// Awake checks the resource name, reads the file and passes the text to SetActionsFromJson, which
// stores the set in asset only after every check has passed. That method and OnEnable both use
// EnableDefaultMap, so it does not matter whether loading or enabling comes first. A failed load
// leaves asset null and its reason in loadError and the log.
constexpr std::string_view kLogTag = "input";

// Content names stay inside the data folder: relative, '/'-separated, no empty, "." or ".." parts.
bool IsSafeResourceName(std::string_view name)
{
    // A backslash also separates folders on Windows, and C file functions end a path at a null
    // character, so neither may appear.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
    {
        return false;
    }
    std::size_t p = 0;
    // The <= catches a trailing slash: for "a/" p becomes 2, equal to the size, and the empty last
    // part is refused. For "a" p also becomes 2, past the size of 1, and the loop ends.
    while (p <= name.size())
    {
        std::size_t slash = std::min(name.find('/', p), name.size());
        std::string_view part = name.substr(p, slash - p);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        p = slash + 1;
    }
    return true;
}

} // namespace

PlayerInput::PlayerInput() = default;

PlayerInput::~PlayerInput() = default;

void PlayerInput::Describe(Fields& f)
{
    f("actions", actions)("defaultMap", defaultMap);
}

void PlayerInput::Awake()
{
    // A set already supplied through SetActionsFromJson is kept and not replaced from the file.
    if (actions.empty() || asset != nullptr)
    {
        return;
    }
    if (!IsSafeResourceName(actions))
    {
        loadError = Error{"", "actions", "'" + actions + "' is not a name inside the data folder"};
        Log::Error(kLogTag, loadError->Message());
        return;
    }
    std::string file = actions + ".json";
    auto text = ReadTextFile(GetEngine().DataFolder() + "/" + file);
    if (!text)
    {
        loadError = text.GetError();
        Log::Error(kLogTag, loadError->Message());
        return;
    }
    // The status can be dropped because a failure is already logged and kept in loadError.
    Status s = SetActionsFromJson(*text, file);
    (void)s;
}

Status PlayerInput::SetActionsFromJson(std::string_view text, const std::string& sourceName)
{
    asset.reset();
    loadError.reset();
    InputSystem* system = gameObject().HasEngine() ? GetEngine().GetSystem<InputSystem>() : nullptr;
    if (system == nullptr)
    {
        loadError = Error{sourceName, "", "the engine has no input system"};
        Log::Error(kLogTag, loadError->Message());
        return *loadError;
    }
    auto made = InputActionAsset::FromJson(*system, text, sourceName);
    if (!made)
    {
        loadError = made.GetError();
        Log::Error(kLogTag, loadError->Message());
        return *loadError;
    }
    // Checked while made still owns the set, so an unknown map discards the new set and asset
    // stays null.
    if (!defaultMap.empty() && made.Value()->TryFindActionMap(defaultMap) == nullptr)
    {
        loadError = Error{sourceName, "defaultMap", "no action map '" + defaultMap + "'"};
        Log::Error(kLogTag, loadError->Message());
        return *loadError;
    }
    asset = std::move(made.Value());
    // OnEnable may have run earlier with no set to enable, so an active component catches up here.
    if (IsActiveAndEnabled())
    {
        EnableDefaultMap();
    }
    return {};
}

void PlayerInput::EnableDefaultMap()
{
    if (asset == nullptr)
    {
        return;
    }
    if (defaultMap.empty())
    {
        asset->Enable();
    }
    else if (InputActionMap* map = asset->TryFindActionMap(defaultMap))
    {
        map->Enable();
    }
}

void PlayerInput::OnEnable()
{
    EnableDefaultMap();
}

void PlayerInput::OnDisable()
{
    if (asset != nullptr)
    {
        asset->Disable();
    }
}

void PlayerInput::OnDestroy()
{
    asset.reset();
}

Result<InputAction*> PlayerInput::FindAction(std::string_view nameOrId) const
{
    if (asset == nullptr)
    {
        return Error{actions, "", "no action set is loaded"};
    }
    return asset->FindAction(nameOrId);
}

} // namespace engine
