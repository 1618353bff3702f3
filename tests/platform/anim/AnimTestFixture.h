// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFixture.h"

namespace engine::test
{

/// Answers animation events and writes each call as "<object>:<operation>@<frame>".
class EventLog final : public Component
{
public:
    std::vector<std::string>* log = nullptr;

    void Hit() { Note("Hit"); }
    void Done() { Note("Done"); }
    void Early() { Note("Early"); }
    void Late() { Note("Late"); }
    void Begin() { Note("Begin"); }
    /// Switches its own object off from inside an event.
    void Vanish()
    {
        Note("Vanish");
        gameObject().SetActive(false);
    }

private:
    void Note(const char* op)
    {
        if (log != nullptr)
        {
            log->push_back(gameObject().name + ":" + op + "@" + std::to_string(GetEngine().time.frameCount));
        }
    }
};

/// Counts warnings and errors logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        previous = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message)
                                { (level == LogLevel::Error ? errors : warnings).emplace_back(message); });
    }
    ~LogCapture() { Log::SetSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

private:
    Log::Sink previous;
};

/// An engine over a throwaway data folder, with the animation system and the test component types.
class AnimFixture : public ::testing::Test
{
protected:
    AnimFixture() : engine(data.Path())
    {
        AnimationSystem::Install(engine);
        RegisterAnimComponents(engine.Registry());
        engine.Registry()
            .Register<EventLog>("EventLog")
            .Op<&EventLog::Hit>("Hit")
            .Op<&EventLog::Done>("Done")
            .Op<&EventLog::Early>("Early")
            .Op<&EventLog::Late>("Late")
            .Op<&EventLog::Begin>("Begin")
            .Op<&EventLog::Vanish>("Vanish");
    }

    /// Writes data/anim/<name>.json with the format header and the given members.
    void Controller(const std::string& name, const std::string& members)
    {
        data.Write("anim/" + name + ".json",
                   R"({"format": "repairshift-anim", "version": 1, )" + members + "}");
    }

    /// An object with an EventLog and an Animator on the controller.
    Animator& Animated(const std::string& objectName, const std::string& controllerName,
                       AnimatorUpdateMode mode = AnimatorUpdateMode::Normal)
    {
        GameObject& o = engine.CreateObject(objectName);
        o.AddComponent<EventLog>().log = &log;
        Animator& a = o.AddComponent<Animator>();
        a.updateMode = mode;
        Status s = a.SetController(controllerName);
        EXPECT_TRUE(s.Ok()) << (s.Ok() ? "" : s.GetError().Message());
        return a;
    }

    std::vector<std::string> log; // outlives the engine, whose objects write to it
    TempData data;
    Engine engine;
};

} // namespace engine::test
