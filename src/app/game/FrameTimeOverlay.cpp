// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/game/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>

namespace app
{

// Both arrays share one slot per frame, and written counts on without wrapping: the 65th frame
// goes to slot 0 and replaces the oldest. Frames are stored even while the box is hidden, so it
// has figures as soon as it is toggled on.
void FrameTimeOverlay::AddFrame(double frameSeconds, double engineSeconds)
{
    frameTimes[written % kWindow] = frameSeconds;
    engineTimes[written % kWindow] = engineSeconds;
    ++written;
}

void FrameTimeOverlay::Submit(const engine::DrawList& list)
{
    // With no frame stored there is nothing to average, and n below would be a zero divisor.
    if (!shown || written == 0)
    {
        target.Submit(list);
        return;
    }
    // Until the window fills, only the written slots count; after 10 frames n is 10, so the unused
    // zeros do not pull the mean down.
    const std::size_t n = std::min(written, kWindow);
    double frameSum = 0.0;
    double frameWorst = 0.0;
    double engineSum = 0.0;
    double engineWorst = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        frameSum += frameTimes[i];
        frameWorst = std::max(frameWorst, frameTimes[i]);
        engineSum += engineTimes[i];
        engineWorst = std::max(engineWorst, engineTimes[i]);
    }
    // The rate comes from the mean time, not from a mean of rates: 0.020 s shows as 20.0 ms and 50
    // fps.
    const double frameMean = frameSum / static_cast<double>(n);
    char lines[2][96];
    std::snprintf(lines[0], sizeof lines[0], "frame %5.1f ms  worst %5.1f  (%3.0f fps)", frameMean * 1e3,
                  frameWorst * 1e3, frameMean > 0.0 ? 1.0 / frameMean : 0.0);
    std::snprintf(lines[1], sizeof lines[1], "engine %5.2f ms  worst %5.2f",
                  engineSum / static_cast<double>(n) * 1e3, engineWorst * 1e3);

    // The frame's own items first, then the box on top of everything.
    withOverlay.Clear();
    // The incoming list is const, so its items are copied into a list the overlay owns.
    for (const engine::DrawItem& item : list)
    {
        withOverlay.Add() = item;
    }
    engine::DrawItem& box = withOverlay.Add();
    box.kind = engine::DrawKind::Sprite;
    box.color = {0.05f, 0.06f, 0.09f, 0.72f};
    box.rect = {8.0f, 8.0f, 372.0f, 54.0f};
    for (int i = 0; i < 2; ++i)
    {
        engine::DrawItem& text = withOverlay.Add();
        text.kind = engine::DrawKind::Text;
        text.color =
            i == 0 ? engine::Color{0.95f, 0.93f, 0.80f, 1.0f} : engine::Color{0.70f, 0.86f, 0.95f, 1.0f};
        // The lines start at y 12 and 34, each 22 high, which keeps them inside the box.
        text.rect = {16.0f, 12.0f + 22.0f * static_cast<float>(i), 356.0f, 22.0f};
        text.fontSizePixels = 17.0f;
        text.alignX = engine::TextAlign::Start;
        text.alignY = engine::TextAlign::Center;
        text.width = 0.0f;
        text.text = lines[i];
    }
    target.Submit(withOverlay);
}

} // namespace app
