// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/AparatusScript.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/ShiftFixture.h"

namespace game::test
{
namespace
{

/// The machine's own animator and its hourglass get the triggers they are sent and never consume them, so
/// a test sees which were set.
const char* kMachineController = R"({"format": "repairshift-anim", "version": 1,
    "parameters": [{"name": "activate", "type": "trigger"}, {"name": "finish", "type": "trigger"},
                   {"name": "appear", "type": "trigger"}],
    "clips": {"idle": {"length": 1.0}}, "states": [{"name": "Idle", "clip": "idle"}]})";

/// One machine built in code as its template places it, in a level with the manager and the player.
class MachineLevel
{
public:
    // Owns the engine in which the objects below live, so the raw pointers are valid only as long
    // as this member.
    ShiftLevel level{0, 0};
    AparatusScript* machine = nullptr;
    engine::Animator* animator = nullptr;
    engine::Animator* hourglassAnimator = nullptr;
    engine::BoxCollider2D* collider = nullptr;
    engine::GameObject* bar = nullptr;
    engine::GameObject* bubble = nullptr;

    // junk is the code of the part the machine makes, want the code of its input part, and wanting
    // says whether the next start requires that input. Tests of a machine without an input pass 10
    // and false.
    MachineLevel(int junk, int want, bool wanting)
    {
        auto parsed =
            engine::AnimatorController::Parse(engine::Json::parse(kMachineController), "machine.json");
        EXPECT_TRUE(parsed) << (parsed ? "" : parsed.GetError().Message());
        std::shared_ptr<const engine::AnimatorController> controller = parsed.Value();
        engine::Engine& e = level.engine;

        engine::GameObject& root = e.CreateObject("Aparatus");
        machine = &root.AddComponent<AparatusScript>();
        animator = &root.AddComponent<engine::Animator>();
        animator->SetController(controller);
        collider = &root.AddComponent<engine::BoxCollider2D>();
        machine->junk = junk;
        machine->want = want;
        machine->wanting = wanting;
        machine->playerScript = engine::Ref<PlayerScript>(level.player);

        engine::GameObject& outline = e.CreateObject("Highlight", &root);
        // Needs machine to be set already, because it appends the new renderer to
        // machine->highlights.
        Outline(outline);
        machine->aparatusHlight = engine::Ref<engine::GameObject>(outline);
        engine::GameObject& junkOutline = e.CreateObject("JunkHighlight", &root);
        Outline(junkOutline);
        // Two separate flags act on the outlines. The active flag of the objects selects the
        // machine outline or the part outline, and is swapped when a part becomes ready or is
        // taken; the enabled flag of both renderers turns the highlight on or off.
        junkOutline.SetActive(false);
        machine->junkHlight = engine::Ref<engine::GameObject>(junkOutline);

        auto& part = e.CreateObject("Junk", &root).AddComponent<engine::SpriteRenderer>();
        part.SetEnabled(false);
        machine->junkSprite = engine::Ref<engine::SpriteRenderer>(part);

        engine::GameObject& hourglass = e.CreateObject("Hourglass", &root);
        hourglassAnimator = &hourglass.AddComponent<engine::Animator>();
        hourglassAnimator->SetController(controller);
        hourglass.SetActive(false);
        machine->hourglass = engine::Ref<engine::GameObject>(hourglass);
        machine->hourglassAnimator = engine::Ref<engine::Animator>(hourglassAnimator);

        bar = &e.CreateObject("Fill", &root);
        // The x values 0.1 and 0.75 differ from the usual 0 and 1 on purpose of the checks in
        // TicksUntilReady: an update that reset them would be noticed. A y scale of 0 is the empty
        // bar.
        bar->transform().SetLocalPosition({0.1f, 0.32f, 0.0f});
        bar->transform().SetLocalScale({0.75f, 0.0f, 1.0f});
        machine->barfillTransform = engine::Ref<engine::GameObject>(bar);

        bubble = &e.CreateObject("HintBubble", &root);
        bubble->SetActive(wanting);
        machine->hintBubble = engine::Ref<engine::GameObject>(bubble);

        // Entry code - 1 belongs to part code, so five entries cover parts 1 to 5. Each clip has
        // its own name, which lets a test tell that the right entry was played.
        for (int code = 1; code <= 5; ++code)
        {
            std::string c = std::to_string(code);
            machine->startClipArray.push_back(level.Clip("start" + c));
            machine->endClipArray.push_back(level.Clip("end" + c));
            machine->pickupClipArray.push_back(level.Clip("pickup" + c));
        }
        // Comes last, when every field and reference of the machine is in place.
        level.Begin();
    }

    PlayerScript& Player() { return *level.player; }
    // Sets the contents only; oldSlot, which decides the slot filled next, stays as it was.
    void Hold(int a, int b) { level.player->hand = {a, b}; }
    std::string Clip(const char* kind) const { return kind + std::to_string(machine->junk); }

    // Reads the enabled flag of the renderers, not whether their objects are active. With one
    // outline on and one off, all is false and any is true, so the comparison fails; an empty list
    // fails too, since all stays true and any stays false.
    bool OutlinesShown() const
    {
        bool all = true;
        bool any = false;
        for (const auto& h : machine->highlights)
        {
            all = all && h->IsEnabled();
            any = any || h->IsEnabled();
        }
        EXPECT_EQ(all, any) << "the outlines are shown or hidden together";
        return all;
    }

    /// The player's target query reaches the machine and the player confirms.
    void Confirm()
    {
        // Interaction() does nothing unless the machine is interactible, and Highlight(true)
        // decides that from the player's hands and the state of the machine. Swapping the two
        // would act on the result of an earlier query.
        machine->Highlight(true);
        machine->Interaction();
    }

    /// Runs frames until the part is ready, counting forging ticks and checking the bar at each.
    int TicksUntilReady(int limit = 400)
    {
        int ticks = 0;
        // Starts from the current time, so a call in the middle of forging counts only the ticks
        // still to come.
        float last = machine->timePassed;
        // The cap of limit * 20 frames, 8000 by default, ends the loop for a machine that never
        // finishes.
        for (int frame = 0; frame < limit * 20 && !machine->junkReady; ++frame)
        {
            level.engine.RunFrames(1);
            // The finishing tick puts timePassed back to 0 and empties the bar, so it is counted
            // here and skips the ratio checks, which hold only while forging runs.
            if (machine->junkReady)
            {
                ++ticks;
                break;
            }
            // Several frames can pass between two ticks; only a change of timePassed marks one.
            if (machine->timePassed != last)
            {
                ++ticks;
                last = machine->timePassed;
                // For a 5 s part the first tick gives 0.2 / 5 = 0.04: the fill has 4% of its full
                // scale and sits at 96% of emptyBarPosition, so it moves towards 0 as it grows.
                // Times of zero or less finish at their first tick and never reach this division.
                float ratio = std::min(machine->timePassed / machine->requiredTime, 1.0f);
                engine::Vec3 p = bar->transform().GetLocalPosition();
                engine::Vec3 s = bar->transform().GetLocalScale();
                EXPECT_FLOAT_EQ(p.y, (1.0f - ratio) * machine->emptyBarPosition) << "tick " << ticks;
                EXPECT_FLOAT_EQ(s.y, ratio * machine->filledBarScale) << "tick " << ticks;
                EXPECT_EQ(p.x, 0.1f) << "the fill keeps its width position";
                EXPECT_EQ(s.x, 0.75f) << "the fill keeps its width scale";
                EXPECT_EQ(p.z, 0.0f);
                // The fill was built with a z scale of 1, so this expects the update to have
                // written 0 there.
                EXPECT_EQ(s.z, 0.0f);
            }
        }
        // Reaching the limit raises no failure here; the count so far is returned and the caller's
        // comparison has to catch it.
        return ticks;
    }

private:
    // The renderer starts disabled, as the outline of a machine that is not the target.
    void Outline(engine::GameObject& o)
    {
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetEnabled(false);
        machine->highlights.emplace_back(r);
    }
};

} // namespace

TEST(AparatusScript, ForgingEndsAtTheFirstTickWhose32BitSumReachesTheTime)
{
    struct Case
    {
        float requiredTime;
        int ticks;
    };
    // 25 ticks of 0.2 s sum to 4.9999995 in 32 bits, so 5 s takes a 26th tick; 3 s is reached exactly
    // at the 15th (3.0000005). A time of zero or less finishes at the first tick rather than never.
    for (Case c :
         {Case{5.0f, 26}, Case{3.0f, 15}, Case{1.0f, 5}, Case{0.1f, 1}, Case{0.0f, 1}, Case{-2.0f, 1}})
    {
        MachineLevel m(1, 10, false);
        // Set before Confirm(), so the forging that follows runs against this time from its first
        // tick.
        m.machine->requiredTime = c.requiredTime;
        m.Confirm();
        // Shows that forging has begun. Without it, a refused start would only appear later as a
        // wrong tick count.
        ASSERT_FALSE(m.collider->IsEnabled());
        EXPECT_EQ(m.TicksUntilReady(), c.ticks) << "time " << c.requiredTime;
    }

    // No time is set here, so this part also pins the default length to 26 ticks.
    MachineLevel m(1, 10, false);
    m.Confirm();
    int ticks = 0;
    while (ticks < 25)
    {
        float before = m.machine->timePassed;
        m.level.engine.RunFrames(1);
        // Adds one only for frames in which the time moved, the same rule TicksUntilReady uses.
        ticks += m.machine->timePassed != before ? 1 : 0;
    }
    // EXPECT_FLOAT_EQ allows 4 units in the last place and 5.0 is just one unit away, so it is the
    // junkReady check below that shows the sum still falls short.
    EXPECT_FLOAT_EQ(m.machine->timePassed, 4.9999995f);
    EXPECT_FALSE(m.machine->junkReady) << "25 ticks are not enough";
    EXPECT_TRUE(m.machine->hourglass->activeSelf());
    EXPECT_EQ(m.TicksUntilReady(), 1) << "the 26th tick finishes";
}

TEST(AparatusScript, StartingShowsTheHourglassAndFinishingShowsThePart)
{
    // Part 2 uses the second clip entry, so playing the first entry by mistake would show.
    MachineLevel m(2, 10, false);
    m.Confirm();
    EXPECT_TRUE(ShiftLevel::Triggered(m.animator, "activate"));
    EXPECT_EQ(m.level.ShortCopies("start2"), 1) << "the clip of entry junk - 1";
    EXPECT_FALSE(m.collider->IsEnabled()) << "not a target while forging";
    EXPECT_FALSE(m.machine->interactible);
    EXPECT_FALSE(m.OutlinesShown());
    EXPECT_TRUE(m.machine->hourglass->activeSelf());
    EXPECT_TRUE(ShiftLevel::Triggered(m.hourglassAnimator, "appear"));
    EXPECT_FALSE(ShiftLevel::Triggered(m.animator, "finish"));

    m.level.Run(1.0);
    EXPECT_GT(m.bar->transform().GetLocalScale().y, 0.0f) << "the bar grows while forging";
    EXPECT_FALSE(m.machine->junkSprite->IsEnabled());

    // 26 ticks of 0.2 s take about 5.2 s; with the second already run this makes 5.4 s.
    m.level.Run(4.4);
    ASSERT_TRUE(m.machine->junkReady);
    EXPECT_EQ(m.machine->timePassed, 0.0f);
    EXPECT_FALSE(m.machine->hourglass->activeSelf());
    EXPECT_EQ(m.bar->transform().GetLocalScale().y, 0.0f) << "the bar empties when the part is ready";
    EXPECT_EQ(m.bar->transform().GetLocalScale().x, 0.75f);
    EXPECT_TRUE(m.machine->junkSprite->IsEnabled());
    EXPECT_FALSE(m.machine->aparatusHlight->activeSelf());
    EXPECT_TRUE(m.machine->junkHlight->activeSelf());
    EXPECT_TRUE(ShiftLevel::Triggered(m.animator, "finish"));
    EXPECT_EQ(m.level.ShortCopies("end2"), 1);
    EXPECT_TRUE(m.collider->IsEnabled());

    // Taking the part: into the player's next hand slot, with the pick-up sound, still interactible, so the
    // next confirm starts the next part.
    m.Confirm();
    EXPECT_EQ(m.Player().hand[0], 2);
    EXPECT_EQ(m.level.ShortCopies("pickup2"), 1);
    EXPECT_FALSE(m.machine->junkReady);
    EXPECT_FALSE(m.machine->junkSprite->IsEnabled());
    EXPECT_TRUE(m.machine->aparatusHlight->activeSelf());
    EXPECT_FALSE(m.machine->junkHlight->activeSelf());
    EXPECT_TRUE(m.machine->interactible);
    EXPECT_TRUE(m.OutlinesShown());
    EXPECT_FALSE(m.bubble->activeSelf()) << "a machine without an input part never shows its bubble";
    // Called without a new Highlight(true): the machine was left interactible by the pick-up, and
    // that alone must be enough to start again.
    m.machine->Interaction();
    EXPECT_FALSE(m.collider->IsEnabled()) << "forging again";
}

TEST(AparatusScript, InputPartIsNeededForTheHighlightAndTakenFromTheHandHoldingIt)
{
    // after holds the hands once the start was accepted or refused; a refusal must leave them
    // unchanged.
    struct Case
    {
        int hand0;
        int hand1;
        bool interactible;
        std::array<int, 2> after;
    };
    // The machine wants a 2. In {1, 5} both hands are full but neither helps; in {1, 2} the part
    // comes from slot 1; in {2, 2} only slot 0 is emptied and the second 2 stays.
    const Case cases[] = {
        {0, 0, false, {0, 0}}, {1, 5, false, {1, 5}}, {2, 0, true, {0, 0}},
        {1, 2, true, {1, 0}},  {2, 2, true, {0, 2}},
    };
    for (const Case& c : cases)
    {
        MachineLevel m(5, 2, true);
        m.Hold(c.hand0, c.hand1);
        m.Confirm();
        std::string what = std::to_string(c.hand0) + "," + std::to_string(c.hand1);
        EXPECT_EQ(m.Player().hand, c.after) << what;
        // An accepted start disables the collider and clears both wanting and the bubble, so all
        // three are the opposite of the expected interactible.
        EXPECT_EQ(m.collider->IsEnabled(), !c.interactible) << what;
        EXPECT_EQ(m.machine->wanting, !c.interactible) << what;
        EXPECT_EQ(m.bubble->activeSelf(), !c.interactible) << what;
        if (!c.interactible)
        {
            EXPECT_FALSE(m.OutlinesShown()) << what;
            EXPECT_FALSE(m.machine->hourglass->activeSelf()) << what;
            EXPECT_EQ(m.level.ShortCopies("start5"), 0) << "a refused start plays nothing";
        }
        else
        {
            // Slot 0 is searched first, so {2, 2} expects 0 and {1, 2} expects 1. The finished
            // part then goes where its input came from.
            EXPECT_EQ(m.Player().oldSlot, c.hand0 == 2 ? 0 : 1) << "the emptied slot is the next one filled";
        }
    }

    // Once forged, the part is taken without the input part; the machine then waits for it again and
    // loses its highlight when the player does not hold one.
    MachineLevel m(5, 2, true);
    // The 2 is used at the start, leaving {0, 1}; the finished 5 goes into the emptied slot 0,
    // giving {5, 1}.
    m.Hold(2, 1);
    m.Confirm();
    m.level.Run(5.5);
    ASSERT_TRUE(m.machine->junkReady);
    // Drops the highlight first, so the Highlight(true) inside Confirm() has to make the machine
    // interactible again although no hand holds a 2: a ready part lifts that condition.
    m.machine->Highlight(false);
    m.Confirm();
    EXPECT_EQ(m.Player().hand, (std::array<int, 2>{5, 1}));
    // The start cleared wanting, and the pick-up sets it again for the next part.
    EXPECT_TRUE(m.machine->wanting);
    EXPECT_TRUE(m.bubble->activeSelf());
    EXPECT_FALSE(m.machine->interactible) << "the pick-up ends with a highlight that needs a 2 again";
    EXPECT_FALSE(m.OutlinesShown());
    m.machine->Interaction();
    EXPECT_TRUE(m.collider->IsEnabled()) << "refused without the input part";
}

TEST(AparatusScript, MachineStartedWithoutWaitingTakesNothingThePlayerDoesNotCarry)
{
    // An input part is named, but wanting is false, so the first start must not ask for it.
    // Neither hand holds a 4, so there is nothing to remove.
    MachineLevel m(5, 4, false);
    m.Hold(1, 2);
    m.Confirm();
    EXPECT_FALSE(m.collider->IsEnabled()) << "the first part is free";
    EXPECT_EQ(m.Player().hand, (std::array<int, 2>{1, 2})) << "no other part is taken in its place";
    EXPECT_FALSE(m.machine->wanting);
    m.level.Run(5.5);
    m.Confirm();
    // Only the pick-up turns wanting on. The first cycle was free, the second is not.
    EXPECT_TRUE(m.machine->wanting) << "the next part needs the coil";
    EXPECT_TRUE(m.bubble->activeSelf());
}

TEST(AparatusScript, PickUpWithBothHandsFullReplacesTheNextSlot)
{
    MachineLevel m(1, 10, false);
    m.Hold(4, 2);
    // Points the next pick-up at slot 1, so the 2 is replaced and {4, 2} becomes {4, 1}. The
    // following one goes to slot 0 and replaces the 4.
    m.Player().oldSlot = 1;
    m.Confirm();
    m.level.Run(5.5);
    m.Confirm();
    EXPECT_EQ(m.Player().hand, (std::array<int, 2>{4, 1}));
    // Starts the second forging; the Confirm() after the wait takes its part.
    m.Confirm();
    m.level.Run(5.5);
    m.Confirm();
    EXPECT_EQ(m.Player().hand, (std::array<int, 2>{1, 1})) << "slots fill alternately";
}

TEST(AparatusScript, CoilMachineForgesOnceThenReArmsOnEveryPickUp)
{
    MachineLevel m(4, 10, false);
    m.Confirm();
    EXPECT_EQ(m.TicksUntilReady(), 26);
    // The test controller never consumes triggers, so those of the first forging would otherwise
    // satisfy the checks in the loop.
    m.animator->ResetTrigger("activate");
    m.animator->ResetTrigger("finish");

    for (int pickUp = 0; pickUp < 3; ++pickUp)
    {
        // Empties the hands and points back to slot 0, so every round expects the part in the same
        // place.
        m.Hold(0, 0);
        m.Player().oldSlot = 0;
        // Taken before the confirm, so the comparison measures only the clips started by this
        // pick-up.
        int starts = m.level.ShortCopies("start4");
        int pickups = m.level.ShortCopies("pickup4");
        m.Confirm();
        EXPECT_EQ(m.Player().hand[0], 4) << "pick-up " << pickUp;
        EXPECT_TRUE(ShiftLevel::Triggered(m.animator, "activate"));
        EXPECT_EQ(m.level.ShortCopies("start4"), starts + 1) << "the start sound, not a new forging";
        EXPECT_EQ(m.level.ShortCopies("pickup4"), pickups + 1);
        EXPECT_TRUE(m.machine->junkReady) << "the part stays ready";
        EXPECT_TRUE(m.machine->junkSprite->IsEnabled()) << "and shown";
        EXPECT_FALSE(m.collider->IsEnabled()) << "not a target until Ready()";
        EXPECT_FALSE(m.machine->hourglass->activeSelf());

        // A confirm before the player's next target query still reaches the machine: it must not hand
        // out a second part while the machine re-arms.
        m.machine->Interaction();
        // Slot 0 has just been filled, so a second part would land in slot 1.
        EXPECT_EQ(m.Player().hand[1], 0);
        m.level.Run(1.0);
        EXPECT_FALSE(m.collider->IsEnabled()) << "only Ready() brings the collider back";
        EXPECT_EQ(m.machine->timePassed, 0.0f) << "no forging runs";
        // Cleared so that the next round sees only a trigger set by its own pick-up.
        m.animator->ResetTrigger("activate");
        // The controller here has a single idle clip without events, so the test calls Ready()
        // itself.
        m.machine->Ready();
        EXPECT_TRUE(m.collider->IsEnabled());
    }
}

TEST(AparatusScript, InteractionDoesNothingWhileNotInteractibleOrForging)
{
    MachineLevel m(3, 10, false);
    // Calls Interaction() directly because Confirm() would highlight the machine first.
    m.machine->Interaction();
    EXPECT_TRUE(m.collider->IsEnabled()) << "never highlighted: nothing happens";
    EXPECT_EQ(m.level.ShortCopies("start3"), 0);

    m.Confirm();
    m.level.Run(2.0);
    float passed = m.machine->timePassed;
    m.Confirm();
    m.Confirm();
    EXPECT_EQ(m.level.ShortCopies("start3"), 1) << "a confirm while forging starts nothing";
    // No frame ran since the value was read, so any difference would come from the confirms, such
    // as a restart from 0.
    EXPECT_EQ(m.machine->timePassed, passed);
    // Rounded rather than cut off, because the 32-bit sum can lie slightly below a whole multiple
    // of the tick and would then lose one.
    int ticksSoFar = static_cast<int>(std::lround(passed / m.machine->timerTic));
    EXPECT_EQ(ticksSoFar + m.TicksUntilReady(), 26) << "one forging routine: ready at the 26th tick overall";
    // The part is ready by now, yet losing the highlight must still block the pick-up.
    m.machine->Highlight(false);
    EXPECT_FALSE(m.OutlinesShown());
    m.machine->Interaction();
    EXPECT_TRUE(m.machine->junkReady) << "a machine that is no longer the target hands out nothing";
    EXPECT_EQ(m.Player().hand[0], 0);
}

} // namespace game::test
