// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/resources/DataPath.h"

namespace fuzz
{

// Gives the fuzz targets a silenced engine log, the data path, one scratch folder per process and
// a way to stop on a broken property. The folder is made on the first call to Scratch and kept in
// a function-local static, so later calls return the same string.
void FuzzWorld::QuietLog()
{
    engine::Log::SetSink([](engine::LogLevel, std::string_view, std::string_view) {});
}

std::string FuzzWorld::Data()
{
    return engine::DataFolder();
}

const std::string& FuzzWorld::Scratch()
{
    // Removed by its destructor at exit, after the last input.
    struct Folder
    {
        std::string path;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder = []
    {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("rs-fuzz-" + std::to_string(::getpid()));
        // Process ids are reused, and abort() skips static destructors, so an earlier run's folder
        // may still be here.
        std::filesystem::remove_all(made, ec);
        std::filesystem::create_directories(made, ec);
        // Built directly in the static: destroying a temporary copy would delete the new folder.
        return Folder{made.string()};
    }();
    return folder.path;
}

void FuzzWorld::Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz
