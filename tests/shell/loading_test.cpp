/*
 * Checks the loading scene's progress from two sides: by calling its completion callback directly,
 * and by running frames over a package with no pictures. Either way each completion counts towards
 * the total of 52, and the last one opens the menu. A last test fixes the names and order of the
 * requested pictures.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/label.h"
#include "engine_fixture.h"
#include "scenes/loading_sence.h"

namespace {

class LoadingSenceTest : public EngineTest {
protected:
    LoadingSence& start() {
        eng::engine().runFirstScene(LoadingSence::createScene());
        auto* loading = dynamic_cast<LoadingSence*>(eng::engine().runningScene()->mainLayer());
        EXPECT_NE(loading, nullptr);
        return *loading;
    }
};

TEST_F(LoadingSenceTest, PercentCountsCompletionsAndTheLastOneOpensTheMenu) {
    LoadingSence& loading = start();
    ASSERT_EQ(loading.total(), 52);
    EXPECT_EQ(loading.percentLabel()->text(), "0%");
    // Drops the change recorded when the loading scene itself started, so that only later ones
    // count.
    recorder_.changes.clear();

    // Percentages are cut off, not rounded: 1 of 52 is 1.92 and shows 1%, 2 of 52 is 3.85 and
    // shows 3%, and 51 of 52 is 98.08 and shows 98%.
    const struct {
        int completions;
        const char* percent;
    } steps[] = {{1, "1%"}, {2, "3%"}, {26, "50%"}, {51, "98%"}};
    int done = 0;
    for (const auto& step : steps) {
        while (done < step.completions) {
            // A null texture, as a failed load delivers, still counts as a completion. No frame is
            // run in this test, so the scene's real loads add nothing to the count.
            loading.loadingCallBack(nullptr);
            ++done;
        }
        EXPECT_EQ(loading.percentLabel()->text(), step.percent) << step.completions << " completions";
    }
    EXPECT_TRUE(recorder_.changes.empty()) << "moved on before the last completion";

    loading.loadingCallBack(nullptr);
    EXPECT_EQ(loading.percentLabel()->text(), "100%");
    ASSERT_EQ(recorder_.changes.size(), 1u);
    EXPECT_EQ(recorder_.changes[0].to, "MenuSence");
    EXPECT_EQ(recorder_.changes[0].transition.kind, eng::TransitionKind::None);
}

TEST_F(LoadingSenceTest, MissingPicturesStillReachTheMenuExactlyOnce) {
    start();
    recorder_.changes.clear();
    // This makes 20 frames, each after waitIdle(), so a second move to the menu would be recorded
    // too.
    run(0.5);
    ASSERT_EQ(recorder_.changes.size(), 1u);
    EXPECT_EQ(recorder_.changes[0].to, "MenuSence");
    EXPECT_EQ(eng::engine().runningScene()->mainLayer()->className(), "MenuSence");
}

TEST(LoadingSencePictures, RequestsFiftyTwoDistinctPicturesInOrder) {
    const std::vector<std::string> names = LoadingSence::pictureList();
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names[0], "btn_exit.png");
    EXPECT_EQ(names[32], "yszc_btn_second_ok.png");
    // The last 19 names, from index 33 on, are the numbered families; fog and star_ani alternate.
    const std::vector<std::string> numbered(names.begin() + 33, names.end());
    const std::vector<std::string> expected = {
        "bigboom_1.png", "bigboom_2.png", "bigboom_3.png", "fog_1.png",  "star_ani1.png", "fog_2.png",
        "star_ani2.png", "fog_3.png",     "star_ani3.png", "fog_4.png",  "star_ani4.png", "title_1.png",
        "title_2.png",   "title_3.png",   "title_4.png",   "gate1.png",  "gate2.png",     "gate3.png",
        "gate4.png"};
    EXPECT_EQ(numbered, expected);
}

}  // namespace
