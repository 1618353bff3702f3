// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/EndCreditsScript.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "platform/render/TextLabel.h"
#include "platform/resources/TextResources.h"

namespace game::test
{
namespace
{

// The tests here step the credits from card to card and check which text lines each card shows,
// which inputs leave early and how the last card leads back to the title. Build makes the scene
// and fills the pointers the tests use, so it has to run before Card reads the labels. Cards
// advance either by direct CreditsRefresh calls or through an animator, while the text table, the
// manager and the door come from the story fixture and are shared by the cases of a test. The
// closing test needs no scene and checks the game's own text instead.
class EndCredits : public StoryFixture
{
protected:
    /// The credits scene as content lays it out: the card's two labels under the credits object, whose
    /// animator turns the cards. Without a controller the test turns them itself.
    EndCreditsScript& Build(const std::string& controller = "")
    {
        // The object stays inactive while it is wired, so the script already has its door and
        // labels when the object goes active at the end.
        engine::GameObject& o = engine->CreateObject("Credits");
        o.SetActive(false);
        role = &engine->CreateObject("Role", &o).AddComponent<engine::TextLabel>();
        name = &engine->CreateObject("Name", &o).AddComponent<engine::TextLabel>();
        // With no controller name anim stays null, so only a test that passes one may read it.
        if (!controller.empty())
        {
            anim = &o.AddComponent<engine::Animator>();
            EXPECT_TRUE(anim->SetController(controller).Ok());
        }
        auto& c = o.AddComponent<EndCreditsScript>();
        c.tranScript = engine::Ref<TransitionScript>(door);
        c.roleText = engine::Ref<engine::TextLabel>(role);
        c.nameText = engine::Ref<engine::TextLabel>(name);
        credits = &c;
        o.SetActive(true);
        return c;
    }

    std::pair<std::string, std::string> Card() const { return {role->GetText(), name->GetText()}; }

    // These point at components the engine's objects hold. A further Build replaces them, and a
    // non-null credits tells the card test that an earlier scene must be destroyed first.
    EndCreditsScript* credits = nullptr;
    engine::TextLabel* role = nullptr;
    engine::TextLabel* name = nullptr;
    engine::Animator* anim = nullptr;
};

} // namespace

TEST_F(EndCredits, CardsSkipLeftOutPairsAndTheLastOneStartsTheReturn)
{
    using Cards = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        const char* what;
        // Indexes whose text becomes "X". Each one used is the second line of a pair, so 30 drops
        // the pair 29 and 30, and 26 with 28 makes 29 and 30 follow 23 and 24.
        std::vector<int> leftOut;
        Cards cards;
        // A size of 35 makes 34 the last valid index, so the pair 33 and 34 closes the table; with
        // 64 there are more lines behind it.
        int tableSize;
    } cases[] = {
        {"every credit",
         {},
         {{"line 23", "line 24"},
          {"line 25", "line 26"},
          {"line 27", "line 28"},
          {"line 29", "line 30"},
          {"line 31", "line 32"},
          {"line 33", "line 34"}},
         64},
        {"line 30 left out",
         {30},
         {{"line 23", "line 24"},
          {"line 25", "line 26"},
          {"line 27", "line 28"},
          {"line 31", "line 32"},
          {"line 33", "line 34"}},
         64},
        {"two in a row left out",
         {26, 28},
         {{"line 23", "line 24"}, {"line 29", "line 30"}, {"line 31", "line 32"}, {"line 33", "line 34"}},
         64},
        // The thanks card is left out and the table ends: the skipping stops at the end, not past it.
        {"table ends in left-out pairs",
         {32, 34},
         {{"line 23", "line 24"},
          {"line 25", "line 26"},
          {"line 27", "line 28"},
          {"line 29", "line 30"},
          {"", ""}},
         35},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        manager->menuTxt.resize(static_cast<std::size_t>(k.tableSize));
        // Rewriting the whole table also wipes the "X" marks left by the case before.
        for (int i = 0; i < k.tableSize; ++i)
        {
            manager->menuTxt[static_cast<std::size_t>(i)] = "line " + std::to_string(i);
        }
        for (int i : k.leftOut)
        {
            manager->menuTxt[static_cast<std::size_t>(i)] = "X";
        }
        // The previous case left this true, which would let the check after the last card pass on
        // an old value.
        manager->mainMenu = false;
        if (credits != nullptr)
        {
            engine->Destroy(credits->gameObject());
            engine->Frame(kFrame);
        }
        EndCreditsScript& c = Build();
        // The door outlives each credits object in this test, so its closes add up over the cases
        // and only the difference counts.
        const int closesBefore = DoorCloses();
        Cards seen;
        for (std::size_t i = 0; i < k.cards.size(); ++i)
        {
            // Checked before each refresh, so the return has to start on exactly the last card,
            // neither earlier nor later.
            EXPECT_FALSE(c.inputBlock) << "no return before the last card, card " << i;
            c.CreditsRefresh();
            seen.push_back(Card());
        }
        EXPECT_EQ(seen, k.cards);
        EXPECT_TRUE(c.inputBlock) << "the last card starts the return";
        EXPECT_TRUE(manager->mainMenu);
        c.CreditsRefresh();
        EXPECT_EQ(DoorCloses(), closesBefore + 1) << "cards after the return do not close the door again";
    }
}

TEST_F(EndCredits, CancelOrATapLeavesOnceAndPrimaryOrALongTouchDoesNot)
{
    struct Case
    {
        const char* what;
        bool leaves;
    };
    const Case cases[] = {{"escape", true},
                          {"pad start", true},
                          {"tap", true},
                          {"space (Primary)", false},
                          {"long touch", false}};
    bool first = true;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // GoogleTest has already called SetUp for the first case and calls TearDown after the
        // last, so only the later cases rebuild by hand.
        if (!first)
        {
            // Each case in a fresh run: the door that closed in the last one is gone with its scene.
            TearDown();
            SetUp();
        }
        first = false;
        AddInputLayer();
        EndCreditsScript& c = Build();
        // The door before the credits may leave the game frozen; input is read on real frames all the same.
        engine->time.timeScale = 0.0f;
        engine->Frame(kFrame);
        const std::string what = k.what;
        if (what == "tap" || what == "long touch")
        {
            scripted->TouchDown({640, 360});
            // The two touch cases differ only in how long the finger stays down: 2 frames for the
            // tap, 15 for the long touch.
            engine->RunFrames(what == "tap" ? 2 : 15, kFrame);
            scripted->TouchUp();
            engine->RunFrames(2, kFrame);
        }
        else
        {
            const char* path = what == "escape"      ? "<Keyboard>/escape"
                               : what == "pad start" ? "<Gamepad>/start"
                                                     : "<Keyboard>/space";
            // The frames after each press and release make the second press a separate one, which
            // proves that leaving happens once.
            for (int press = 0; press < 2; ++press)
            {
                ASSERT_TRUE(scripted->Press(path).Ok());
                engine->RunFrames(2, kFrame);
                ASSERT_TRUE(scripted->Release(path).Ok());
                engine->RunFrames(2, kFrame);
            }
        }
        EXPECT_EQ(c.inputBlock, k.leaves);
        EXPECT_EQ(DoorCloses(), k.leaves ? 1 : 0) << "pressed twice, the door closes once";
        EXPECT_EQ(RunUntilTitle(1.5), k.leaves);
    }
}

TEST_F(EndCredits, CardsTurnOnRealTimeAndTheLastOneEndsOnTheTitle)
{
    Build("credits");
    engine->time.timeScale = 0.0f;
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    EXPECT_EQ(Card(), (std::pair<std::string, std::string>{"line 23", "line 24"}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(anim->GetErrors().empty()) << anim->GetErrors().front().Message();
    std::vector<std::string> roles{role->GetText()};
    bool title = false;
    // The limit of 30 ends the loop if the title never comes, and the check after it then fails.
    for (double t = 0.0; t < 30.0 && !title; t += kFrame)
    {
        engine->Frame(kFrame);
        title = engine->Find("Title") != nullptr;
        // Only changes are recorded, so a card that stays up for many frames counts once. The
        // title is tested first so that the label is not read after its scene has been left.
        if (!title && role->GetText() != roles.back())
        {
            roles.push_back(role->GetText());
        }
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(roles,
              (std::vector<std::string>{"line 23", "line 25", "line 27", "line 29", "line 31", "line 33"}));
}

TEST(EndCreditsContent, TheGameTextHoldsACardAtTheEndOfTheCredits)
{
    engine::TextResources texts(RS_DATA_DIR);
    auto lines = texts.LoadLines("local/m");
    ASSERT_TRUE(lines.Ok());
    const auto& m = lines.Value();
    // At least 35 lines are needed before index 34 can be read, so this stops the test instead of
    // only noting a failure.
    ASSERT_GT(m.size(), 34u);
    EXPECT_NE(m[34], "X") << "the return card (lines 33 and 34) must be shown, not skipped";
    for (int i = EndCreditsScript::kFirstCreditLine; i <= 34; ++i)
    {
        EXPECT_FALSE(m[static_cast<std::size_t>(i)].empty()) << "line " << i;
    }
}

} // namespace game::test
