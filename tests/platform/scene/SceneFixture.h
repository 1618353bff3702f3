// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"

namespace engine::test
{

/// A throwaway data folder for one test, with files written by the test.
class TempData
{
public:
    TempData()
    {
        // Gives null outside a running test, so a TempData has to be created inside one.
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart. Within one test the name
        // is the same each time, so a second TempData must wait until the first is gone, or it
        // would wipe its files.
        folder =
            std::filesystem::temp_directory_path() / ("rs-" + std::string(info->test_suite_name()) + "-" +
                                                      info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~TempData() { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path p = folder / name;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before the next call reads it. An existing file is replaced.
        std::ofstream(p) << text;
    }
    std::string Path() const { return folder.string(); }

private:
    std::filesystem::path folder;
};

/// Writes every hook call as "name:Hook" into a shared log.
class Recorder : public Component
{
public:
    Recorder() = default;
    explicit Recorder(std::vector<std::string>* sink, int executionOrder = 0)
        : log(sink), order(executionOrder)
    {
    }

    // Not owned, and has to outlive the component; without a log the hooks write nothing, which is
    // the case for a Recorder built by default.
    std::vector<std::string>* log = nullptr;
    std::string label;
    int order = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int ExecutionOrder() const override { return order; }

private:
    void Note(const char* hook)
    {
        if (log != nullptr)
        {
            log->push_back((label.empty() ? gameObject().name : label) + ":" + hook);
        }
    }
};

/// A component with one field of each common kind, for loader and copy tests.
class Holder final : public Component
{
public:
    int count = 3;
    float speed = 1.5f;
    bool flag = false;
    std::string text = "x";
    Vec2 offset{};
    Color tint{};
    std::vector<int> codes;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> many;
    EventHook onDone;
    // Left out of Describe, so scene and template files cannot set it.
    int pings = 0;

    void Describe(Fields& f) override
    {
        f("count", count)("speed", speed)("flag", flag)("text", text)("offset", offset)("tint", tint)("codes",
                                                                                                      codes);
        f("target", target)("peer", peer)("many", many)("onDone", onDone);
    }
    void Ping() { ++pings; }
};

inline void RegisterTestTypes(Engine& e)
{
    e.Registry().Register<Recorder>("Recorder");
    // Op makes Ping reachable by name, so that "@.:Holder.Ping" in a hook list can be bound to it;
    // a name not registered is a load error.
    e.Registry().Register<Holder>("Holder").Op<&Holder::Ping>("Ping");
}

// Pastes the text in as it stands, so objects must be a complete JSON array with its brackets.
inline std::string SceneJson(const std::string& objects)
{
    return R"({"format": "repairshift-scene", "version": 1, "objects": )" + objects + "}";
}

} // namespace engine::test
