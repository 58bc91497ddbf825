#include "engine/ui/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

struct Field {
    ui_test::UiWorld w;
    Log log;
    engine::Text& label;
    engine::TextInput& input;

    explicit Field(int limit = 0)
        : label(w.element(w.canvas("Canvas"), "Label", {100, 10}).addComponent<engine::Text>()),
          input(label.gameObject().parent()->addComponent<engine::TextInput>()) {
        input.characterLimit = limit;
        input.textComponent = engine::Handle<engine::Text>(&label);
        input.onValueChanged.addListener([this] { log.push_back("changed:" + input.text); });
        input.onEndEdit.addListener([this] { log.push_back("end:" + input.text); });
    }
};

TEST(TextInput, SetTextCutsToTheLimitInWholeUtf8Characters) {
    const struct {
        const char* what;
        int limit;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"no limit", 0, "a long line of text", "a long line of text"},
        {"ascii over the limit", 5, "abcdefgh", "abcde"},
        {"exactly the limit", 3, "abc", "abc"},
        {"under the limit", 10, "abc", "abc"},
        {"two-byte characters", 3, "h\xc3\xa9llo", "h\xc3\xa9l"},
        {"three-byte characters", 2, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
         "\xe6\x97\xa5\xe6\x9c\xac"},
        {"four-byte characters", 1, "\xf0\x9f\x98\x80\xf0\x9f\x98\x81", "\xf0\x9f\x98\x80"},
        {"a multi-byte character last", 4, "abc\xc3\xa9z", "abc\xc3\xa9"},
        {"empty", 4, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f(c.limit);
        f.input.text = "old";
        f.input.setText(c.typed);
        EXPECT_EQ(f.input.text, c.kept);
        EXPECT_EQ(f.label.text, c.kept);
        EXPECT_EQ(f.log, (Log{"changed:" + c.kept}));
    }
}

TEST(TextInput, SubmitSetsTheTextThenEndsTheEdit) {
    Field f(4);
    f.input.focus();
    ASSERT_TRUE(f.input.isFocused());
    f.input.submit("Grace");
    EXPECT_EQ(f.input.text, "Grac");
    EXPECT_EQ(f.label.text, "Grac");
    EXPECT_EQ(f.log, (Log{"changed:Grac", "end:Grac"}));
    EXPECT_FALSE(f.input.isFocused());
}

TEST(TextInput, AFocusedFieldTakesTypingBackspaceAndReturn) {
    Field f(6);
    engine::Input& keys = f.w.input;
    keys.feedText("ignored");  // nothing is typed into a field without focus
    f.w.step();
    EXPECT_EQ(f.input.text, "");

    f.input.focus();
    keys.feedText("Zo");
    f.w.step();
    keys.feedText("\xC3\xAB");  // a two-byte character
    f.w.step();
    EXPECT_EQ(f.input.text, "Zo\xC3\xAB");
    EXPECT_EQ(f.label.text, "Zo\xC3\xAB|");  // the caret, in the first half of its blink
    keys.feedKey("Backspace", true);
    f.w.step();
    keys.feedKey("Backspace", false);
    EXPECT_EQ(f.input.text, "Zo");  // the whole character went
    keys.feedText("e and more");
    f.w.step();
    EXPECT_EQ(f.input.text, "Zoe an");  // cut to the limit
    keys.feedKey("Return", true);
    f.w.step();
    EXPECT_FALSE(f.input.isFocused());
    EXPECT_EQ(f.label.text, "Zoe an");
    EXPECT_EQ(f.log.back(), "end:Zoe an");
}

TEST(TextInput, ANonInteractableFieldCannotTakeFocus) {
    Field f;
    f.input.interactable = false;
    f.input.focus();
    EXPECT_FALSE(f.input.isFocused());
}

TEST(TextInput, ItsLabelShowsTheAuthoredTextFromCreation) {
    ui_test::UiWorld w;
    engine::GameObject& box = w.world.createObject("Box", &w.canvas("Canvas"));
    box.setActive(false);  // components wait for activation to be created
    auto& label = w.world.createObject("Label", &box).addComponent<engine::Text>();
    label.text = "placeholder";
    auto& input = box.addComponent<engine::TextInput>();
    input.text = "Ada";
    input.textComponent = engine::Handle<engine::Text>(&label);
    EXPECT_EQ(label.text, "placeholder");
    box.setActive(true);
    EXPECT_EQ(label.text, "Ada");
}

}  // namespace
