// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/game/TitleCard.h"
#include "game/GameComponents.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlDisplayBackend.h"
#include "platform/backend/sdl/SdlRenderBackend.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"

int main(int argc, char** argv)
{
    CLI::App cli{"repairshift: Repair Shift, in a window"};
    std::string screenshot;
    int screenshotFrame = 60;
    int quitAfter = 0;
    bool titleCard = false;
    cli.add_option("--screenshot", screenshot, "save a PNG of one frame to this file, then quit");
    cli.add_option("--screenshot-frame", screenshotFrame, "the frame the screenshot is taken at")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", quitAfter, "quit after this many frames")->check(CLI::PositiveNumber);
    cli.add_flag("--title-card", titleCard, "show the title card instead of scene 0");
    CLI11_PARSE(cli, argc, argv);

    auto created = engine::SdlApp::Create(engine::SdlAppConfig{});
    if (!created)
    {
        std::cerr << "repairshift: " << created.GetError().Message() << "\n";
        return 1;
    }
    std::unique_ptr<engine::SdlApp> sdl = std::move(created.Value());

    int status = 0;
    {
        engine::Engine engine(engine::DataFolder());
        engine::StandardSystemsOptions setup;
        auto prefsFolder = engine::Preferences::DefaultFolder();
        setup.prefsFolder =
            prefsFolder ? prefsFolder.Value() : std::filesystem::temp_directory_path().string();
        setup.display = sdl->CreateDisplayBackend();
        setup.renderBackend = &sdl->GetRenderBackend();
        setup.audioDevice = true;
        game::RegisterGameComponents(engine.Registry());
        if (engine::Status s = engine::InstallStandardSystems(engine, std::move(setup)); !s)
        {
            std::cerr << "repairshift: " << s.GetError().Message() << "\n";
            return 1;
        }
        sdl->AttachInput(*engine.GetSystem<engine::InputSystem>());
        if (engine::Status s = sdl->OpenAudio(*engine.GetSystem<engine::AudioSystem>()); !s)
        {
            engine::Log::Warn("app", s.GetError().Message() + "; the game runs silent");
            engine.GetSystem<engine::AudioSystem>()->SetDeviceDriven(false);
        }
        engine::Display& display = engine.GetSystem<engine::DisplaySystem>()->GetDisplay();

        if (!titleCard && engine.SceneCount() > 0)
        {
            if (engine::Status s = engine.LoadSceneNow(0); !s)
            {
                std::cerr << "repairshift: " << s.GetError().Message() << "\n";
                status = 1;
            }
        }
        else
        {
            app::TitleCard::Create(engine);
        }
        if (status == 0)
        {
            sdl->Run(engine, display,
                     [&](int frame)
                     {
                         if (!screenshot.empty() && frame + 1 == screenshotFrame)
                         {
                             if (engine::Status s = sdl->Screenshot(screenshot); !s)
                             {
                                 std::cerr << "repairshift: " << s.GetError().Message() << "\n";
                                 status = 1;
                             }
                             display.Quit();
                         }
                         if (quitAfter > 0 && frame + 1 >= quitAfter)
                         {
                             display.Quit();
                         }
                     });
        }
        // The device and the event feed reach into the engine's systems: stop them first.
        sdl->CloseAudio();
        sdl->DetachInput();
    }
    return status;
}
