// Touch and key routing: topmost listener first, claiming, swallowing, transitions, text focus.

#include "engine/input/text_input.h"
#include "engine_test_support.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Runs one layer and gathers what its listeners hear in one shared log, so a test can compare the
// order of delivery across nodes as well as the phases each one gets.
class EngineInput : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runScene();
    }
    // A child of `parent` whose listener logs "<name>:<phase>" and claims when `claims`.
    Ref<Node> listening(Node* parent, const std::string& name, bool claims, int z = 0, bool swallow = false) {
        auto n = Node::make();
        auto l = std::make_shared<TouchListener>();
        // The name and the claim are captured by value because the listener outlives this call.
        // The log is reached through the fixture.
        l->onBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":b");
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ":m"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ":e"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":c"); };
        l->swallow = swallow;
        n->addTouchListener(l);
        parent->addChild(n, z);
        // The parent keeps the node alive, so callers may ignore the result unless they need to
        // remove the node or give it children.
        return n;
    }
    // Sends one whole touch at a single point. The listeners built above claim without looking at
    // the position, so the point makes no difference to them.
    void tap(Vec2 p = {5, 5}) {
        e().input().touchBegan(1, p);
        e().input().touchMoved(1, p);
        e().input().touchEnded(1, p);
    }
    Ref<Layer> layer;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EngineInput, TopmostFirstByZThenInsertionAndOnlyClaimantsHearTheRest) {
    listening(layer.get(), "low", true, -1);  // drawn below the layer itself
    auto a = listening(layer.get(), "a", false);
    listening(layer.get(), "b", true);        // same z, added later: above a
    listening(a.get(), "a.child", true, 5);   // inside a, so below b
    listening(layer.get(), "top", false, 3);
    tap();
    // z orders siblings only: a.child has z 5 inside a, yet b at z 0 is asked before it. The two
    // that refuse, top and a, are logged for the start and then hear nothing more. Claiming
    // without swallowing lets the touch go on down, so three listeners follow it to the end.
    EXPECT_EQ(log, (Log{"top:b", "b:b", "a.child:b", "a:b", "low:b", "b:m", "a.child:m", "low:m", "b:e", "a.child:e",
                        "low:e"}));
}

TEST_F(EngineInput, SwallowingClaimantHidesTheTouchFromListenersBelow) {
    listening(layer.get(), "below", true);
    listening(layer.get(), "refuses", false, 1, true);  // swallows only what it claims
    listening(layer.get(), "swallower", true, 2, true);
    tap();
    // The listener at z 2 is asked first, claims and swallows, so the ones at z 1 and z 0 do not
    // even hear the start.
    EXPECT_EQ(log, (Log{"swallower:b", "swallower:m", "swallower:e"}));
}

TEST_F(EngineInput, HiddenOrDetachedOrDisabledListenersAreSkippedAppropriately) {
    auto detached = listening(layer.get(), "gone", true);
    // The local reference keeps the node alive, so its silence comes from being detached and not
    // from being destroyed.
    detached->removeFromParent();
    auto hidden = listening(layer.get(), "hidden", true);
    hidden->setVisible(false);  // plain listeners do not look at visibility; widgets do
    tap();
    EXPECT_EQ(log, (Log{"hidden:b", "hidden:m", "hidden:e"}));
}

TEST_F(EngineInput, ClaimantRemovedMidTouchHearsNothingMoreAndIsFreed) {
    auto n = listening(layer.get(), "n", true);
    std::weak_ptr<Node> watch = n;
    e().input().touchBegan(1, {1, 1});
    n->removeFromParent();
    // The touch is still down here, so neither the input code nor the claim may hold the node
    // strongly. The end of the touch then has nobody to go to.
    n.reset();
    EXPECT_TRUE(watch.expired()) << "the listener holds its node weakly";
    e().input().touchEnded(1, {1, 1});
    EXPECT_EQ(log, (Log{"n:b"}));
}

TEST_F(EngineInput, NothingIsDeliveredDuringATransitionNorToTheOldScene) {
    listening(layer.get(), "old", true);
    int keys = 0;
    auto kl = std::make_shared<KeyListener>();
    // Counts only Back, on the old layer, so the total must stay 0 after the scene is replaced.
    kl->onReleased = [&](KeyCode k) { keys += k == KeyCode::Back; };
    layer->addKeyListener(kl);

    e().input().touchBegan(1, {1, 1});  // claimed by the old scene before it leaves
    auto next = Scene::make();
    auto nextLayer = Layer::make();
    next->addChild(nextLayer);
    listening(nextLayer.get(), "new", true);
    e().replaceScene(next, fade(1.0f));
    // The old scene claimed this touch, but it must not hear the end of it once it is leaving, so
    // no "old:e" appears.
    e().input().touchEnded(1, {1, 1});
    for (int i = 0; i < 39; ++i) {
        tap();
        e().input().keyReleased(KeyCode::Back);
        frames(1);
    }
    EXPECT_EQ(log, (Log{"old:b"}));
    EXPECT_EQ(keys, 0);
    // The 40th frame ends the 1 s fade. The tap after it is the first one the new scene hears, and
    // none of the 39 sent earlier is kept for it.
    frames(1);
    tap();
    EXPECT_EQ(log, (Log{"old:b", "new:b", "new:m", "new:e"}));
}

TEST_F(EngineInput, LayerRoutesToItsVirtualMethodsInWorldCoordinates) {
    struct Screen : Layer {
        std::vector<Vec2> began;
        std::vector<KeyCode> released;
        int ended = 0;
        bool touchBegan(const Touch& t) override {
            began.push_back(t.location);
            return true;
        }
        void touchEnded(const Touch& t) override {
            ended += t.startLocation == Vec2(30, 40) && t.location == Vec2(50, 60);
        }
        void keyReleased(KeyCode k) override { released.push_back(k); }
    };
    auto screen = runScene<Screen>();
    // Moves the layer so that world and local points differ. The touch must still be reported at
    // (30, 40) and not at (-70, -60).
    screen->setPosition(100, 100);
    screen->enableTouchListener();
    screen->enableKeyListener();
    e().input().touchBegan(3, {30, 40});
    e().input().touchMoved(3, {40, 50});
    e().input().touchEnded(3, {50, 60});
    // The press leaves no trace in the list, as Screen records releases only.
    e().input().keyPressed(KeyCode::Back);
    e().input().keyReleased(KeyCode::Back);
    EXPECT_EQ(screen->began, (std::vector<Vec2>{{30, 40}}));
    EXPECT_EQ(screen->ended, 1);
    EXPECT_EQ(screen->released, (std::vector<KeyCode>{KeyCode::Back}));
    // Pins the number behind the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST_F(EngineInput, TextGoesToTheFocusedTargetAndBackspaceEditsThere) {
    struct Box : TextInputTarget {
        std::string text, composing;
        void insertText(const std::string& s) override { text += s; }
        void setComposition(const std::string& s) override { composing = s; }
        void deleteBackward() override {
            // pop_back() on an empty string is undefined, so the check comes first.
            if (!text.empty()) text.pop_back();
        }
    };
    int backKeys = 0;
    auto kl = std::make_shared<KeyListener>();
    kl->onReleased = [&](KeyCode) { ++backKeys; };
    layer->addKeyListener(kl);

    Box box, other;
    // Nothing has focus yet, so this text is dropped rather than kept for the box that gets focus
    // later.
    e().input().textInput("lost");
    EXPECT_FALSE(e().input().textFieldFocused());
    e().setTextFocus(&box);
    EXPECT_TRUE(e().input().textFieldFocused());
    e().input().textEditing("ni");
    e().input().textInput("abc");
    e().input().keyPressed(KeyCode::Backspace);
    // While a target has focus, Backspace edits its text, turning "abc" into "ab", and the key
    // listener hears nothing. Once the focus is cleared, the same release reaches the listener.
    e().input().keyReleased(KeyCode::Backspace);
    EXPECT_EQ(box.text, "ab");
    EXPECT_EQ(box.composing, "ni");
    EXPECT_EQ(backKeys, 0);
    e().clearTextFocus(&other);
    EXPECT_EQ(e().textFocus(), &box) << "only the focused target clears itself";
    e().clearTextFocus(&box);
    e().input().keyReleased(KeyCode::Backspace);
    EXPECT_EQ(backKeys, 1);
}

}  // namespace
