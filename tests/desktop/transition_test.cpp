// Each transition in the real window: a red scene gives way to a blue one. The first frame
// shows the old scene, the last the new one, and a frame 40 % of the way through shows the
// look of that transition (sampled at a few places) and differs from both ends.

#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "tests/desktop/window_fixture.h"

namespace desktoptest {
namespace {

using namespace eng;

struct Sample {
    float px, py;        // percent of the window
    const char* colour;  // colourName()
};

struct LookCase {
    const char* name;
    TransitionKind kind;
    std::vector<Sample> at40;  // 40 % through
};

class DesktopTransition : public WindowTest, public ::testing::WithParamInterface<LookCase> {};

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
    return n;
}

TEST_P(DesktopTransition, MiddleFrameShowsTheLookAndDiffersFromBothEnds) {
    const LookCase& c = GetParam();
    engine().runFirstScene(solidScene({255, 0, 0, 255}));
    advance(0.1);
    engine().replaceScene(solidScene({0, 0, 255, 255}), Transition{c.kind, 1.0f});
    ASSERT_TRUE(engine().inTransition());
    capture();
    const std::vector<uint8_t> start = pixels_;
    EXPECT_EQ(colourName(atPercent(50, 50)), "red");

    advance(0.4);
    capture();
    const std::vector<uint8_t> middle = pixels_;
    for (const Sample& s : c.at40)
        EXPECT_EQ(colourName(atPercent(s.px, s.py)), s.colour) << "at (" << s.px << " %, " << s.py << " %)";

    advance(0.65);
    EXPECT_FALSE(engine().inTransition());
    capture();
    const std::vector<uint8_t> end = pixels_;
    EXPECT_EQ(colourName(atPercent(50, 50)), "blue");
    EXPECT_EQ(colourName(atPercent(2, 2)), "blue");

    const int total = kWidth * kHeight;
    EXPECT_GT(differingPixels(middle, start), total / 20);
    EXPECT_GT(differingPixels(middle, end), total / 20);
}

const LookCase kLooks[] = {
    // Through black: at 40 % the old scene is mostly dark.
    {"Fade", TransitionKind::Fade, {{50, 50, "black"}, {5, 95, "black"}}},
    // Top rows already gone, bottom rows still old.
    {"FadeDown", TransitionKind::FadeDown, {{50, 97, "blue"}, {50, 3, "red"}}},
    // Three columns, moved by 16 % of the height: the first up, the middle one down.
    {"SplitColumns", TransitionKind::SplitColumns, {{16, 5, "blue"}, {16, 50, "red"}, {50, 95, "blue"}, {50, 5, "red"}}},
    // The new scene has covered the left 40 %.
    {"SlideInLeft", TransitionKind::SlideInLeft, {{20, 50, "blue"}, {60, 50, "red"}}},
    {"SlideInRight", TransitionKind::SlideInRight, {{80, 50, "blue"}, {40, 50, "red"}}},
    // The old scene has shrunk to a fifth around the centre, over black.
    {"RotoZoom", TransitionKind::RotoZoom, {{50, 50, "red"}, {5, 5, "black"}, {95, 95, "black"}}},
};

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopTransition, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktoptest
