// Frame pacing: whole intervals tick, the remainder carries over, a stall catches up only so far.

#include <gtest/gtest.h>

#include "engine/backends/sdl/frame_pacer.h"

namespace desktoptest {
namespace {

TEST(DesktopPacer, TicksWholeIntervalsAndCarriesTheRest) {
    struct Step {
        double elapsed;
        int ticks;
    };
    eng::sdl::FramePacer pacer(0.025, 4);
    const Step steps[] = {
        {0.010, 0}, {0.010, 0}, {0.010, 1},  // 30 ms: one tick, 5 ms carried
        {0.020, 1},                          // 25 ms
        {0.050, 2},
        {0.0249999, 1},                      // timer rounding still ticks
        {1.000, 4},                          // a stall: at most four, the backlog is dropped
        {0.010, 0},
    };
    for (const Step& s : steps) EXPECT_EQ(pacer.advance(s.elapsed), s.ticks) << s.elapsed;
    EXPECT_NEAR(pacer.untilNext(), 0.015, 1e-9);
    pacer.reset();
    EXPECT_NEAR(pacer.untilNext(), 0.025, 1e-9);
    EXPECT_EQ(pacer.advance(-1), 0);  // a clock that goes backwards adds nothing
}

}  // namespace
}  // namespace desktoptest
