// Input through SDL's real event queue: the mouse and fingers become touches (y flipped), keys
// map to the back key, the window's visibility drives background/foreground, and the edit box
// takes clicks, typed text, composition and Backspace.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/backends/sdl/png_writer.h"
#include "engine/input/events.h"
#include "engine/resources/package.h"
#include "engine/runtime/app.h"
#include "engine/runtime/engine.h"
#include "engine/ui/edit_box.h"
#include "tests/desktop/window_fixture.h"

namespace desktoptest {
namespace {

using namespace eng;

// One touch callback kept by value, so a test can check order, id and position after the events
// have run.
struct TouchEvent {
    char phase;  // 'b', 'm', 'e', 'c'
    int id;
    Vec2 p;
};

// Stands in for a game scene: it stores what the engine delivers, in arrival order, and the tests
// compare the lists.
class RecordingLayer : public Layer {
public:
    // The comma runs record(), which returns void, and then yields true as the method's result.
    bool touchBegan(const Touch& t) override { return record('b', t), true; }
    void touchMoved(const Touch& t) override { record('m', t); }
    void touchEnded(const Touch& t) override { record('e', t); }
    void touchCancelled(const Touch& t) override { record('c', t); }
    // Keys are noted on release, so a press and release pair from key() leaves one entry.
    void keyReleased(KeyCode k) override { keys.push_back(k); }
    void record(char phase, const Touch& t) { touches.push_back({phase, t.id, t.location}); }
    std::vector<TouchEvent> touches;
    std::vector<KeyCode> keys;
};

class DesktopInput : public WindowTest {
protected:
    // The base fixture comes first because the engine and runner_ are used from here on. layer_ is
    // only borrowed: the shared pointers made here end with SetUp, and the running scene keeps the
    // layer alive.
    void SetUp() override {
        WindowTest::SetUp();
        auto scene = Scene::make();
        auto layer = std::make_shared<RecordingLayer>();
        layer_ = layer.get();
        scene->addChild(layer);
        layer->enableTouchListener();
        layer->enableKeyListener();
        engine().runFirstScene(scene);
    }
    // Pushes a press and then a release. With repeat set it pushes only a press flagged as a
    // repeat, as happens while a key stays down.
    void key(SDL_Keycode sym, bool repeat = false) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(runner_->window());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = repeat && type == SDL_KEYDOWN;
            e.key.keysym.sym = sym;
            if (!(repeat && type == SDL_KEYUP)) push(e);
        }
    }
    RecordingLayer* layer_ = nullptr;
};

TEST_F(DesktopInput, MouseDragBecomesOneTouchWithYFlippedEndingOutsideTheWindow) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 30, 20);
    pushMouse(SDL_MOUSEMOTION, 60, 50);
    // The position is not clamped to the window: x stays -10 and y becomes kHeight - 250, which is
    // below zero.
    pushMouse(SDL_MOUSEBUTTONUP, -10, 250);  // released outside the window
    ASSERT_EQ(layer_->touches.size(), 3u);
    EXPECT_EQ(layer_->touches[0].phase, 'b');
    EXPECT_EQ(layer_->touches[0].p, Vec2(30, kHeight - 20));
    EXPECT_EQ(layer_->touches[1].phase, 'm');
    EXPECT_EQ(layer_->touches[1].p, Vec2(60, kHeight - 50));
    EXPECT_EQ(layer_->touches[2].phase, 'e');
    EXPECT_EQ(layer_->touches[2].p, Vec2(-10, kHeight - 250));
    EXPECT_EQ(layer_->touches[0].id, layer_->touches[2].id);
    // Motion without a button held is no touch.
    pushMouse(SDL_MOUSEMOTION, 70, 70);
    // The button went up at the third event, so this motion must leave the count at 3.
    EXPECT_EQ(layer_->touches.size(), 3u);
}

TEST_F(DesktopInput, FingersBecomeTouchesAndTheirMouseEchoIsIgnored) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, measured from the top left. In a 320
    // by 192 window, 0.5 is x 160 and 0.25 is 48 down from the top, so y is 192 - 48 = 144.
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.25f;
    push(down);
    SDL_Event echo{};  // what SDL synthesises for the same finger
    echo.type = SDL_MOUSEBUTTONDOWN;
    // This id marks a mouse event that SDL made from a touch. If it were not filtered out, one
    // finger would begin two touches and the count below would be 3.
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    push(echo);
    // Copying the press keeps the finger id, which is what ties the release to the same touch.
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    push(up);
    ASSERT_EQ(layer_->touches.size(), 2u);
    EXPECT_EQ(layer_->touches[0].phase, 'b');
    EXPECT_EQ(layer_->touches[0].p, Vec2(160, 144));
    EXPECT_EQ(layer_->touches[1].phase, 'e');
    EXPECT_EQ(layer_->touches[1].id, layer_->touches[0].id);
}

TEST_F(DesktopInput, KeysMapToTheBackKey) {
    struct Case {
        SDL_Keycode sym;
        KeyCode expected;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Back}, {SDLK_AC_BACK, KeyCode::Back}, {SDLK_BACKSPACE, KeyCode::Back},
                          {SDLK_RETURN, KeyCode::Enter}, {SDLK_a, KeyCode::Other}};
    for (const Case& c : cases) {
        // The layer's list grows across cases, so it is emptied to let each key be judged alone.
        layer_->keys.clear();
        key(c.sym);
        ASSERT_EQ(layer_->keys.size(), 1u) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(layer_->keys[0], c.expected) << SDL_GetKeyName(c.sym);
    }
    // A held Escape acts once: its repeats are dropped.
    layer_->keys.clear();
    // Neither a first press nor a release is sent, so anything recorded here could come only from
    // the repeat.
    key(SDLK_ESCAPE, true);
    EXPECT_TRUE(layer_->keys.empty());
}

class RecordingApp : public App {
public:
    bool launch() override { return true; }
    // The app itself stops the loop, and foreground() starts it again, so the loopRunning() checks
    // below depend on these calls as well as on the counters.
    void background() override { ++backgrounds; engine().stopLoop(); }
    void foreground() override { ++foregrounds; engine().startLoop(); }
    int backgrounds = 0, foregrounds = 0;
};

// Minimizing and hiding arrive as two events but mean one trip to the background; restoring and
// showing likewise mean one return.
TEST_F(DesktopInput, HidingTheWindowSendsTheAppToTheBackgroundOnce) {
    RecordingApp app;
    runner_->setApp(&app);
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(runner_->window());
        push(e);
    };
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_FALSE(engine().loopRunning());
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // the game is asleep: no touch
    EXPECT_TRUE(layer_->touches.empty());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(engine().loopRunning());
    // The app lives on this test's stack, so the runner must let go of it before the function
    // returns.
    runner_->setApp(nullptr);
}

TEST_F(DesktopInput, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued directly so that the test makes the pumpEvents() call itself and can read its result,
    // which is false once a quit has been seen.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(runner_->pumpEvents());
}

// --- the edit box ------------------------------------------------------------------------------

class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("end"); }
    // Logs the whole text after the change, not just the part that was added.
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

class DesktopEditBox : public DesktopInput {
protected:
    void SetUp() override {
        DesktopInput::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        package_ = std::filesystem::temp_directory_path() / ("pellorin-editbox-" + std::to_string(getpid()));
        std::filesystem::create_directories(package_);
        // A white 30 × 30 frame picture with a transparent centre.
        std::vector<uint8_t> frame(30 * 30 * 4, 255);
        // Only the alpha byte, at offset 3 of each pixel, is cleared for rows and columns 10 to
        // 19. Pixel (10, 10), for example, has its alpha at (10 * 30 + 10) * 4 + 3 = 1243.
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x) frame[size_t(y * 30 + x) * 4 + 3] = 0;
        // The picture must be on disk and the package root set before the box is made, since the
        // box names its frame relative to that root. A failure here also keeps the test body from
        // running with a null box_.
        ASSERT_TRUE(sdl::writePng((package_ / "frame.png").string(), 30, 30, frame));
        engine().package().setRoot(package_.string());

        auto box = EditBox::make(Size(200, 60), "frame.png");
        // Centred here, the 200 by 60 box covers x 60 to 260 and y 66 to 126.
        box->setPosition(160, 96);
        box->setFont("Arial", 20);
        box->setFontColor({255, 0, 0});
        box->setPlaceholder("请输入");
        box->setMaxLength(5);
        // The box is given the address of a fixture member, which outlives TearDown, so callbacks
        // during teardown still have a target.
        box->setDelegate(&recorder_);
        box_ = box.get();
        // The box sits under the recording layer, so tests can tell whether a key went to the box
        // or reached the scene.
        layer_->addChild(box);
    }
    void TearDown() override {
        // The window fixture is taken down before the package directory it was using is deleted.
        DesktopInput::TearDown();
        std::filesystem::remove_all(package_);
    }
    // Takes window coordinates with y down. A y of 96 is its own mirror in a window 192 high, so
    // (160, 96) hits the centre of the box either way.
    void click(int x, int y) {
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // Sends committed text. The event starts zeroed and the copy stops one byte short of the
    // buffer, so the text stays terminated; a longer string would be cut, perhaps inside a
    // character.
    void type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        push(e);
    }
    // Sends text an input method is still composing, which is not yet part of the box's text.
    void compose(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        push(e);
    }
    std::filesystem::path package_;
    EditBox* box_ = nullptr;
    Recorder recorder_;
};

TEST_F(DesktopEditBox, ClickFocusesAndTypingStopsAtTheLimitInCharacters) {
    type("lost");  // nothing has focus yet
    EXPECT_EQ(box_->getText(), "");
    click(160, 96);
    EXPECT_TRUE(box_->editing());
    EXPECT_TRUE(runner_->textInputActive());
    EXPECT_TRUE(SDL_IsTextInputActive());
    type("汉字");
    type("abc😀x");  // 5 characters reached after "c"
    EXPECT_EQ(box_->getText(), "汉字abc");
    type("d");
    EXPECT_EQ(box_->getText(), "汉字abc");
    // The rejected "d" leaves no entry: a full box reports no change.
    const std::vector<std::string> expected = {"begin", "changed:汉字", "changed:汉字abc"};
    EXPECT_EQ(recorder_.log, expected);
}

TEST_F(DesktopEditBox, BackspaceDeletesACharacterInsteadOfGoingBack) {
    click(160, 96);
    type("汉字");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(box_->getText(), "汉");
    EXPECT_TRUE(layer_->keys.empty());  // the scene heard no back key
}

TEST_F(DesktopEditBox, CompositionShowsUntilCommitted) {
    click(160, 96);
    type("a");
    compose("ni");
    EXPECT_EQ(box_->displayedText(), "ani");
    EXPECT_EQ(box_->getText(), "a");
    // The commit alone replaces the pending "ni"; no empty composition event is sent first.
    type("你");
    EXPECT_EQ(box_->displayedText(), "a你");
    EXPECT_EQ(box_->composition(), "");
}

TEST_F(DesktopEditBox, ReturnAndOutsideClicksEndEditing) {
    click(160, 96);
    key(SDLK_RETURN);
    EXPECT_FALSE(box_->editing());
    EXPECT_FALSE(runner_->textInputActive());
    click(160, 96);
    // This is (10, 182) with y up, left of and above the box.
    click(10, 10);  // outside the box
    EXPECT_FALSE(box_->editing());
    // The Return key reports "return" before "end", while a click elsewhere reports only "end".
    const std::vector<std::string> expected = {"begin", "return", "end", "begin", "end"};
    EXPECT_EQ(recorder_.log, expected);
}

TEST_F(DesktopEditBox, DisabledBoxTakesNoFocusAndNoText) {
    click(160, 96);
    type("a");
    // Disabling a focused box must end its editing at once and also release the input system's
    // text focus.
    box_->setEnabled(false);
    EXPECT_FALSE(box_->editing());
    EXPECT_FALSE(engine().input().textFieldFocused());
    click(160, 96);
    EXPECT_FALSE(box_->editing());
    // Called directly, with no event or focus involved, so it is the box itself that refuses the
    // text.
    box_->insertText("b");
    EXPECT_EQ(box_->getText(), "a");
}

TEST_F(DesktopEditBox, DrawsItsFrameAndPlaceholderThenTheText) {
    capture();
    EXPECT_EQ(colourName(at(62, 96)), "white");   // left edge of the 200-point frame
    EXPECT_EQ(colourName(at(258, 96)), "white");  // right edge
    EXPECT_EQ(colourName(at(160, 96)), "black");  // transparent middle
    // Gray placeholder ink at the top left, no red text yet.
    int gray = 0, red = 0;
    for (float x = 70; x < 150; ++x)
        for (float y = 96; y < 118; ++y) {
            const Rgb c = at(x, y);
            gray += c.r > 60 && std::abs(c.r - c.g) < 20;
            red += colourName(c) == "red";
        }
    EXPECT_GT(gray, 20);
    EXPECT_EQ(red, 0);
    box_->setText("汉字");
    capture();
    // Counted afresh after the second capture; the frame is white, so red can come only from the
    // text's font colour.
    red = 0;
    for (float x = 70; x < 150; ++x)
        for (float y = 96; y < 118; ++y) red += colourName(at(x, y)) == "red";
    EXPECT_GT(red, 20);
}

TEST(DesktopEditBoxText, LengthCountsCharactersAndMalformedBytesAreDropped) {
    struct Case {
        int max;
        std::string input, expected;
    };
    // A maximum of 0 means no limit. In the malformed case, the literals are split because a hex
    // escape would otherwise swallow the following "b" or "c". The bytes e6 b1 begin a three-byte
    // character that "c" interrupts, so both are dropped and "c" is kept.
    const Case cases[] = {
        {3, "abcd", "abc"},
        {3, "汉字测试", "汉字测"},
        {2, "😀😀😀", "😀😀"},        // four-byte characters count once
        {0, "无限制的文本", "无限制的文本"},
        {5, "a\xff" "b\xe6\xb1" "c", "abc"},  // a stray byte and a cut character
        {5, "a\nb\tc", "abc"},                 // control characters are not text
    };
    for (const Case& c : cases) {
        EditBox box;
        box.setMaxLength(c.max);
        box.insertText(c.input);
        EXPECT_EQ(box.getText(), c.expected) << c.input;
        box.setText(c.input);
        // setText() must obey the same limit. For the unlimited case 100 is just a roomy bound, as
        // that input has 7 characters.
        EXPECT_LE(utf8Length(box.getText()), c.max > 0 ? size_t(c.max) : 100u);
    }
}

}  // namespace
}  // namespace desktoptest
