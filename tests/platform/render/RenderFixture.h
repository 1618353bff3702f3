// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace engine::test
{

/// An engine with a strict sprite library, a render system over the null back end and a camera at the
/// origin showing 10 units of height (72 pixels a unit).
struct RenderFixture
{
    Engine engine{"/nonexistent"};
    NullRenderBackend backend;
    SpriteLibrary* sprites = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;

    RenderFixture()
    {
        RegisterRenderComponents(engine.Registry());
        sprites = &engine.AddSystem(std::make_unique<SpriteLibrary>());
        sprites->SetStrict(true);
        render = &engine.AddSystem(std::make_unique<RenderSystem>(engine, &backend));
        Sprite box;
        box.name = "box";
        box.atlas = "page.png";
        box.width = 80;
        box.height = 40;
        sprites->Add(box);
        camera = &engine.CreateObject("Main Camera").AddComponent<Camera>();
    }

    SpriteRenderer& AddSprite(const std::string& name, Vec2 at, int order = 0)
    {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = {"box", sprites->Find("box")};
        r.sortingOrder = order;
        return r;
    }

    /// The names of the objects whose items were drawn last frame, in order, past the two clears.
    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        const auto& items = backend.LastFrame();
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].kind != DrawKind::Clear && items[i].source != nullptr)
            {
                names.push_back(backend.LastFrameSourceNames()[i]);
            }
        }
        return names;
    }
};

} // namespace engine::test
