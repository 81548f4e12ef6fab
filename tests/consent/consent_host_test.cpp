// The consent answer reaches the host only through the two methods it names exactly; when the host
// lacks either of them or gives no activity, the menu makes no call and goes on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/web_settings.h"
#include "engine/runtime/engine.h"
#include "engine/scene/sprite.h"
#include "engine/services/host_bridge.h"
#include "scenes/menu_sence.h"
#include "tests/shell/engine_fixture.h"

namespace {

// The log records what the menu asks of its host: FakeHost writes to it, and the test reads it
// once the tap has been handled. Each case installs a host with one set of abilities, builds the
// first menu, taps the agree button and compares the lookups and answers. The host has to be
// installed before the tap, since the tap is what sends the answer.
struct HostLog {
    std::vector<std::string> lookups;  // "class name signature"
    std::vector<bool> answers;
};

// A host that provides the static method, the instance method and the activity as told.
class FakeHost : public eng::HostBridge {
public:
    // The log is held by reference because the engine takes over the host, while the test still
    // has to read what was recorded.
    FakeHost(HostLog& log, bool hasStatic, bool hasMethod, bool givesActivity)
        : log_(log), hasStatic_(hasStatic), hasMethod_(hasMethod), givesActivity_(givesActivity) {}
    eng::HostMethod findStaticMethod(const std::string& c, const std::string& n, const std::string& s) override {
        return lookup(c, n, s, hasStatic_);
    }
    eng::HostMethod findMethod(const std::string& c, const std::string& n, const std::string& s) override {
        return lookup(c, n, s, hasMethod_);
    }
    eng::HostObject callStaticObject(const eng::HostMethod& m) override {
        // An empty object stands for a missing activity, and also for a call made with a method
        // that wasn't found.
        if (!m || !givesActivity_) return {};
        // The content doesn't matter; the handle only has to count as present.
        return eng::HostObject{std::make_shared<int>(1)};
    }
    void callVoidBool(const eng::HostObject& target, const eng::HostMethod& m, bool value) override {
        ASSERT_TRUE(target && m) << "called without an activity or a method";
        log_.answers.push_back(value);
    }

private:
    eng::HostMethod lookup(const std::string& c, const std::string& n, const std::string& s, bool found) {
        // A lookup is recorded whether or not it succeeds, so the log shows what was asked and in
        // which order.
        log_.lookups.push_back(c + " " + n + " " + s);
        return {c, n, s, found};
    }
    HostLog& log_;
    bool hasStatic_, hasMethod_, givesActivity_;
};

struct HostCase {
    const char* name;
    bool hasStatic, hasMethod, givesActivity, answered;
};

class ConsentHost : public EngineTest, public testing::WithParamInterface<HostCase> {
protected:
    // The first menu after install: the first dialog shows. Taps the centre of its agree button.
    void agreeOnFirstMenu() {
        eng::engine().runFirstScene(MenuSence::createScene());
        for (const auto& layer : eng::engine().runningScene()->children()) {
            for (const auto& node : layer->children()) {
                // The button is found by its picture name among the grandchildren of the scene.
                // Nodes that aren't sprites give null and are passed over.
                auto* sprite = dynamic_cast<eng::Sprite*>(node.get());
                if (sprite && sprite->pictureName() == "yszc_btn_ok.png") {
                    eng::engine().input().touchBegan(0, sprite->position());
                    eng::engine().input().touchEnded(0, sprite->position());
                    return;
                }
            }
        }
        FAIL() << "no agree button";
    }
};

TEST_P(ConsentHost, AnswerIsSentOnlyWhenTheHostProvidesEverything) {
    const HostCase& c = GetParam();
    HostLog log;
    eng::engine().setHost(std::make_unique<FakeHost>(log, c.hasStatic, c.hasMethod, c.givesActivity));
    agreeOnFirstMenu();
    run(0.1);
    const std::string cls = game::settings::kHostActivityClass;
    // Both lookups are expected in all cases, the static method first, so a missing first method
    // must not cut the second lookup short.
    EXPECT_EQ(log.lookups, (std::vector<std::string>{cls + " rtnActivity ()Ljava/lang/Object;",
                                                     cls + " isUserAgreeYszc (Z)V"}));
    EXPECT_EQ(log.answers, c.answered ? std::vector<bool>{true} : std::vector<bool>{});
    // Agreeing keeps the game running, even when the host couldn't be told.
    EXPECT_FALSE(eng::engine().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Hosts, ConsentHost,
                         testing::Values(HostCase{"Complete", true, true, true, true},
                                         HostCase{"NoStaticMethod", false, true, true, false},
                                         HostCase{"NoInstanceMethod", true, false, true, false},
                                         HostCase{"NoActivity", true, true, false, false}),
                         [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

}  // namespace
