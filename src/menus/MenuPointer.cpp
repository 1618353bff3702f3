// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/MenuPointer.h"

#include <algorithm>
#include <cmath>

#include "menus/ButtonScript.h"
#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

// Design notes
// - The pointer speaks through the input layer's flags instead of calling the menu: a click on a button
//   is a Primary press, a click or tap on Back is a Cancel press. The menu's own rules (Cancel on the
//   title page does nothing, closing the pause page ends the frame, a blocked player ignores both) then
//   hold for the pointer without being written twice. The one thing no key does is "highlight button
//   n", so the hover move is done here, with the same un-highlight, highlight and sound as a push.
// - A mouse that sits still must not fight the keys: after a key moves the highlight, the pointer resting
//   over another button would take it back every frame. Hover only acts on frames the pointer moved.
//   A click always acts: it is a deliberate choice of what is under the pointer.
// - Touch is left to the input layer and the menu: a tap confirms the highlighted button wherever it
//   lands and the menu's block swallows the first release after it opens or closes (issue 20: an
//   earlier version confirmed only the button under the finger and lifted the block when no finger was
//   down, so a tap right after the pause page opened resumed the game). Quit guards itself with a
//   second confirm, which is what keeps a stray tap from ending the game.
// - Value buttons (volume, progress, resolution, on/off) confirm nothing or toggle; their arrows and the
//   wheel are how a mouse player changes them. The wheel acts on the button under the pointer, which it
//   highlights first, so the value that changes is the one the player sees change.
// - Back is a separate on-screen control rather than a button of the page: the chapter page's buttons
//   are its chapters (how many the highlight visits is the number unlocked), and the controls pages are
//   widget pages with no buttons at all. A right swipe cannot be Back, because right already changes
//   values and pages through the gallery.

namespace game
{
namespace
{
bool Inside(const engine::ScreenRect& r, engine::Vec2 p)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
} // namespace

void MenuPointer::Describe(engine::Fields& f)
{
    f("menu", menu)("backControl", backControl)("backPages", backPages);
    f("pointAction", pointAction)("clickAction", clickAction);
}

void MenuPointer::Start()
{
    if (!menu)
    {
        menu = GetComponent<MenuScript>();
    }
    ShowBack();
}

std::optional<engine::ScreenRect> MenuPointer::ScreenRectOf(const engine::GameObject& object)
{
    // The chain from the object up to its canvas, then the canvas's layout rules downwards: a
    // RectTransform hangs its pivot from an anchor point of the parent's rectangle, anything else fills
    // the parent. Rectangles are in canvas pixels with y up until the end.
    std::vector<const engine::GameObject*> chain;
    const engine::GameObject* canvasObject = nullptr;
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->GetParent())
    {
        const engine::GameObject& o = t->gameObject();
        if (const auto* canvas = o.GetComponent<engine::Canvas>())
        {
            if (canvas->worldSpace)
            {
                return std::nullopt;
            }
            canvasObject = &o;
            break;
        }
        chain.push_back(&o);
    }
    if (canvasObject == nullptr)
    {
        return std::nullopt;
    }
    constexpr float kW = engine::DrawList::kLogicalWidth;
    constexpr float kH = engine::DrawList::kLogicalHeight;
    engine::ScreenRect rect{0.0f, 0.0f, kW, kH};
    engine::Vec2 scale{1.0f, 1.0f};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        const engine::GameObject& o = **it;
        const auto* rt = o.GetComponent<engine::RectTransform>();
        if (rt == nullptr)
        {
            continue;
        }
        const engine::Vec3 local = o.transform().GetLocalScale();
        const engine::Vec2 childScale{scale.x * local.x, scale.y * local.y};
        const engine::Vec2 anchorPoint{rect.x + rt->anchor.x * rect.width,
                                       rect.y + rt->anchor.y * rect.height};
        const engine::Vec2 pos = o.transform().GetLocalPosition().xy();
        const engine::Vec2 pivotAt{anchorPoint.x + pos.x * scale.x, anchorPoint.y + pos.y * scale.y};
        const float w = rt->size.x * std::fabs(childScale.x);
        const float h = rt->size.y * std::fabs(childScale.y);
        rect = {pivotAt.x - rt->pivot.x * w, pivotAt.y - rt->pivot.y * h, w, h};
        scale = childScale;
    }
    return engine::ScreenRect{rect.x, kH - (rect.y + rect.height), rect.width, rect.height};
}

int MenuPointer::ButtonAt(engine::Vec2 screenPoint) const
{
    SubmenuScript* page = menu ? menu->Page(menu->currentMenu) : nullptr;
    if (page == nullptr || page->inputMenu)
    {
        return -1;
    }
    const int count = page->VisitedCount();
    for (int i = 0; i < count; ++i)
    {
        // The title page's gallery entry is skipped by the keys while the gallery is locked.
        if (menu->currentMenu == 1 && i == 1 && !menu->galleryUnlocked)
        {
            continue;
        }
        ButtonScript* b = page->Button(i);
        if (b == nullptr || !b->gameObject().activeInHierarchy())
        {
            continue;
        }
        if (auto r = ScreenRectOf(b->gameObject()); r && Inside(*r, screenPoint))
        {
            return i;
        }
    }
    return -1;
}

bool MenuPointer::BackAt(engine::Vec2 screenPoint) const
{
    if (!backControl || !backControl->activeInHierarchy())
    {
        return false;
    }
    auto r = ScreenRectOf(*backControl);
    return r && Inside(*r, screenPoint);
}

void MenuPointer::ShowBack()
{
    if (!backControl)
    {
        return;
    }
    const bool open = menu && menu->player && menu->player->inMenu;
    const bool wanted =
        open && std::find(backPages.begin(), backPages.end(), menu->currentMenu) != backPages.end();
    if (backControl->activeSelf() != wanted)
    {
        backControl->SetActive(wanted);
    }
}

void MenuPointer::FindActions(InputScript& input)
{
    engine::InputActionAsset* set = input.playerInput ? input.playerInput->GetActions() : nullptr;
    if (set == actionsOf)
    {
        return;
    }
    actionsOf = set;
    point = set != nullptr ? set->TryFindAction(pointAction) : nullptr;
    click = set != nullptr ? set->TryFindAction(clickAction) : nullptr;
    lastPoint.reset();
}

void MenuPointer::Update()
{
    // Shown before the input is read, so the control a page switch brings is there for the next click.
    ShowBack();
    InputScript* input = InputScript::instance.Get();
    if (input == nullptr || !menu || !menu->player)
    {
        return;
    }
    FindActions(*input);
    if (menu->player->inputsBlocked || !menu->player->inMenu)
    {
        // Keep following the pointer, so a menu that opens under a still mouse does not count a move.
        if (point != nullptr)
        {
            lastPoint = point->ReadVector();
        }
        return;
    }
    HandleMouse(*input);
    HandleTouch(*input);
}

void MenuPointer::HandleMouse(InputScript& input)
{
    if (point == nullptr)
    {
        return;
    }
    const engine::Vec2 at = point->ReadVector();
    const bool moved = lastPoint.has_value() && !(at == *lastPoint);
    lastPoint = at;
    const bool clicked = click != nullptr && click->WasPressedThisFrame();
    if (HandleValueChange(at, clicked))
    {
        return;
    }
    if (!moved && !clicked)
    {
        return;
    }
    const int index = ButtonAt(at);
    if (index >= 0)
    {
        MoveHighlight(index);
        if (clicked)
        {
            input.primaryKey = true;
        }
    }
    else if (clicked && BackAt(at))
    {
        input.cancelKey = true;
    }
}

bool MenuPointer::HandleValueChange(engine::Vec2 at, bool clicked)
{
    auto* inputSystem = GetEngine().GetSystem<engine::InputSystem>();
    const float wheel =
        inputSystem != nullptr ? inputSystem->GetMouse().GetValue(inputSystem->GetMouse().scroll).y : 0.0f;
    if (wheel == 0.0f && !clicked)
    {
        return false;
    }
    SubmenuScript* page = menu->Page(menu->currentMenu);
    const int index = ButtonAt(at);
    if (page == nullptr || page->unusualNavigation || index < 0)
    {
        return false;
    }
    bool additive = wheel > 0.0f;
    if (clicked)
    {
        engine::GameObject* arrows = nullptr;
        for (engine::Transform* child : page->Button(index)->transform().GetChildren())
        {
            if (child->gameObject().name == arrowsChild)
            {
                arrows = &child->gameObject();
            }
        }
        auto r = arrows != nullptr && arrows->activeInHierarchy() ? ScreenRectOf(*arrows) : std::nullopt;
        if (!r || !Inside(*r, at))
        {
            return false;
        }
        additive = at.x >= r->x + r->width * 0.5f;
    }
    MoveHighlight(index);
    if (ButtonScript* b = menu->CurrentButton())
    {
        b->ButtonSwitch(additive);
    }
    return true;
}

void MenuPointer::HandleTouch(InputScript& input)
{
    // The Back control is an on-screen control of its own: a tap on it goes back instead of confirming.
    if (!input.touchConfirm || input.touch == nullptr)
    {
        return;
    }
    TouchInput::PlayerActions touch = input.touch->Player();
    const engine::Vec2 start = touch.TouchStart().ReadVector();
    const engine::Vec2 end = touch.TouchPos().ReadVector();
    if (BackAt(end) && BackAt(start))
    {
        input.touchConfirm = false;
        input.cancelKey = true;
    }
}

void MenuPointer::MoveHighlight(int index)
{
    if (index == menu->currentIndex)
    {
        return;
    }
    if (ButtonScript* old = menu->CurrentButton())
    {
        old->ButtonHighlight(false, true);
    }
    menu->currentIndex = index;
    if (ButtonScript* now = menu->CurrentButton())
    {
        now->ButtonHighlight(true, false);
    }
    const int clip = menu->currentMenu == 4 ? 1 : menu->currentMenu == 7 ? 2 : 0;
    if (ManagerScript::instance != nullptr && clip < static_cast<int>(menu->hoverClip.size()))
    {
        ManagerScript::instance->PlayPausedSound(menu->hoverClip[static_cast<std::size_t>(clip)]);
    }
}

} // namespace game
