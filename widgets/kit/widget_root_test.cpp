/*
 * Draws small roots and checks what reaches the content, the backdrop and the link handler. Most
 * tests pass an Environment named seen into a component that copies its own environment there
 * while being drawn, so seen can be read only after the tester exists. The backdrop, the text
 * colour and the panel are checked on resolved nodes, and the neutral preference on the rendered
 * page, where theme colours have become plain rgb values.
 */
#include "widgets/kit/widget_root.h"

#include <optional>

#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

using namespace views;

class WidgetRootTest : public WidgetKitTest {
protected:
  // Draws a root around a view that keeps the environment it is drawn in.
  ViewTester rootAround(WAppearance appearance, WidgetRenderingMode mode, ColorScheme system, Environment& seen,
                        std::string url = "calendar") {
    // The url is captured by value because the parameter ends with this call, while the returned
    // tester may still hold the lambda. seen stays a reference and has to outlive the tester.
    return drawn(
        [&seen, appearance, url] {
          return WidgetRoot(Color::hex(0x3D9BFF), appearance, url, [&seen] {
            return Component([&seen](ViewContext& context) {
              seen = context.environment();
              return Text("Inside");
            });
          });
        },
        mode, system);
  }

  // Returns the fill of the first filled shape, which is the backdrop because the content here is
  // only text. The reference points into the tester's tree, so the tester must stay alive. With no
  // filled shape it throws, as front() on an empty vector would be undefined.
  static const Fill& backdropFill(ViewTester& tester) {
    const auto filled = resolvedNodes(tester, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->fill;
    });
    if (filled.empty()) throw ViewNotFound("no backdrop");
    return *filled.front()->node->payloadAs<ShapePayload>()->fill;
  }
};

TEST_F(WidgetRootTest, TheAppearanceForcesTheSchemeTheFlagAndTheBackdropOnlyInFullColour) {
  using enum WAppearance;
  using enum WidgetRenderingMode;
  enum class Backdrop { page, surface, clear };
  // Each row sets the appearance against the system scheme where that matters: light over a dark
  // system must give light in full colour, but dark in vibrant mode, where the system wins. Native
  // is the one full-colour row that leaves the flag off and takes the card surface.
  const struct Case {
    WAppearance appearance;
    WidgetRenderingMode mode;
    ColorScheme system;
    ColorScheme scheme;
    bool standardTheme;
    Backdrop backdrop;
  } cases[] = {
      {automatic, fullColor, ColorScheme::dark, ColorScheme::dark, true, Backdrop::page},
      {light, fullColor, ColorScheme::dark, ColorScheme::light, true, Backdrop::page},
      {dark, fullColor, ColorScheme::light, ColorScheme::dark, true, Backdrop::page},
      {native, fullColor, ColorScheme::light, ColorScheme::light, false, Backdrop::surface},
      {dark, accented, ColorScheme::light, ColorScheme::light, false, Backdrop::clear},
      {light, vibrant, ColorScheme::dark, ColorScheme::dark, false, Backdrop::clear},
      {automatic, accented, ColorScheme::dark, ColorScheme::dark, false, Backdrop::clear},
  };
  for (const Case& testCase : cases) {
    Environment seen;
    ViewTester tester = rootAround(testCase.appearance, testCase.mode, testCase.system, seen);
    // Names the failing row by its appearance and the number of its rendering mode.
    const std::string label =
        std::string(rawValue(testCase.appearance)) + " in mode " + std::to_string(static_cast<int>(testCase.mode));
    EXPECT_EQ(seen.colorScheme, testCase.scheme) << label;
    EXPECT_EQ(seen.standardThemeTrait, testCase.standardTheme) << label;
    const Fill expected = testCase.backdrop == Backdrop::page      ? Fill{Theme::backgroundColor()}
                          : testCase.backdrop == Backdrop::surface ? Fill{Theme::surfaceColor()}
                                                                   : Fill{Color::clear()};
    EXPECT_EQ(backdropFill(tester), expected) << label;
  }
}

TEST_F(WidgetRootTest, TheContentReadsTheAccentTheFamilyAndTheThemesTextColour) {
  Environment seen;
  ViewTester tester = drawn([&seen] {
    View root = WidgetRoot(Color::hex(0x3D9BFF), WAppearance::automatic, "today", [&seen] {
      return Component([&seen](ViewContext& context) {
        seen = context.environment();
        return Text("Inside");
      });
    });
    // Set outside the root, as a host would, so the root has to read it and pass it on under
    // WFamilyKey. Large differs from that key's default of small, so a root that passed nothing on
    // would fail here.
    return root.environment([](Environment& environment) { environment.widgetFamily = WidgetFamily::systemLarge; });
  });
  EXPECT_EQ(wAccent(seen), DynamicColor(Color::hex(0x3D9BFF)));
  EXPECT_EQ(wFamily(seen), WidgetFamily::systemLarge);
  const auto styled = resolvedNodes(tester, [](const Node& node) { return node.style.foreground != nullptr; });
  ASSERT_FALSE(styled.empty());
  EXPECT_EQ(*styled.front()->node->style.foreground, Fill(Theme::foregroundColor()));
}

TEST_F(WidgetRootTest, AViewOutsideAnyRootSeesTheDefaultAccentAndTheSmallFamily) {
  Environment seen;
  ViewTester tester([&seen](ViewContext& context) {
    seen = context.environment();
    return Text("Alone");
  });
  // 107 / 255 and 74 / 255 written out, the same colour as the hex form below, where 6B is 107 and
  // 4A is 74.
  EXPECT_EQ(wAccent(seen).light, Color::rgb(1.0, 0.4196078431372549, 0.2901960784313726));
  EXPECT_EQ(wAccent(seen).light, Color::hex(0xFF6B4A));
  EXPECT_EQ(wFamily(seen), WidgetFamily::systemSmall);
}

TEST_F(WidgetRootTest, TheDeepLinkOpensTheRouteAndARouteThatFormsNoURLLeavesNone) {
  // Lives outside the loop and collects from both routes, so the final comparison also shows that
  // the second one opened nothing.
  std::vector<std::string> opened;
  for (const char* route : {"calendar/2025-03-10", "two words"}) {
    Environment environment;
    environment.openURL = [&opened](const std::string& url) { opened.push_back(url); };
    ViewTester tester(
        [route](ViewContext&) {
          return WidgetRoot(Color::hex(0xFF6B4A), WAppearance::automatic, route, [] { return Text("Next class"); });
        },
        environment);
    const auto linked = resolvedNodes(tester, [](const Node& node) { return !node.style.rare().widgetURL.empty(); });
    // route is a char pointer, so it is turned into a string to compare the text and not the
    // address. The space in "two words" keeps the link from parsing, and the root then has no
    // widget URL.
    EXPECT_EQ(linked.size(), std::string(route) == "two words" ? 0u : 1u) << route;
    if (!linked.empty()) tester.tap(ViewTester::text("Next class"));
  }
  EXPECT_EQ(opened, std::vector<std::string>{"quorvel://calendar/2025-03-10"});
}

TEST_F(WidgetRootTest, UnderTheNeutralPreferenceOnlyTheNativeLookTakesTheNeutralColours) {
  // The preference lives in the shared Theme, so it is set before either root is drawn and applies
  // to both.
  Theme::shared().setPref(ThemePref::neutral);
  for (const WAppearance appearance : {WAppearance::automatic, WAppearance::native}) {
    Environment seen;
    ViewTester tester = rootAround(appearance, WidgetRenderingMode::fullColor, ColorScheme::dark, seen);
    const std::string& html = tester.page().app;
    if (appearance == WAppearance::native) {
      EXPECT_NE(html.find("rgb(44,44,46)"), std::string::npos) << "the neutral dark surface\n" << html;
    } else {
      EXPECT_NE(html.find("rgb(11,11,11)"), std::string::npos) << "the standard dark page\n" << html;
      // Looks for the absence as well, since finding the standard page colour alone would not rule
      // out the neutral one elsewhere on the page.
      EXPECT_EQ(html.find("rgb(28,28,30)"), std::string::npos) << "not the neutral dark page\n" << html;
    }
  }
}

TEST_F(WidgetRootTest, APanelHasItsFillBehindAndTheHairlineInsideItsEdge) {
  ViewTester tester = drawn([] {
    View panel = Text("Maths");
    // The lambda has no declared return type, so it returns a View by value: the reference to the
    // local panel is copied before the panel goes away.
    return panelBackground(panel, Shape::roundedRectangle(10), Theme::elevatedColor());
  });
  const auto drawnShapes = shapes(tester);
  // The background resolves before the view and the overlay after it, so index 0 is the fill and
  // index 1 the hairline.
  ASSERT_EQ(drawnShapes.size(), 2u);
  const auto& fill = *drawnShapes[0]->node->payloadAs<ShapePayload>();
  const auto& hairline = *drawnShapes[1]->node->payloadAs<ShapePayload>();
  EXPECT_EQ(fill.shape, Shape::roundedRectangle(10));
  EXPECT_EQ(fill.fill, Fill(Theme::elevatedColor()));
  EXPECT_EQ(hairline.shape, Shape::roundedRectangle(10));
  EXPECT_EQ(hairline.strokeFill, Fill(Theme::borderColor()));
  EXPECT_TRUE(hairline.strokeInside);
  EXPECT_EQ(hairline.stroke.width, 1);
  // panelBackground sets only the width, so the cap and the miter limit are StrokeStyle's
  // defaults.
  EXPECT_EQ(hairline.stroke.cap, LineCap::butt);
  EXPECT_EQ(hairline.stroke.miterLimit, 10);
}

}  // namespace
}  // namespace quorvel
