// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace engine
{

/// The headless back end: draws nothing, keeps a copy of the last frame's list for tests to read.
class NullRenderBackend final : public RenderBackend
{
public:
    void Submit(const DrawList& list) override;

    /// The items of the last frame submitted (their `source` pointers are only good until objects die).
    const std::vector<DrawItem>& LastFrame() const { return last; }
    /// For each item of the last frame, the name of its source's object ("" for none), taken at submit.
    const std::vector<std::string>& LastFrameSourceNames() const { return names; }
    std::uint64_t FrameCount() const { return frames; }

private:
    std::vector<DrawItem> last;
    std::vector<std::string> names;
    std::uint64_t frames = 0;
};

} // namespace engine
