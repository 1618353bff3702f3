// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

// The numbers that the shift's pieces pass between them: what a hand carries, what a machine makes and
// needs, what a generator wants, and the repair times the director hands out. The machines, the
// generators, the director, the player's hands and the bot all read them from here, so none of them
// keeps a copy of its own.

namespace game
{

/// A hand slot that carries nothing.
constexpr int kEmptyHand = 0;
/// The lowest and highest codes of a real spare part; a hand, a machine's output and a wanted slot hold
/// one of these (or kEmptyHand / kNoPart).
constexpr int kFirstPart = 1;
constexpr int kLastPart = 5;
/// The battery, and its red variant: a generator may ask for either when the level has red batteries,
/// and a delivered red one goes back into the part bag as a plain one.
constexpr int kBattery = 2;
constexpr int kRedBattery = 3;
/// The part of the coil machine: taking it re-arms the machine at once, so it never runs out.
constexpr int kEndlessPart = 4;
/// A wanted slot (of a generator or a machine) that wants nothing.
constexpr int kNoPart = 10;

/// The repair time (seconds) for which a generator's countdown stands still: every defect of mode 0.
constexpr float kEndlessRepairTime = 99.0f;
/// How many seconds of repair time each step of difficulty takes away (and the bonus that makes the
/// first step free).
constexpr float kRepairSecondsPerDifficulty = 10.0f;

/// Whether code is a real spare part (as opposed to an empty hand or a slot that wants nothing).
constexpr bool IsPart(int code)
{
    return code >= kFirstPart && code <= kLastPart;
}

} // namespace game
