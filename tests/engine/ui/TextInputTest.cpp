/*
 * Drives a text field from code and from fed key input, and checks the text it keeps, what its
 * label shows and the order of its events. Text set by code, typed or authored is cleaned and cut
 * to the character limit before listeners or the label see it. Typed input and key presses are
 * taken up in a world step and need focus, whereas setText and submit act at once. Ending an edit
 * drops focus, and Return can then press a linked button.
 */
#include "engine/ui/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A text field with a label in its own world. The world is declared first because label and input
// are references to components created in it. The listeners capture this, so a Field must stay
// where it was built.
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
        // Logs the field's text as it stands during the call, so an entry also proves that the
        // text was already updated when the event fired.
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
        // A plain assignment raises no event, so the log below holds setText's alone. The old
        // value differs from what each row keeps, the empty one included, so there is always a
        // change to report.
        f.input.text = "old";
        f.input.setText(c.typed);
        EXPECT_EQ(f.input.text, c.kept);
        EXPECT_EQ(f.label.text, c.kept);
        EXPECT_EQ(f.log, (Log{"changed:" + c.kept}));
    }
}

// Typing and pasting reach the field as raw bytes; what it keeps is clean, and its limit counts
// characters as the player sees them.
TEST(TextInput, KeepsCleanTextWithinTheLimitWhateverArrives) {
    // The limit is 12 in these rows. "Ada" leaves room for nine replacement characters out of a
    // megabyte of stray bytes. Of the escape sequences just the control bytes go, and the
    // printable rest still counts, which leaves room for one letter of the name. An e with a
    // combining mark counts once, so "Zoe" with its accent and a space is 4 and three of them fill
    // the field.
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"stray continuation bytes count", "Ada" + std::string(1 << 20, '\x80'),
         "Ada" +
             [] {
                 std::string s;
                 for (int i = 0; i < 9; ++i)
                     s += "\xEF\xBF\xBD";
                 return s;
             }()},
        {"terminal escapes are dropped",
         "\x1B[2J\x1B]0;pwned\x07"
         "Ada",
         "[2J]0;pwnedA"},
        {"line breaks are dropped", "Ada\r\nLovelace", "AdaLovelace"},
        {"accents do not use up the limit", "Zoe\xCC\x88 Zoe\xCC\x88 Zoe\xCC\x88 Zoe\xCC\x88",
         "Zoe\xCC\x88 Zoe\xCC\x88 Zoe\xCC\x88 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f(12);
        f.input.setText(c.typed);
        EXPECT_EQ(f.input.text, c.kept);
        EXPECT_EQ(f.label.text, c.kept);
    }
}

TEST(TextInput, SubmitSetsTheTextThenEndsTheEdit) {
    Field f(4);
    f.input.focus();
    ASSERT_TRUE(f.input.isFocused());
    // "Grace" is cut to four characters before either event, so both handlers read "Grac".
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
    // The caret is drawn in the label alone; the field's own text never holds it.
    EXPECT_EQ(f.label.text, "Zo\xC3\xAB|");  // the caret, in the first half of its blink
    keys.feedKey("Backspace", true);
    f.w.step();
    keys.feedKey("Backspace", false);
    EXPECT_EQ(f.input.text, "Zo");  // the whole character went
    keys.feedText("e and more");
    f.w.step();
    // "Zo" plus "e and more" would be twelve characters; the first six stay.
    EXPECT_EQ(f.input.text, "Zoe an");  // cut to the limit
    keys.feedKey("Return", true);
    f.w.step();
    EXPECT_FALSE(f.input.isFocused());
    EXPECT_EQ(f.label.text, "Zoe an");
    EXPECT_EQ(f.log.back(), "end:Zoe an");
}

TEST(TextInput, BackspaceTakesOffWhatThePlayerSeesAsOneCharacter) {
    const std::string family =
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman, joiner, girl
    // Three code points in eleven bytes, joined into one visible character, so a backspace that
    // removed a single code point would leave a broken pair behind.
    Field f;
    f.input.focus();
    f.w.input.feedText("Ae\xCC\x81" + family);
    f.w.step();
    f.w.input.feedKey("Backspace", true);
    f.w.step();
    f.w.input.feedKey("Backspace", false);
    // The release gets a step of its own, so the next Backspace arrives as a new press.
    f.w.step();
    EXPECT_EQ(f.input.text, "Ae\xCC\x81");
    f.w.input.feedKey("Backspace", true);
    f.w.step();
    // The e and its combining accent, three bytes in all, go together.
    EXPECT_EQ(f.input.text, "A");
}

// Return ends the edit first, so the confirming button's handler reads the finished text.
TEST(TextInput, ReturnPressesTheSubmitButtonAfterTheEdit) {
    Field f(12);
    // The button writes to the same log as the field, so one list shows the order across both.
    engine::Button& ok = f.w.button(f.w.canvas("Form"), "Ok", {100, 40}, f.log);
    ok.onClick.addListener([&] { f.log.push_back("ok sees:" + f.input.text); });
    f.input.submitButton = engine::Handle<engine::Button>(&ok);

    f.input.submit("scripted");  // a whole edit from code is not a Return
    EXPECT_EQ(f.log, (Log{"changed:scripted", "end:scripted"}));
    f.log.clear();

    f.input.focus();
    f.w.input.feedText("!");
    // Text and Return arrive in the same step; the text has to be added before the edit ends, or
    // the button's handler would miss the "!".
    f.w.input.feedKey("Return", true);
    f.w.step();
    EXPECT_EQ(f.log, (Log{"changed:scripted!", "end:scripted!", "click:Ok", "ok sees:scripted!"}));
    EXPECT_FALSE(f.input.isFocused());

    // A hidden button is not pressed, as a player could not press it.
    f.log.clear();
    // Return is still down from the last press, so it is let go and stepped before it can be
    // pressed again.
    f.w.input.feedKey("Return", false);
    f.w.step();
    ok.gameObject().setActive(false);
    f.input.focus();
    f.w.input.feedKey("Return", true);
    f.w.step();
    // Nothing was typed this time, so the edit ends without a "changed" entry.
    EXPECT_EQ(f.log, (Log{"end:scripted!"}));
}

TEST(TextInput, ANonInteractableFieldCannotTakeFocus) {
    Field f;
    f.input.interactable = false;
    f.input.focus();
    EXPECT_FALSE(f.input.isFocused());
}

TEST(TextInput, ItsLabelShowsTheAuthoredTextFromCreation) {
    // Field is no use here, as its objects are active from the start; the box has to be inactive
    // before the input is added to it.
    ui_test::UiWorld w;
    engine::GameObject& box = w.world.createObject("Box", &w.canvas("Canvas"));
    box.setActive(false);  // components wait for activation to be created
    auto& label = w.world.createObject("Label", &box).addComponent<engine::Text>();
    label.text = "placeholder";
    auto& input = box.addComponent<engine::TextInput>();
    input.text = "Ada\x1B\xFF";  // authored text obeys the rule typed text does
    input.textComponent = engine::Handle<engine::Text>(&label);
    // Linking the label does not write to it; the text is cleaned and copied over when the box is
    // activated below.
    EXPECT_EQ(label.text, "placeholder");
    box.setActive(true);
    // The escape byte is dropped, while the byte that is not valid UTF-8 becomes a replacement
    // character, both in the field itself and in the label.
    EXPECT_EQ(input.text, "Ada\xEF\xBF\xBD");
    EXPECT_EQ(label.text, "Ada\xEF\xBF\xBD");
}

}  // namespace
