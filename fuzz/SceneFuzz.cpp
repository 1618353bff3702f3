// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Scene files (data/scenes/) with every component registered: a scene builds or is an error naming the
// file, whatever its objects, fields and references hold.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "GameWorld.h"
#include "platform/core/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    (void)fuzz::GameWorld::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = "scenes/fuzz.json";
    auto doc = engine::ParseJson(std::string(fuzz::FuzzWorld::Text(data, size)), file);
    if (!doc)
    {
        return 0;
    }
    engine::SceneLoader loader(fuzz::GameWorld::Get());
    auto tree = loader.LoadScene(doc.Value(), file);
    if (!tree && tree.GetError().file != file)
    {
        fuzz::FuzzWorld::Fail("an error that does not name the file: " + tree.GetError().Message());
    }
    return 0;
}
