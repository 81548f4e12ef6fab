/*
 * Launches the game's app object on the fixture's fresh engine and checks the state that this
 * leaves behind: view, title, frame interval, first scene and frame loop. The fixture's recorder
 * supplies the scene changes, and stderr is captured around each launch because the empty package
 * makes it print a warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "app/game_info.h"
#include "engine_fixture.h"

namespace {

using GameAppTest = EngineTest;

TEST_F(GameAppTest, LaunchSetsUpTheEngineAndRunsTheLoadingScene) {
    std::unique_ptr<eng::App> app(eng::createGameApp());
    const eng::GLContextAttributes gl = app->glContextAttributes();
    EXPECT_EQ((std::vector<int>{gl.red, gl.green, gl.blue, gl.alpha, gl.depth, gl.stencil, gl.multisampleSamples}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));

    // Switched on beforehand so that the later check proves launch() turns it off.
    eng::engine().setShowStats(true);
    // No catalogue in the package: the game still starts.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app->launch());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("strings.plist"), std::string::npos) << err;
    // One newline means exactly one line of warning.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    EXPECT_TRUE(eng::engine().hasView());
    EXPECT_EQ(eng::engine().viewTitle(), game::kAppTitle);
    EXPECT_FALSE(eng::engine().showStats());
    EXPECT_DOUBLE_EQ(eng::engine().frameInterval(), 0.025);
    ASSERT_EQ(recorder_.changes.size(), 1u);
    EXPECT_EQ(recorder_.changes[0].to, "LoadingSence");
    EXPECT_EQ(recorder_.changes[0].transition.kind, eng::TransitionKind::None);

    app->background();
    EXPECT_FALSE(eng::engine().loopRunning());
    app->foreground();
    EXPECT_TRUE(eng::engine().loopRunning());
}

TEST_F(GameAppTest, LaunchKeepsAViewTheBackendAlreadyMade) {
    // Made before launch() and under another title, so a replaced or renamed view would show.
    eng::engine().createView("backend window");
    std::unique_ptr<eng::App> app(eng::createGameApp());
    testing::internal::CaptureStderr();
    app->launch();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(eng::engine().viewTitle(), "backend window");
}

}  // namespace
