#pragma once
// What the shell's tests share: the real app model on a fresh home and manual clock, with
// a session of a student whose backend is out of reach, a
// notification centre of the test's own, the root view on a phone-sized (820 × 900,
// compact) or desktop (1200 × 800, wide) window, and readers of the tab bar the page
// gets.
//
//   ViewTester root = rootTester(wideWindow());
//   model->onboarding.setSession(true);
//   EXPECT_EQ(tabTitles(root), (std::vector<std::string>{"Today", ...}));

#include <optional>
#include <string>
#include <vector>

#include "app/model/testing/app_model_fixture.h"
#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {

class ShellTest : public AppModelTest {
protected:
  void SetUp() override;
  void TearDown() override;

  static Environment compactWindow();
  static Environment wideWindow();
  ViewTester rootTester(Environment environment);
  // Signed in as far as the gate is concerned, on a model the test can see.
  ViewTester shellTester(Environment environment);

  // The tab titles in the order the page lists them.
  static std::vector<std::string> tabTitles(const ViewTester& tester);
  // The badge text of a tab; none when it has no badge.
  static std::optional<std::string> tabBadge(const ViewTester& tester, const std::string& tabValue);
  // Selects a tab as a click on the page's tab bar, or on a row of its "More" list, does.
  static void clickTab(ViewTester& tester, const std::string& tabValue);
  // Presses the "More" item of the compact tab bar.
  static void openMoreList(ViewTester& tester);
  static bool showsTabBar(const ViewTester& tester);
  static bool showsSidebar(const ViewTester& tester);

  std::optional<ScopedNotificationCenter> notificationCenter;
  testing::ScriptedAuthentication owner;
};

}  // namespace quorvel
