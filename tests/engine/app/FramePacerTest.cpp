/*
 * Feeds a pacer the times of pictures and counts the frames of a sixtieth of a second it hands
 * out.
 */
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FramePacer, KeepsSixtyFramesASecondAtAnyPictureRate) {
    for (const int picturesPerSecond : {7, 25, 60, 144}) {
        FramePacer pacer;
        int frames = 0;
        for (int picture = 0; picture <= 10 * picturesPerSecond; ++picture) {
            frames += pacer.TakeDueFrames(static_cast<double>(picture) / picturesPerSecond);
        }
        EXPECT_NEAR(frames, 600, 1) << picturesPerSecond;
    }
}

TEST(FramePacer, DoesNotRaceAfterAStall) {
    FramePacer pacer;
    // Of the 300 frames due the excess is dropped, so the next picture gets just its own.
    EXPECT_EQ(pacer.TakeDueFrames(5.0), FramePacer::MaxFramesPerPicture);
    EXPECT_EQ(pacer.TakeDueFrames(5.0 + 1 / 60.0), 1);
}

} // namespace
} // namespace engine
