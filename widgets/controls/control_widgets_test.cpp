#include "widgets/controls/control_widgets.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

TEST(ControlWidgetsTest, ThePauseSharingToggleShowsTheStoredFlagAndIsOffInTheGallery) {
  TemporaryContainer container;
  WidgetRegistry registry;
  registerControlWidgets(registry);
  const ControlDescription* toggle = registry.control("Quorvel.Control.PauseSharing");
  ASSERT_NE(toggle, nullptr);
  const auto shown = [&](bool isPreview) {
    ViewTester tester([&](ViewContext&) { return toggle->view({.isPreview = isPreview}); });
    return tester.page().app;
  };
  EXPECT_FALSE(pauseSharingCurrentValue());
  EXPECT_NE(shown(false).find("Sharing on"), std::string::npos);

  sharedDefaults().setData("quorvel.friends.v1", R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":true,"sameClass":false})");
  EXPECT_TRUE(pauseSharingCurrentValue());
  EXPECT_NE(shown(false).find("Sharing paused"), std::string::npos);
  EXPECT_NE(shown(true).find("Sharing on"), std::string::npos);

  sharedDefaults().setData("quorvel.friends.v1", R"({"paused":true})");
  EXPECT_FALSE(pauseSharingCurrentValue());
}

TEST(ControlWidgetsTest, ButtonsOpenTheAppAtTheirPlace) {
  WidgetRegistry registry;
  registerControlWidgets(registry);
  std::vector<std::string> opened;
  Environment environment;
  environment.openURL = [&](const std::string& url) { opened.push_back(url); };
  for (const char* kind : {"Quorvel.Control.PresentCard", "Quorvel.StudentCardControl", "Quorvel.Control.Shortcut"}) {
    const ControlDescription* control = registry.control(kind);
    ViewTester tester([&](ViewContext&) { return control->view({}); }, environment);
    tester.tap(ViewTester::label(kind == std::string("Quorvel.Control.PresentCard")  ? "Show card"
                                 : kind == std::string("Quorvel.StudentCardControl") ? "Student card"
                                                                                      : "Free time"));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"quorvel://do/present-card", "quorvel://card", "quorvel://free"}));
}

}  // namespace
}  // namespace quorvel
