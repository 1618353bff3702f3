// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Action-set files (data/input/): a set builds or is an error naming the file, and one that builds takes
// its own (empty) overrides back.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::InputSystem system;
    auto asset =
        engine::InputActionAsset::FromJson(system, fuzz::FuzzWorld::Text(data, size), "input/fuzz.json");
    if (!asset)
    {
        if (asset.GetError().file != "input/fuzz.json")
        {
            fuzz::FuzzWorld::Fail("an error that does not name the file: " + asset.GetError().Message());
        }
        return 0;
    }
    const std::string saved = asset.Value()->SaveBindingOverridesAsJson();
    if (!asset.Value()->LoadBindingOverridesFromJson(saved).Ok())
    {
        fuzz::FuzzWorld::Fail("an empty set of overrides did not load back");
    }
    return 0;
}
