/*
 * Tests how text is encoded for a web form, how the web host is chosen and joined to a path, and
 * how the comment form's button follows its edit box. The encoding and address tests call plain
 * functions; the override test also changes the process environment and clears it again. The form
 * tests share a fixture that runs the whole scene and finds its controls by walking the node tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/web_settings.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/widget.h"
#include "scenes/comment_sence.h"
#include "tests/shell/engine_fixture.h"

namespace {

// These are the rules for form bodies, not for URL paths: a space becomes "+", so a real "+" must
// become %2B, and "~" is encoded while "*" is kept.
TEST(FormEncode, KeepsOnlyUnreservedBytesAndEncodesTheRest) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"a&b=c", "a%26b%3Dc"},
        {"Az09*-._", "Az09*-._"},
        {"two words", "two+words"},
        {"+%~/?#", "%2B%25%7E%2F%3F%23"},
        {"\xE5\xAD\x97", "%E5%AD%97"},  // one Chinese character, byte by byte
    };
    for (const Case& c : cases) EXPECT_EQ(formEncode(c.text), c.encoded) << c.text;
    // The explicit length keeps the zero byte in the string; built from the bare literal, it would
    // end after "a".
    EXPECT_EQ(formEncode(std::string("a\0b\n", 4)), "a%00b%0A");
}

// webAddress appends a path to the host, so a query or fragment would swallow that path. A base
// path such as /base/ is fine.
TEST(WebHost, AcceptsOnlyPlainHttpAndHttpsAddresses) {
    const char* accepted[] = {"https://www.brenvik.com", "http://127.0.0.1:8080", "https://example.org/base/"};
    const char* refused[] = {"",
                             "ftp://example.org",
                             "HTTPS//example.org",
                             "https://",
                             "https:///path",
                             "https://:80",
                             "https://user:pw@example.org",
                             "https://example.org/?q=1",
                             "https://example.org/#top",
                             "https://exa mple.org",
                             "https://example.org\n",
                             "https://\xE4\xBE\x8B.org",
                             "javascript:alert(1)",
                             "file:///etc/passwd"};
    for (const char* url : accepted) EXPECT_TRUE(game::settings::isWebHost(url)) << url;
    for (const char* url : refused) EXPECT_FALSE(game::settings::isWebHost(url)) << url;
}

TEST(WebHost, TheEnvironmentOverridesTheBuiltInHostOnlyWithAWebAddress) {
    const std::string path = "/app/addComment.php";
    // Clears a value inherited from the shell, which would otherwise replace the default.
    unsetenv(game::settings::kWebHostVariable);
    EXPECT_EQ(game::settings::webAddress(path), std::string(game::settings::kDefaultWebHost) + path);
    setenv(game::settings::kWebHostVariable, "http://127.0.0.1:9000/site//", 1);
    // Both trailing slashes go, because the path brings its own.
    EXPECT_EQ(game::settings::webAddress(path), "http://127.0.0.1:9000/site" + path);
    setenv(game::settings::kWebHostVariable, "ftp://127.0.0.1", 1);
    EXPECT_EQ(game::settings::webAddress(path), std::string(game::settings::kDefaultWebHost) + path);
    unsetenv(game::settings::kWebHostVariable);
}

// The feedback scene running in a bare engine: every picture missing, the catalogue empty.
class CommentForm : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::engine().runFirstScene(CommentSence::createScene());
        // The controls are grandchildren of the scene. The raw pointers stay valid only while the
        // scene keeps those nodes.
        for (const auto& child : eng::engine().runningScene()->children()) {
            for (const auto& node : child->children()) {
                if (auto* box = dynamic_cast<eng::EditBox*>(node.get())) box_ = box;
                if (auto* button = dynamic_cast<eng::Button*>(node.get()); button && button->tag() == 1) commit_ = button;
            }
        }
        // A fatal failure in SetUp keeps the test body from running with null pointers.
        ASSERT_NE(box_, nullptr);
        ASSERT_NE(commit_, nullptr);
    }
    eng::EditBox* box_ = nullptr;
    eng::Button* commit_ = nullptr;
};

TEST_F(CommentForm, CommitIsEnabledExactlyWhileThereIsText) {
    EXPECT_FALSE(commit_->enabled());
    box_->insertText("\xE5\xAD\x97");
    EXPECT_TRUE(commit_->enabled());
    box_->insertText("a");
    box_->deleteBackward();
    EXPECT_TRUE(commit_->enabled());
    box_->deleteBackward();  // the whole three-byte character goes
    EXPECT_EQ(box_->getText(), "");
    EXPECT_FALSE(commit_->enabled());
    box_->deleteBackward();  // nothing left: still disabled
    EXPECT_FALSE(commit_->enabled());
}

TEST_F(CommentForm, EditBoxTakesFiveHundredCharactersAndRestoresItsFontSizeOnEditing) {
    std::string text;
    for (int i = 0; i < 501; ++i) text += "\xE5\xAD\x97";
    box_->insertText(text);
    // The limit counts characters, not bytes: 501 characters of three bytes go in, and 500 (1500
    // bytes) stay.
    EXPECT_EQ(eng::utf8Length(box_->getText()), 500u);
    box_->setFontSize(12);
    box_->beginEditing();
    EXPECT_EQ(box_->fontSize(), 30);
    EXPECT_EQ(box_->fontName(), "Marker Felt");
}

}  // namespace
