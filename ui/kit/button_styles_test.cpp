/*
 * Renders styled buttons through `ViewTester` and checks the result, mostly as fragments of the
 * page's HTML. `html` builds a page from a function that makes one view, at a chosen system
 * version, and `contains` looks for a fragment in it; press feedback is also read from the
 * button's node. The fragments hold exact number formats, quotes and class order, so a change in
 * how pages are written breaks them as surely as a change of colour or size.
 */
#include "ui/kit/button_styles.h"

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

class ButtonStylesTest : public ::testing::Test {
protected:
  // The page a screen of one view draws, at a system version.
  static std::string html(std::function<View()> make, int systemVersion = 26) {
    // The tester gets its own environment, so the version a test asks for decides between glass
    // and the older look, whatever system runs the test.
    Environment environment;
    environment.systemVersion = systemVersion;
    ViewTester tester([make = std::move(make)](ViewContext&) { return make(); }, environment);
    return tester.page().app;
  }
  static bool contains(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }

  TemporaryContainer container;
};

TEST_F(ButtonStylesTest, EachStyleAnswersAPressAsItsTableSays) {
  const auto spring = Animation::spring(0.18, 1.0);
  struct Case {
    const char* name;
    View button;
    PressFeedback pressed;
  };
  // The three values are opacity, scale and animation while pressed: the text button fades to 0.6
  // at full size with no animation, the glass one shrinks to 0.98 and keeps its opacity.
  const Case cases[] = {
      {"primary", buttonStyle(Button("Save", [] {}), PrimaryButtonStyle{.minHeight = 48}), {0.82, 0.97, spring}},
      {"glass accent", buttonStyle(Button("Scan", [] {}), GlassAccentButtonStyle{.minHeight = 54}), {1, 0.98, spring}},
      {"secondary",
       buttonStyle(Button("Later", [] {}), SecondaryButtonStyle{.minHeight = 48, .fill = Theme::surfaceColor()}),
       {0.82, 0.97, spring}},
      {"text",
       buttonStyle(Button("Dismiss", [] {}), TextButtonStyle{.color = Theme::mutedColor()}),
       {0.6, 1, std::nullopt}},
      {"press", buttonStyle(Button(Text("Card"), [] {}), PressStyle{}), {0.82, 0.97, spring}},
  };
  Views buttons;
  // `cases` is const and a label is set on the view itself, so a copy is labelled. The label then
  // finds the button in the stack by the case's name.
  for (const Case& testCase : cases) buttons.push_back(View(testCase.button).accessibilityLabel(testCase.name));
  ViewTester tester([&](ViewContext&) { return VStack(buttons); });
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const Node& button = *tester.find(ViewTester::label(testCase.name)).node;
    EXPECT_EQ(button.payloadAs<ButtonPayload>()->style, "custom");
    EXPECT_EQ(button.style.rare().pressFeedback, testCase.pressed);
  }
  const std::string page = tester.page().app;
  // The closing quote right after the scale shows that nothing follows it: without an animation no
  // `--press-d` is written.
  EXPECT_TRUE(contains(page, "--press-o:0.6;--press-s:1;\"")) << page;
  EXPECT_TRUE(contains(page, "--press-o:1;--press-s:0.98;--press-d:")) << page;
}

TEST_F(ButtonStylesTest, APrimaryButtonHugsItsLabelOrSpansTheWidth) {
  const std::string hugging =
      html([] { return buttonStyle(Button("Save", [] {}), PrimaryButtonStyle{.minHeight = 48}); });
  // Without `fullWidth` the label has 20 on either side and nothing above or below; `minHeight`
  // gives the button its height.
  EXPECT_TRUE(contains(hugging, "padding:0px 20px 0px 20px;")) << hugging;
  EXPECT_TRUE(contains(hugging, "min-height:48px;")) << hugging;
  EXPECT_TRUE(contains(hugging, R"(<div class="b layers" style="padding:0px 20px 0px 20px;">)")) << hugging;
  const std::string spanning =
      html([] { return buttonStyle(Button("Save", [] {}), PrimaryButtonStyle{.minHeight = 52, .fullWidth = true}); });
  // With `fullWidth` the side padding goes altogether, so the word may not occur anywhere in the
  // page.
  EXPECT_FALSE(contains(spanning, "padding:")) << spanning;
  EXPECT_TRUE(contains(spanning, "class=\"t layers fw\"")) << spanning;
  EXPECT_TRUE(contains(spanning, "min-height:52px;")) << spanning;
}

TEST_F(ButtonStylesTest, ADisabledPrimaryButtonShowsTheDimmedAccentOverThePageColour) {
  const auto primary = [](bool disabled) {
    return [disabled] {
      return buttonStyle(Button("Save", [] {}), PrimaryButtonStyle{.minHeight = 44}).disabled(disabled);
    };
  };
  const std::string enabled = html(primary(false));
  const std::string disabled = html(primary(true));
  // The page colour, then the accent (coral), then the label in the accent's foreground.
  EXPECT_TRUE(contains(enabled, "background:rgb(251,249,247);")) << enabled;
  EXPECT_TRUE(contains(enabled, "background:rgb(255,107,74);")) << enabled;
  EXPECT_TRUE(contains(enabled, "color:rgb(10,10,15);")) << enabled;
  EXPECT_TRUE(contains(disabled, "background:rgb(251,249,247);")) << disabled;
  EXPECT_TRUE(contains(disabled, "background:rgba(255,107,74,0.72);")) << disabled;
  EXPECT_TRUE(contains(disabled, "color:rgba(10,10,15,0.75);")) << disabled;
  // Earlier in the HTML means painted underneath, so the page colour has to come first. Were it
  // absent, `find` would give `npos`, the largest value, and the comparison would fail.
  EXPECT_LT(disabled.find("rgb(251,249,247)"), disabled.find("rgba(255,107,74,0.72)"));
}

TEST_F(ButtonStylesTest, TheGlassAccentButtonIsGlassFromVersion26AndTwoCapsulesBefore) {
  const auto scan = [](bool disabled) {
    return [disabled] {
      return buttonStyle(Button("Scan", [] {}), GlassAccentButtonStyle{.minHeight = 54}).disabled(disabled);
    };
  };
  // Version 26 is the first with glass and 25 the last without, so these two pages pin the switch
  // at its edge.
  const std::string glass = html(scan(false), 26);
  EXPECT_TRUE(contains(glass, " glass\"")) << glass;
  EXPECT_TRUE(contains(glass, "--glass-tint:rgba(255,107,74,0.9);")) << glass;
  EXPECT_TRUE(contains(glass, "background:rgba(255,107,74,0.78);")) << glass;
  EXPECT_TRUE(contains(glass, "class=\"t layers fw glass\"")) << glass;
  const std::string older = html(scan(false), 25);
  EXPECT_FALSE(contains(older, "glass")) << older;
  // The 0.81 capsule lies under the 0.78 one, so it has to be written first.
  EXPECT_LT(older.find("background:rgba(255,107,74,0.81);"), older.find("background:rgba(255,107,74,0.78);")) << older;
  EXPECT_TRUE(contains(html(scan(true), 26), "opacity:0.45;"));
  EXPECT_TRUE(contains(html(scan(true), 25), "opacity:0.45;"));
  EXPECT_FALSE(contains(glass, "opacity:0.45;"));
}

TEST_F(ButtonStylesTest, SecondaryAndTextButtonsKeepTheirLookWhenDisabled) {
  const auto secondary = [](bool disabled) {
    return [disabled] {
      return buttonStyle(Button("Later", [] {}), SecondaryButtonStyle{.minHeight = 48, .fill = Theme::surfaceColor()})
          .disabled(disabled);
    };
  };
  const std::string enabled = html(secondary(false));
  EXPECT_TRUE(contains(enabled, "box-shadow:inset 0 0 0 1px rgba(10,10,15,0.08);")) << enabled;
  EXPECT_TRUE(contains(enabled, "background:rgb(255,255,255);")) << enabled;
  std::string disabled = html(secondary(true));
  // Only the button's disabled mark differs.
  disabled.erase(disabled.find(" disabled"), std::string_view(" disabled").size());
  // Cutting the mark out must leave two identical pages, so a colour that shifted with the state
  // would show here. Had the mark been absent, `erase` at `npos` would throw and fail the test.
  EXPECT_EQ(disabled, enabled);

  const std::string text =
      html([] { return buttonStyle(Button("Dismiss", [] {}), TextButtonStyle{.color = Theme::mutedColor()}); });
  // No height was asked for, so 44 is the style's own tap height.
  EXPECT_TRUE(contains(text, "min-height:44px;")) << text;
  EXPECT_TRUE(contains(text, "color:rgb(110,110,120);")) << text;
}

TEST_F(ButtonStylesTest, TheAdaptiveStyleIsGlassFromVersion26AndBorderedBefore) {
  struct Case {
    ButtonProminence prominence;
    int systemVersion;
    const char* look;
  };
  // The look strings include the closing quote, otherwise `btn-glass` would also match
  // `btn-glassProminent`. Versions 18 and 25 both fall on the bordered side.
  const Case cases[] = {
      {ButtonProminence::prominent, 26, "class=\"btn btn-glassProminent\""},
      {ButtonProminence::standard, 26, "class=\"btn btn-glass\""},
      {ButtonProminence::prominent, 18, "class=\"btn btn-borderedProminent\""},
      {ButtonProminence::standard, 25, "class=\"btn btn-bordered\""},
  };
  for (const Case& testCase : cases) {
    // Capturing by reference works because `html` renders the view and lets go of the function
    // before it returns.
    const std::string page =
        html([&] { return adaptiveButtonStyle(Button("Done", [] {}), testCase.prominence); }, testCase.systemVersion);
    EXPECT_TRUE(contains(page, testCase.look)) << testCase.systemVersion << " " << page;
  }
}

}  // namespace
}  // namespace quorvel
