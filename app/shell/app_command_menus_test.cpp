#include "app/shell/app_command_menus.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/shell/app_delegate.h"
#include "app/shell/quorvel_window.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "platform/notifycenter/notification_center.h"
#include "screens/19-card/owner_authentication_key.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

class AppCommandMenusTest : public ShellTest {
protected:
  // The window fills the application delegate's slots; later tests expect them empty.
  void TearDown() override {
    AppDelegate::isChatOpen = {};
    AppDelegate::onOpenSettings = {};
    AppDelegate::setOnDeviceToken({});
    AppDelegate::setOnRoute({});
    ShellTest::TearDown();
  }

  ViewTester windowTester(Environment environment) {
    return ViewTester(
        [this](ViewContext&) {
          return QuorvelWindow().environment<AppModelKey>(model.get()).environment<OwnerAuthenticationKey>(&owner);
        },
        std::move(environment));
  }

  static bool enabled(const ViewTester& window, const std::string& title) {
    return window.find(ViewTester::text(title)).enabled;
  }
};

TEST(AppCommandChords, ThePageNamesAChordAsItsKeyHandlerDoesAndTheMenuAsLinuxWritesIt) {
  struct Case {
    KeyChord chord;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {{.key = ",", .command = true}, "cmd+,", "Ctrl+,"},
      {{.key = "b", .command = true, .shift = true}, "cmd+shift+b", "Ctrl+Shift+B"},
      {{.key = "r", .command = true}, "cmd+r", "Ctrl+R"},
      {{.key = "1", .command = true}, "cmd+1", "Ctrl+1"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(shortcutName(row.chord), row.name);
    EXPECT_EQ(chordText(row.chord), row.text);
  }
}

// The desktop window has the menu bar; until onboarding ends only the update check is enabled.
TEST_F(AppCommandMenusTest, TheDesktopMenuBarListsTheCommandsEnabledOnceOnboardingEnds) {
  model->onboarding.setSession(false);
  ViewTester window = windowTester(wideWindow());
  ASSERT_TRUE(window.exists(ViewTester::label("Menu bar")));
  for (const char* menu : {"Quorvel", "File", "View", "Go"}) EXPECT_TRUE(window.shows(menu)) << menu;
  EXPECT_TRUE(enabled(window, "Check for Updates…"));
  for (const char* title : {"New Class", "New Event", "Settings…", "Student Card", "Refresh"})
    EXPECT_FALSE(enabled(window, title)) << title;

  model->onboarding.setSession(true);
  window.settle();
  for (const char* title : {"New Class", "New Event", "Settings…", "Student Card", "Refresh", "Check for Updates…"})
    EXPECT_TRUE(enabled(window, title)) << title;
  // Only the chords the page gets stand beside their titles; the browser keeps Ctrl+N and Ctrl+1…9.
  for (const char* chord : {"Ctrl+,", "Ctrl+Shift+B", "Ctrl+Shift+K", "Ctrl+R"})
    EXPECT_TRUE(window.shows(chord)) << chord;
  for (const char* chord : {"Ctrl+N", "Ctrl+Shift+N", "Ctrl+1", "Ctrl+9"}) EXPECT_FALSE(window.shows(chord)) << chord;

  window.resize({820, 900});
  EXPECT_FALSE(window.exists(ViewTester::label("Menu bar"))) << "a phone-sized window has no menu bar";
}

// The menu bar comes first in the page, so a title the sidebar also shows finds the menu's item.
TEST_F(AppCommandMenusTest, ChoosingAMenuItemPerformsItsCommand) {
  model->onboarding.setSession(true);
  ViewTester shown = windowTester(wideWindow());
  shown.tap(ViewTester::text("New Event"));
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  ASSERT_TRUE(model->sheet.get());
  EXPECT_TRUE(model->sheet.get()->id().starts_with("event-")) << model->sheet.get()->id();

  model->dismissSheet();
  shown.tap(ViewTester::text("Exams"));
  EXPECT_EQ(model->tab.get(), AppTab::exams);
  shown.tap(ViewTester::text("Student Card"));
  EXPECT_EQ(model->tab.get(), AppTab::card);

  int checks = 0;
  const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
      checkForUpdatesNotification, NotificationCenter::Delivery::postingThread, [&](const Notification&) { ++checks; });
  shown.tap(ViewTester::text("Check for Updates…"));
  EXPECT_EQ(checks, 1);
  NotificationCenter::defaultCenter().removeObserver(token);
}

// The keys reach the commands in every window, with or without the menu bar, and do
// nothing before onboarding ends.
TEST_F(AppCommandMenusTest, TheKeysThePageGetsPerformTheirCommandsInEveryWindow) {
  struct Case {
    const char* key;
    AppTab tab;
  };
  const Case cases[] = {
      {"cmd+,", AppTab::profile}, {"cmd+shift+b", AppTab::notifications}, {"cmd+shift+k", AppTab::card}};
  for (const Environment& device : {compactWindow(), wideWindow()}) {
    model->onboarding.setSession(false);
    model->selectTab(AppTab::today);
    ViewTester window = windowTester(device);
    window.pressKey("cmd+,");
    EXPECT_EQ(model->tab.get(), AppTab::today) << "Settings waits for onboarding";

    model->onboarding.setSession(true);
    window.settle();
    for (const Case& row : cases) {
      model->selectTab(AppTab::today);
      window.pressKey(row.key);
      EXPECT_EQ(model->tab.get(), row.tab) << row.key << (device.isWide ? " wide" : " compact");
    }
    // The page has Ctrl+R too; its refresh needs a backend, which the browser flow has.
    EXPECT_NO_THROW(window.pressKey("cmd+r"));
    EXPECT_THROW(window.pressKey("cmd+n"), std::logic_error) << "the browser keeps Ctrl+N for its windows";
    EXPECT_THROW(window.pressKey("cmd+2"), std::logic_error);
  }
}

}  // namespace
}  // namespace quorvel
