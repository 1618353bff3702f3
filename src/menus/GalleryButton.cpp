// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/GalleryButton.h"

#include <algorithm>

#include "menus/MenuScript.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/RectTransform.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

// Pages through a list of pictures, each opened by a count of hard completions held in the
// preferences. A refresh returns to the first page and a push steps with wrap-around; both end in
// PageRefresh, which redraws everything from currentPage. Locked pages can still be visited, but
// show progress and a curtain instead of a caption.
void GalleryButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("menuScript", menuScript)("ImageArray", ImageArray)("requirementArray", requirementArray);
    f("galleryImage", galleryImage)("rectTransform", rectTransform)("requirementText1", requirementText1);
    f("requirementText2", requirementText2)("curtainObject", curtainObject);
}

// Deliberately empty: the base version would recolour buttonText2, whose colour PageRefresh picks
// by page.
void GalleryButton::ButtonHighlight(bool /*highlight*/, bool /*moveOut*/) {}

void GalleryButton::ButtonRefresh(std::string /*refType*/)
{
    currentPage = 0;
    PageRefresh();
}

void GalleryButton::ButtonSwitch(bool additive)
{
    PlayPaused(confirmClip);
    const int count = static_cast<int>(ImageArray.size());
    if (count == 0)
    {
        return;
    }
    // The remainder of a negative number is negative in C++, hence the added count. With 5
    // pictures, left from 0 gives -1, then 4; right from 4 gives 5, then 0.
    currentPage = ((additive ? currentPage + 1 : currentPage - 1) % count + count) % count;
    PageRefresh();
}

void GalleryButton::PageRefresh()
{
    const int count = static_cast<int>(ImageArray.size());
    if (count == 0)
    {
        return;
    }
    // Keeps the index inside ImageArray; the empty list has to be ruled out first, as count - 1
    // would then be -1.
    currentPage = std::min(std::max(currentPage, 0), count - 1);
    const auto page = static_cast<std::size_t>(currentPage);
    engine::Preferences* prefs = Prefs();
    const int hardCount = ManagerScript::StoredHardCount(prefs);
    // A stored 1 opens each picture whatever the count; without a store this stays false.
    const bool everything = prefs != nullptr && prefs->GetInt("beel", 0) == 1;
    // A picture without a requirement in content is open to everyone.
    const int requirement = page < requirementArray.size() ? requirementArray[page] : 0;
    if (everything || hardCount >= requirement)
    {
        const std::string empty;
        const std::string& caption =
            menuScript && page < menuScript->galleryTxt.size() ? menuScript->galleryTxt[page] : empty;
        SetLabel(buttonText2, caption);
        if (curtainObject)
        {
            curtainObject->SetActive(false);
        }
        if (buttonText2)
        {
            buttonText2->color =
                currentPage <= kLastGreenPage ? engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : kHighlightColor;
        }
    }
    else
    {
        SetLabel(requirementText1, std::to_string(hardCount) + " / " + std::to_string(requirement));
        SetLabel(requirementText2, MenuLine(53));
        SetLabel(buttonText2, "");
        if (curtainObject)
        {
            curtainObject->SetActive(true);
        }
    }
    SetLabel(buttonText, std::to_string(currentPage + 1) + " / " + std::to_string(count));
    // The picture is set for locked pages too; there the curtain is what differs.
    const engine::SpriteRef& picture = ImageArray[page];
    if (galleryImage)
    {
        galleryImage->sprite = picture;
    }
    // Without a sprite there are no dimensions to read, so the previous size stays.
    if (rectTransform && picture.sprite != nullptr)
    {
        rectTransform->SetSize(
            {static_cast<float>(picture.sprite->width), static_cast<float>(picture.sprite->height)});
    }
}

} // namespace game
