// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Animator controllers (data/anim/): a controller parses or is an error naming the file.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = "anim/fuzz.json";
    engine::Result<engine::Json> json =
        engine::ParseJson(std::string(fuzz::FuzzWorld::Text(data, size)), file);
    if (!json)
    {
        return 0;
    }
    auto controller = engine::AnimatorController::Parse(json.Value(), file);
    if (!controller && controller.GetError().file != file)
    {
        fuzz::FuzzWorld::Fail("an error that does not name the file: " + controller.GetError().Message());
    }
    return 0;
}
