// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "menus/ButtonScript.h"
#include "platform/render/Sprite.h"

namespace engine
{
class RectTransform;
class UIImage;
} // namespace engine

namespace game
{

class MenuScript;

/// The gallery: pages through the pictures with left and right; a picture is open once enough chapters
/// were won on the hard difficulty (or everything was unlocked), else a curtain covers it and the
/// requirement shows.
class GalleryButton final : public ButtonScript
{
public:
    /// Pages 0 to 13 show their caption green, later ones white.
    static constexpr int kLastGreenPage = 13;

    void Describe(engine::Fields& f) override;
    /// The gallery shows no highlight at all.
    void ButtonHighlight(bool highlight, bool moveOut) override;
    /// Back to the first picture.
    void ButtonRefresh(std::string refType) override;
    void ButtonSwitch(bool additive) override;
    /// Shows the current picture, open or behind its curtain.
    void PageRefresh();

    engine::Ref<MenuScript> menuScript;
    std::vector<engine::SpriteRef> ImageArray;
    /// Hard wins needed for each picture.
    std::vector<int> requirementArray;
    engine::Ref<engine::UIImage> galleryImage;
    engine::Ref<engine::RectTransform> rectTransform;
    int currentPage = 0;
    engine::Ref<engine::TextLabel> requirementText1;
    engine::Ref<engine::TextLabel> requirementText2;
    engine::Ref<engine::GameObject> curtainObject;
};

} // namespace game
