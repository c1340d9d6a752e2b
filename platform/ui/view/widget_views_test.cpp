// What widgets draw with: links and widget URLs through `openURL`, intent
// buttons, accentable layers and rendering modes.
#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"

namespace quorvel {
namespace {

using namespace views;

// A tap on the plain text reaches the URL of the stack around it, while the link inside that stack
// takes its own tap. The exact two-entry list also proves that tapping the row does not open the
// widget's URL as well.
TEST(WidgetViewsTest, AWidgetURLAndAppLinksOpenThroughOpenURLButWebLinksStayLinks) {
  std::vector<std::string> opened;
  Environment environment;
  // Records the URL instead of opening it. The list is captured by reference, so it is declared
  // before the tester and outlives it.
  environment.openURL = [&](const std::string& url) { opened.push_back(url); };
  ViewTester tester(
      [](ViewContext&) {
        return VStack({
                          Text("Next class"),
                          Link(Text("Agenda row"), "quorvel://calendar?day=2026-03-02"),
                          Link(Text("Partner"), "https://example.org/menu"),
                      })
            .widgetURL("quorvel://today");
      },
      environment);
  tester.tap(ViewTester::text("Next class"));
  tester.tap(ViewTester::text("Agenda row"));
  EXPECT_EQ(opened, (std::vector<std::string>{"quorvel://today", "quorvel://calendar?day=2026-03-02"}));
  const std::string& html = tester.page().app;
  // The app link is still an anchor, but its tap marker brings the tap to the host and so to
  // `openURL`; the web link below is left to the browser, in a new tab.
  EXPECT_NE(html.find(R"(<a class="lnk" href="quorvel://calendar?day=2026-03-02" data-tap="" data-id=)"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find(R"(href="https://example.org/menu" target="_blank" rel="noopener">)"), std::string::npos) << html;
}

// The manual clock keeps the intent suspended in its one-second sleep, so the second tap is
// certain to arrive while the first run is still going.
TEST(WidgetViewsTest, AnIntentButtonPerformsItsIntentOnceAtATime) {
  ScopedManualClock scoped;
  ManualClock& clock = *scoped;
  int started = 0;
  int finished = 0;
  ViewTester tester([&](ViewContext&) {
    return IntentButton(Image("checkmark").accessibilityLabel("Accept"), [&]() -> Awaitable<void> {
      ++started;
      co_await Clock::shared().sleep(1.0);
      ++finished;
    });
  });
  tester.tap(ViewTester::label("Accept"));
  tester.tap(ViewTester::label("Accept"));
  EXPECT_EQ(started, 1);
  clock.advance(1.0);
  // Advancing the clock makes the sleep due; settling lets the resumed coroutine reach its end
  // before the count is read.
  tester.settle();
  EXPECT_EQ(finished, 1);
  // The guard lasts for one run only: with the first one finished, the same button starts a
  // second.
  tester.tap(ViewTester::label("Accept"));
  EXPECT_EQ(started, 2);
  // Lets the second run finish too, so that no coroutine is left sleeping when the test ends.
  clock.advance(1.0);
  tester.settle();
  EXPECT_NE(tester.page().app.find("btn btn-intent"), std::string::npos);
}

// Two separate marks are checked: the rendering mode, set through the environment for the inner
// stack alone, and the accent choice, which a layer states for itself. An explicit false is
// printed as a class of its own rather than treated as if nothing had been said.
TEST(WidgetViewsTest, TheRenderingModeMarksTheWidgetAndAccentableLayersMarkThemselves) {
  Environment environment;
  ViewTester tester(
      [](ViewContext&) {
        return VStack({
            Text("Free").widgetAccentable(),
            VStack({Circle().fill(Color::hex(0x30D158)).widgetAccentable(false)}).environment([](Environment& inner) {
              inner.widgetRenderingMode = WidgetRenderingMode::accented;
            }),
        });
      },
      environment);
  const std::string& html = tester.page().app;
  EXPECT_NE(html.find(R"(<span class="t w-acc">Free</span>)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(data-rendering="accented")"), std::string::npos) << html;
  EXPECT_NE(html.find("shp w-plain"), std::string::npos) << html;
  // The outer stack sets no mode, and nothing in the page may announce full colour.
  EXPECT_EQ(html.find("data-rendering=\"fullColor\""), std::string::npos);
}

// Here the modifiers sit on components, not on the texts their bodies return, so both must survive
// the step from a component to the views it makes.
TEST(WidgetViewsTest, AComponentsWidgetURLAndAccentGroupReachThePage) {
  std::vector<std::string> opened;
  Environment environment;
  environment.openURL = [&](const std::string& url) { opened.push_back(url); };
  ViewTester tester(
      [](ViewContext&) {
        return VStack({
            Component([](ViewContext&) { return Text("Next class"); }).widgetURL("quorvel://calendar"),
            Component([](ViewContext&) { return Text("Free"); }).widgetAccentable(),
        });
      },
      environment);
  const std::string& html = tester.page().app;
  EXPECT_NE(html.find("data-tap"), std::string::npos) << html;
  EXPECT_NE(html.find("w-acc"), std::string::npos) << html;
  // The markup alone would not show where the tap leads, so the URL is checked by tapping the text
  // the body made.
  tester.tap(ViewTester::text("Next class"));
  EXPECT_EQ(opened, std::vector<std::string>{"quorvel://calendar"});
}

// With the clock held at 1741600000, the first date lies 600 seconds ahead and the second 1000
// seconds back. The ring spans 800 seconds, of which 600 have passed and 200 remain.
TEST(WidgetViewsTest, LiveDatesAndTheTimerRingCarryTheirDatesAndTheHostsClockToThePage) {
  ScopedManualClock scoped{Date::fromUnixSeconds(1'741'600'000)};
  ViewTester tester([](ViewContext&) {
    return VStack({
        LiveDateText(Date::fromUnixSeconds(1'741'600'600), LiveDateStyle::timer),
        LiveDateText(Date::fromUnixSeconds(1'741'599'000), LiveDateStyle::relative),
        TimerProgressRing(Date::fromUnixSeconds(1'741'599'400), Date::fromUnixSeconds(1'741'600'200),
                          TimerDirection::countsDown, 4),
    });
  });
  const std::string& html = tester.page().app;
  EXPECT_NE(html.find(R"(data-fx="liveDate")"), std::string::npos) << html;
  // The JSON is printed with its quotes escaped. The match covers key order and the three
  // decimals, so changing either in the effect's parameters breaks it.
  EXPECT_NE(
      html.find("&quot;date&quot;:1741600600.000,&quot;now&quot;:1741600000.000,&quot;style&quot;:&quot;timer&quot;"),
      std::string::npos)
      << html;
  EXPECT_NE(html.find("&quot;style&quot;:&quot;relative&quot;"), std::string::npos) << html;
  // A line width of 4 is passed in place of the default 6, which shows that the argument reaches
  // the page.
  EXPECT_NE(
      html.find(
          "&quot;start&quot;:1741599400.000,&quot;end&quot;:1741600200.000,&quot;countsDown&quot;:true,&quot;lineWidth&quot;:4.000"),
      std::string::npos)
      << html;
}

TEST(WidgetViewsTest, TheContainerBackgroundFillsTheWidgetAndTheContentKeepsTheFamilysMargin) {
  EXPECT_EQ(widgetContentMargin(WidgetFamily::systemMedium), 16);
  EXPECT_EQ(widgetContentMargin(WidgetFamily::accessoryCircular), 0);
  // One family with a margin of 16 and one with none.
  for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::accessoryRectangular}) {
    ViewTester tester([family](ViewContext&) {
      // The family is set on the finished component from outside, so this passes only if the
      // margin is read when the body runs, not when the view is built.
      return containerBackground(Text("Next class"), Rectangle().fill(Color::hex(0x123456)))
          .environment([family](Environment& environment) { environment.widgetFamily = family; });
    });
    const std::string& html = tester.page().app;
    // Hex 12, 34 and 56 are 18, 52 and 86 in decimal; the fill must appear for both families.
    EXPECT_NE(html.find("background:rgb(18,52,86)"), std::string::npos) << html;
    // Compares presence with expectation, so the padding must be found for the small widget and
    // must be missing for the accessory.
    EXPECT_EQ(html.find("padding:16px 16px 16px 16px") != std::string::npos, family == WidgetFamily::systemSmall)
        << html;
  }
}

}  // namespace
}  // namespace quorvel
