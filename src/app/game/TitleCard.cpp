// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/game/TitleCard.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"

namespace app
{

namespace
{
// Anchors the label to the middle of its parent, so y is an offset from there. The height follows
// the font size: size 26 gives a rectangle 41.6 high. The object is returned so that the caller
// can fetch the label from it.
engine::GameObject& AddLabel(engine::Engine& e, engine::GameObject& canvas, const char* name,
                             const char* text, float y, float size, engine::Color color)
{
    engine::GameObject& o = e.CreateObject(name, &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchor = {0.5f, 0.5f};
    rect.size = {1200.0f, size * 1.6f};
    o.transform().SetLocalPosition({0.0f, y, 0.0f});
    auto& label = o.AddComponent<engine::TextLabel>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    return o;
}
} // namespace

// Builds the whole title scene in code and hands the card the two parts that Update animates, the
// figure and the prompt. The camera stands on its own; everything else hangs below the card's root
// object.
TitleCard& TitleCard::Create(engine::Engine& e)
{
    engine::GameObject& cameraObject = e.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.07f, 0.08f, 0.12f, 1.0f};

    engine::GameObject& root = e.CreateObject("Title Card");
    // The card is added before its children so that its pointers can be filled in as they are
    // made.
    auto& card = root.AddComponent<TitleCard>();

    // Embers drifting up behind the title: the workshop is running.
    engine::GameObject& embers = e.CreateObject("Embers", &root);
    embers.transform().SetPosition(engine::Vec2{0.0f, -5.5f});
    auto& fx = embers.AddComponent<engine::ParticleEffect>();
    // Held still while its settings change; Play starts it once they are all in place.
    fx.Stop();
    fx.rate = 14.0f;
    fx.lifetime = 5.0f;
    fx.speed = 1.6f;
    fx.speedSpread = 0.6f;
    fx.spreadDegrees = 40.0f;
    fx.radius = 8.0f;
    fx.size = 0.12f;
    fx.endSize = 0.04f;
    fx.color = {1.0f, 0.62f, 0.2f, 0.9f};
    fx.endColor = {1.0f, 0.3f, 0.1f, 0.0f};
    fx.Play();

    // The figure is optional: without the library or the sprite the card is built without it, and
    // Update skips the bobbing.
    if (const auto* sprites = e.GetSystem<engine::SpriteLibrary>())
    {
        if (const engine::Sprite* s = sprites->Find("player_down"))
        {
            engine::GameObject& figure = e.CreateObject("Figure", &root);
            figure.transform().SetPosition(engine::Vec2{0.0f, -1.6f});
            figure.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
            auto& r = figure.AddComponent<engine::SpriteRenderer>();
            r.sprite = {s->name, s};
            card.figure = &figure;
            // Must match the height set above, since Update places the figure from this value and
            // not from its current position.
            card.figureBaseY = -1.6f;
        }
    }

    engine::GameObject& canvas = e.CreateObject("Canvas", &root);
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& band = e.CreateObject("Band", &canvas);
    auto& bandRect = band.AddComponent<engine::RectTransform>();
    bandRect.anchor = {0.5f, 0.5f};
    bandRect.size = {1280.0f, 180.0f};
    // Band and labels share the centre anchor, so this 160 belongs with the title's 180 and the
    // subtitle's 112; move them together.
    band.transform().SetLocalPosition({0.0f, 160.0f, 0.0f});
    band.AddComponent<engine::UIImage>().color = {0.0f, 0.0f, 0.0f, 0.45f};
    AddLabel(e, canvas, "Title", "REPAIR SHIFT", 180.0f, 88.0f, {1.0f, 0.84f, 0.35f, 1.0f});
    AddLabel(e, canvas, "Subtitle", "keep the generators running", 112.0f, 26.0f, {0.75f, 0.8f, 0.9f, 1.0f});
    // The label is kept because Update rewrites its alpha.
    card.prompt = AddLabel(e, canvas, "Prompt", "press any key", -250.0f, 34.0f, {1.0f, 1.0f, 1.0f, 1.0f})
                      .GetComponent<engine::TextLabel>();
    return card;
}

// Asks each device of the four kinds whether one of its buttons went down in this frame, and stops
// at the first that did.
bool TitleCard::AnyPress() const
{
    auto* input = GetEngine().GetSystem<engine::InputSystem>();
    if (input == nullptr)
    {
        return false;
    }
    for (engine::DeviceKind kind : {engine::DeviceKind::Keyboard, engine::DeviceKind::Mouse,
                                    engine::DeviceKind::Gamepad, engine::DeviceKind::Touchscreen})
    {
        for (engine::InputDevice* device : input->GetDevices(kind))
        {
            const auto& controls = device->GetLayout().controls;
            for (std::size_t i = 0; i < controls.size(); ++i)
            {
                // The position in the layout is also the control's index on the device. Controls
                // of other kinds are passed over, so they cannot dismiss the card.
                if (controls[i].kind == engine::ControlKind::Button &&
                    device->GetPressedInFrame(static_cast<int>(i)))
                {
                    return true;
                }
            }
        }
    }
    return false;
}

void TitleCard::Update()
{
    const auto& t = GetEngine().time;
    // The prompt breathes on real time, so it keeps going whatever the game clock does.
    if (prompt != nullptr)
    {
        // Alpha swings between 0.10 and 1.0, so the prompt never vanishes fully; one cycle takes
        // about 2.1 seconds.
        prompt->color.a = 0.55f + 0.45f * std::cos(static_cast<float>(t.unscaledTime) * 3.0f);
    }
    if (figure != nullptr)
    {
        // The offset is added to the fixed base, not to the last position, so the figure stays
        // between -1.68 and -1.52 and cannot drift.
        float bob = 0.08f * std::sin(static_cast<float>(t.unscaledTime) * 2.2f);
        figure->transform().SetPosition(engine::Vec2{0.0f, figureBaseY + bob});
    }
    // The count check keeps scene 0 from being requested when there are no scenes; a press then
    // does nothing.
    if (AnyPress() && GetEngine().SceneCount() > 0)
    {
        GetEngine().LoadScene(0);
    }
}

} // namespace app
