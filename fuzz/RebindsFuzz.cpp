// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// The "rebinds" text over the game's own action set: it applies or is refused as a whole, and what
// applied saves as text that loads back to the same overrides.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "platform/core/Json.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

namespace
{
engine::InputSystem* gSystem = nullptr;
engine::InputActionAsset* gAsset = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    static engine::InputSystem system;
    gSystem = &system;
    const std::string path = fuzz::FuzzWorld::Data() + "/input/player.json";
    auto text = engine::ReadTextFile(path);
    if (!text)
    {
        fuzz::FuzzWorld::Fail(text.GetError().Message());
    }
    auto asset = engine::InputActionAsset::FromJson(system, text.Value(), "input/player.json");
    if (!asset)
    {
        fuzz::FuzzWorld::Fail(asset.GetError().Message());
    }
    static std::unique_ptr<engine::InputActionAsset> keep = std::move(asset.Value());
    gAsset = keep.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gAsset->RemoveAllBindingOverrides();
    const std::string empty = gAsset->SaveBindingOverridesAsJson();
    if (!gAsset->LoadBindingOverridesFromJson(fuzz::FuzzWorld::Text(data, size)).Ok())
    {
        if (gAsset->SaveBindingOverridesAsJson() != empty)
        {
            fuzz::FuzzWorld::Fail("a refused text changed the overrides");
        }
        return 0;
    }
    const std::string saved = gAsset->SaveBindingOverridesAsJson();
    gAsset->RemoveAllBindingOverrides();
    if (!gAsset->LoadBindingOverridesFromJson(saved).Ok() || gAsset->SaveBindingOverridesAsJson() != saved)
    {
        fuzz::FuzzWorld::Fail("saved overrides did not load back: " + saved);
    }
    return 0;
}
