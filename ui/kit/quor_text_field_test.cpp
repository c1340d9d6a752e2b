/*
 * Drives one e-mail field through a ViewTester and reads the resolved node for its border, payload
 * and style. The view closure reads the fixture's members, so a test changes a member, lets the
 * tester render and looks the field up again. The fixture builds on KitTest, which resets the
 * shared theme around each test.
 */
#include "ui/kit/quor_text_field.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

using Keyboard = TextFieldOptions::Keyboard;

class QuorTextFieldTest : public KitTest {
protected:
  Observed<std::string> email{std::string()};
  Observed<bool> invalid{false};
  // A plain member, unlike the two Observed ones above: setting it does not by itself call for a
  // new render.
  Keyboard keyboard = Keyboard::email;
  std::string prompt = "you@university.edu";
  int submits = 0;
  // Declared last because its closure reads the members above. Members are built in declaration
  // order, so a render during construction finds them ready.
  ViewTester tester{[this](ViewContext&) {
    return QuorTextField(
        "Email", Binding<std::string>([this] { return email.get(); }, [this](std::string text) { email.set(text); }),
        {.prompt = prompt,
         .keyboard = keyboard,
         .contentType = "email",
         .capitalization = TextFieldOptions::Capitalization::never,
         .invalid = invalid.get(),
         .onSubmit = [this] { ++submits; }});
  }};

  const ResolvedNode& field() { return tester.find(ViewTester::label("Email")); }
  // Dereferences the stroke's fill unchecked, so the field must have a stroke with a fill.
  Fill border() { return *firstStroke(field()).strokeFill; }
};

TEST_F(QuorTextFieldTest, TheBorderShowsInvalidBeforeFocusBeforePlain) {
  struct Case {
    bool invalid;
    bool focused;
    DynamicColor border;
  };
  // The last two rows expect the same colour with and without focus, which pins down that invalid
  // wins.
  const Case cases[] = {
      {false, false, Theme::borderColor()},
      {false, true, Theme::shared().accentColor()},
      {true, false, Theme::destructiveColor()},
      {true, true, Theme::destructiveColor()},
  };
  // The rows share one tester, so each starts from the state the row before it left; both flags
  // are therefore set in every round.
  for (const Case& testCase : cases) {
    invalid.set(testCase.invalid);
    tester.setFocus(ViewTester::label("Email"), testCase.focused);
    EXPECT_EQ(border(), Fill(testCase.border)) << "invalid " << testCase.invalid << ", focused " << testCase.focused;
    EXPECT_EQ(firstStroke(field()).stroke.width, 1);
  }
  // Losing focus puts the plain border back.
  invalid.set(false);
  tester.setFocus(ViewTester::label("Email"), true);
  tester.setFocus(ViewTester::label("Email"), false);
  EXPECT_EQ(border(), Fill(Theme::borderColor()));
}

TEST_F(QuorTextFieldTest, TheBorderFollowsTheColourTheme) {
  // This changes the theme shared by the whole process; KitTest's destructor puts the standard one
  // back.
  Theme::shared().setColorTheme(ColorTheme::highContrast);
  tester.settle();
  EXPECT_EQ(border(), Fill(ThemePalette::highContrast().border.dynamicColor()));
}

TEST_F(QuorTextFieldTest, TheTitleStandsInForAnEmptyPromptInTheMutedColour) {
  const auto* payload = field().node->payloadAs<TextFieldPayload>();
  EXPECT_EQ(payload->placeholder, "you@university.edu");
  EXPECT_EQ(payload->options.placeholderColor, Theme::mutedColor());

  // No prompt is given here, so the placeholder has to come from the title.
  ViewTester untitled([](ViewContext&) {
    return QuorTextField(
        "First name", Binding<std::string>::constant(""),
        {.contentType = "given-name", .capitalization = TextFieldOptions::Capitalization::words, .onSubmit = [] {}});
  });
  EXPECT_EQ(untitled.find(ViewTester::label("First name")).node->payloadAs<TextFieldPayload>()->placeholder,
            "First name");
}

TEST_F(QuorTextFieldTest, AutocorrectionIsOffOnlyForTheEmailKeyboard) {
  for (Keyboard each : {Keyboard::email, Keyboard::standard, Keyboard::ascii, Keyboard::numberPad}) {
    keyboard = each;
    // Flipping the observed flag is what makes the view run again and pick up the new keyboard.
    // Its value does not matter to this test.
    invalid.set(!invalid.get());
    tester.settle();
    const TextFieldOptions& options = field().node->payloadAs<TextFieldPayload>()->options;
    EXPECT_EQ(options.keyboard, each);
    EXPECT_EQ(options.autocorrection, each != Keyboard::email) << static_cast<int>(each);
  }
}

TEST_F(QuorTextFieldTest, TypingChangesOnlyTheTextAndReturnSubmits) {
  tester.type(ViewTester::label("Email"), "ana@uni.pt");
  EXPECT_EQ(email.get(), "ana@uni.pt");
  // Typing alone must not run onSubmit; the count moves only with the submit below.
  EXPECT_EQ(submits, 0);
  tester.submit(ViewTester::label("Email"));
  EXPECT_EQ(submits, 1);
}

TEST_F(QuorTextFieldTest, TheBoxIsAtLeast48HighAndRounded) {
  const Style& style = field().node->style;
  EXPECT_EQ(style.placement().minHeight, 48);
  // Only the minimum is set, so the box can grow taller than 48.
  EXPECT_FALSE(style.placement().height.has_value());
  EXPECT_EQ(style.padding.leading, 16);
  EXPECT_EQ(style.padding.trailing, 16);
  EXPECT_EQ(style.outline().backgroundShape, Shape::roundedRectangle(14));
  ASSERT_TRUE(style.background);
  EXPECT_EQ(*style.background, Fill(Theme::surfaceColor()));
  // The rounded fill belongs to the field's own style and is not a node, so the one shape found is
  // the border.
  const auto borders = resolvedNodes(field(), [](const Node& node) { return node.kind == NodeKind::shape; });
  ASSERT_EQ(borders.size(), 1u);
  EXPECT_FALSE(borders.front()->node->style.hitTesting) << "the border must not take the taps meant for the field";
}

}  // namespace
}  // namespace quorvel
