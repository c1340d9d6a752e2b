/*
 * Checks the scan loader at two levels: the functions that size the picture card and span the week
 * preview run over tables of cases, while the view is built in a ViewTester and read back through
 * its texts, labels, identities, page markup and commands. Fixture tests call `show`, which builds
 * and settles a fresh tester, so the fields the view reads must be set before it. The haptic test
 * keeps one tester and changes an observed phase beneath it, because it needs a change and not a
 * first build.
 */
#include "screens/14-photo-input/scan_loader_view.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/image/test_bitmap.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/14-photo-input/panel_hidden.h"
#include "screens/14-photo-input/scan_reading_overlay.h"

namespace quorvel {
namespace {

using testing::lesson;

ImageRef picture(int width, int height) { return Image::decode(::quorvel::testing::patternBitmap(width, height)); }

// A 400x300 picture meets the box's width first (260, so 195 high), a 300x400 one its height (210,
// so 157.5 wide). The 100x1000 picture has a proportion of 0.1, which is raised to 0.2: at 170
// high it is 34 wide, not 17.
TEST(ScanLoaderViewTest, ThePictureCardFitsThePhasesBox) {
  struct Case {
    int width, height;
    ScanPhase phase;
    bool large;
    Size expected;
  };
  for (const Case& c :
       {Case{400, 300, ScanPhase::uploading, false, {260, 195}},
        Case{300, 400, ScanPhase::uploading, false, {157.5, 210}},
        Case{400, 300, ScanPhase::reading, false, {220, 165}}, Case{100, 1000, ScanPhase::reading, false, {34, 170}},
        Case{300, 300, ScanPhase::uploading, true, {300, 300}},
        Case{400, 300, ScanPhase::checking, true, {240, 180}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Size size = scanPhotoSize(*picture(c.width, c.height), c.phase, c.large);
    EXPECT_DOUBLE_EQ(size.width, c.expected.width);
    EXPECT_DOUBLE_EQ(size.height, c.expected.height);
  }
}

// Starts round down and ends round up, so 09:15 to 16:40 gives 9 to 17. A span under four hours
// grows at its end: 10:00 to 11:30 would give 10 to 12 and becomes 10 to 14. Days count from
// Monday as 0, so a class on day 6 makes the week 7 days long.
TEST(ScanLoaderViewTest, TheWeekPreviewSpansTheDaysAndHoursOfItsClasses) {
  struct Case {
    const char* name;
    std::vector<ClassItem> classes;
    MiniWeekSpan expected;
  };
  for (const Case& c :
       {Case{"none", {}, {5, 8, 18}}, Case{"Sunday", {lesson("1", "A", 6, "09:00", "10:00")}, {7, 9, 13}},
        Case{"Saturday", {lesson("1", "A", 5, "09:00", "10:00")}, {6, 9, 13}},
        Case{"to the next full hour",
             {lesson("1", "A", 0, "09:15", "12:00"), lesson("2", "B", 2, "14:00", "16:40")},
             {5, 9, 17}},
        Case{"at least four hours", {lesson("1", "A", 0, "10:00", "11:30")}, {5, 10, 14}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(miniWeekSpan(c.classes), c.expected);
  }
}

class ScanLoaderScreenTest : public AppModelTest {
protected:
  void show(ScanPhase phase, std::vector<ClassItem> found) {
    tester = std::make_unique<ViewTester>([=, this](ViewContext&) {
      View view = ScanLoaderView(photo, phase, found, ScanLoaderScale::sheet, scanStepTexts());
      view.environment<PanelHiddenKey>(hidden);
      return view;
    });
    tester->settle();
  }
  // The overlay's parameters as the page gets them, quotes unescaped.
  std::string overlayParameters() const {
    const std::string& html = tester->page().app;
    const std::size_t start = html.find(R"(data-fx="scanReadingOverlay" data-params=")");
    if (start == std::string::npos) return {};
    // The text searched for is 42 characters long, so looking from `start + 43` passes the
    // attribute's opening quote. Quotes inside the value are escaped, which makes the next plain
    // quote the closing one. The result still begins with the attribute names.
    std::string parameters = html.substr(start, html.find("\"", start + 43) - start);
    for (std::size_t at = parameters.find("&quot;"); at != std::string::npos; at = parameters.find("&quot;", at))
      parameters.replace(at, 6, "\"");
    return parameters;
  }
  ImageRef photo = picture(400, 300);
  bool hidden = false;
  // Declared last and so destroyed first, while the `photo` its builder reads through `this` still
  // exists.
  std::unique_ptr<ViewTester> tester;
};

TEST_F(ScanLoaderScreenTest, EachPhaseShowsItsStepsTheCounterAndTheSweepOrTheWeek) {
  const std::vector<ClassItem> one = {lesson("1", "Maths", 0, "09:00", "10:00")};
  show(ScanPhase::reading, one);
  EXPECT_TRUE(tester->shows("Reading your timetable"));
  EXPECT_FALSE(tester->shows("1 class found")) << "no counter while reading";
  EXPECT_NE(overlayParameters().find(R"("active":true)"), std::string::npos);
  EXPECT_TRUE(tester->exists(ViewTester::label("Reading your timetable. Reading your timetable, step 2 of 4.")));

  show(ScanPhase::checking, one);
  EXPECT_TRUE(tester->shows("1 class found"));
  EXPECT_NE(overlayParameters().find(R"("active":false)"), std::string::npos) << "still once the reading is over";

  show(ScanPhase::building, {one[0], lesson("2", "Art", 6, "11:00", "12:00")});
  EXPECT_TRUE(tester->shows("2 classes found"));
  EXPECT_TRUE(tester->exists(ViewTester::identity("mini-week")));
  EXPECT_FALSE(tester->exists(ViewTester::identity("photo-card")));
}

TEST_F(ScanLoaderScreenTest, AHiddenPanelFreezesTheOverlayAndTheAccentColoursIt) {
  hidden = true;
  show(ScanPhase::uploading, {});
  const std::string parameters = overlayParameters();
  EXPECT_NE(parameters.find(R"("hidden":true)"), std::string::npos);
  EXPECT_NE(parameters.find(R"("period":2.2)"), std::string::npos);
  EXPECT_NE(parameters.find(R"("accent":"#)"), std::string::npos);
  // The JSON object sorts its keys by name, hence "accent" first and "h" before "w". `active`
  // stays true beside `reduceMotion`: the settings are passed on as they are, not combined.
  EXPECT_EQ(
      scanReadingParameters({.boxes = {{0.1, 0.2, 0.3, 0.4}},
                             .accentHex = "#FF0000",
                             .period = 2.2,
                             .active = true,
                             .reduceMotion = true,
                             .hidden = false}),
      R"({"accent":"#FF0000","active":true,"boxes":[{"h":0.4,"w":0.3,"x":0.1,"y":0.2}],"hidden":false,"period":2.2,"reduceMotion":true})");
}

TEST_F(ScanLoaderScreenTest, EveryPhaseChangePlaysALightImpact) {
  Observed<ScanPhase> phase{ScanPhase::uploading};
  ViewTester loader(
      [&](ViewContext&) { return ScanLoaderView(photo, phase.get(), {}, ScanLoaderScale::sheet, scanStepTexts()); });
  loader.settle();
  const auto impacts = [&] {
    return std::count_if(loader.commands().begin(), loader.commands().end(),
                         [](const ViewCommands::Command& command) { return command.kind == "haptic"; });
  };
  // The first build must stay silent; after that the count grows by one with each phase change.
  EXPECT_EQ(impacts(), 0);
  phase.set(ScanPhase::reading);
  loader.settle();
  EXPECT_EQ(impacts(), 1);
  phase.set(ScanPhase::checking);
  loader.settle();
  EXPECT_EQ(impacts(), 2);
}

}  // namespace
}  // namespace quorvel
