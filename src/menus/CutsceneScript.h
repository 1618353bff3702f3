// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "menus/cutsceneElement.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class GameObject;
class TextLabel;
class UIImage;
} // namespace engine

namespace game
{

class PlayerScript;
class TransitionScript;

/// A chapter's closing story scene, shown as a sequence of pages: a picture, a speaker and a line of
/// dialogue from the cutscene's own text file, plus a sound, an optional caption from the menu text table
/// and an animation trigger chosen by the page's type. Each confirm shows the next page; the page's
/// animation reopens input (CutsceneReady) when it has played in. The confirm after the last page records
/// the chapter as complete and closes the door.
///
/// The object waits inactive in the chapter until Play(), which the level-end wipe hook calls after the
/// victory scene has cleared the arena.
///
/// Content: the animator on this object receives each page's type as a trigger ("next", "prekiss" and
/// every number used) and calls CutsceneStart once and CutsceneReady after each page. It and the text box
/// animator run on real time, since the game may still be frozen when the story begins.
class CutsceneScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    /// Loads the text named by txtDir and takes the own animator.
    void Start() override;

    /// Shows the cutscene: activates its object, whose animation then begins the story (CutsceneStart).
    /// Bound to the overlay's level-end wipe hook, so the story follows the victory. Calling it again while
    /// the story runs changes nothing.
    void Play();
    /// Animation event when the story begins: hides the on-screen controls, shows the first page and
    /// hands the confirm to the cutscene.
    void CutsceneStart();
    /// The player's confirm: the next page, or after the last one the end of the chapter. Ignored (not
    /// queued) while a page is still playing in, and after the chapter has been completed.
    void InputConfirm();
    /// Animation event when a page has played in: the next confirm is accepted.
    void CutsceneReady();

    /// The text resource txtDir names: up to its first '.', without its first character
    /// ("/local/cutscene_01.txt" names "local/cutscene_01").
    static std::string ResourceName(const std::string& dir);

    // Fields, in declaration order.
    engine::Ref<engine::TextLabel> nameText;
    engine::Ref<engine::TextLabel> dialogueText;
    engine::Ref<engine::TextLabel> kissText;
    engine::Ref<engine::UIImage> scene;
    std::vector<std::string> txt;
    std::string txtDir;
    engine::Ref<PlayerScript> playerScript;
    engine::Ref<TransitionScript> tranScript;
    engine::Ref<engine::Animator> textAnimator;
    engine::Ref<engine::GameObject> cutsceneAnim;
    /// 0: "prekiss" pages; 1: pages of type "17"; 2: other numbered pages.
    std::vector<engine::AudioClipRef> kissingClip;
    engine::AudioClipRef swishClip;
    engine::Ref<engine::Animator> animator;
    bool sceneReady = true;
    int currentScene = 0;
    std::vector<cutsceneElement> sceneArray;

private:
    void PlayPriority(const engine::AudioClipRef& clip) const;
    void PlayKissing(std::size_t index) const;
    void ShowPage(const cutsceneElement& page);
};

} // namespace game
