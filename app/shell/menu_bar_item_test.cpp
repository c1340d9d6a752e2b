/*
 * Tests the menu's JSON, the loading of the plug-in and the effect of chosen items on a real app
 * model. A temporary bundle takes the place of the real one, and a recording plug-in linked into
 * it answers over the notification centre, where the tests ask it for the menus it got or have it
 * choose an item. Tests that need a window open the shell first, while the plug-ins folder is
 * still empty, so the process's own item does not pick up the plug-in meant for the fixture's
 * item. connect() then links it in and starts the fixture's item.
 */
#include "app/shell/menu_bar_item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/shell/testing/shell_test_fixture.h"
#include "model/app_clock.h"
#include "model/schedule_store.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/view/window_scenes.h"
#include "stores/meetup_chat_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// The real model and shell, and a bundle of the test's own whose plug-ins folder holds
// what each test puts there.
class MenuBarItemTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Observers that ask for main-queue delivery get their work posted here, so they run when the
    // queue is next worked through and not inside post().
    NotificationCenter::defaultCenter().setMainQueue(
        [](std::function<void()> work) { MainQueue::shared().post(std::move(work)); });
    std::filesystem::create_directories(bundle / "PlugIns");
    // The build's bundle holds the real plug-in; the process's own item must not find it.
    useBundle();
    model->onboarding.setSession(true);
    // Keeps only this item's category, so lines logged by the rest of the app cannot upset the
    // exact counts the tests expect.
    Log::setSink([this](LogLevel, std::string_view category, std::string_view message) {
      if (category == "MenuBar") logged.emplace_back(message);
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it is taken out before anything of the fixture goes away.
    Log::setSink({});
    // A test may have installed functions that refer to its own locals; empty ones replace them.
    WindowScenes::install({}, {});
    unsetenv("QUORVEL_BUNDLE");
    // Once the item is released, its observer can no longer lock the weak pointer and ignores
    // further actions.
    item.reset();
    ShellTest::TearDown();
  }

  // The shell, whose own root task starts the process's item.
  ViewTester openShell() { return shellTester(wideWindow()); }
  void useBundle() { setenv("QUORVEL_BUNDLE", bundle.c_str(), 1); }
  void plugIn(const std::filesystem::path& library) {
    useBundle();
    // The link carries the name install() looks for, whatever the library is called.
    // create_symlink throws if that name is taken, so a test can call this once per folder.
    std::filesystem::create_symlink(library, bundle / "PlugIns" / menuBarPlugInFileName);
  }
  // What the recording plug-in holds: {"menus": [...], "instances": n}, asked for through the centre.
  Json recorded() {
    Json answer;
    // Delivery on the posting thread means the answer is filled in before the post below returns,
    // so it can be returned without settling anything.
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        "QuorTestMenuBarRecorded", NotificationCenter::Delivery::postingThread,
        [&answer](const Notification& note) { answer = note.userInfo; });
    NotificationCenter::defaultCenter().post("QuorTestMenuBarReport");
    // The observer writes to a local variable and must not outlive this call.
    NotificationCenter::defaultCenter().removeObserver(token);
    return answer;
  }
  // A click on the item `id` of the plug-in's menu.
  static void choose(ViewTester& shell, const std::string& id) {
    // The plug-in turns this into an action notification, which the item receives on the main
    // queue; the model changes only once the shell has settled.
    NotificationCenter::defaultCenter().post("QuorTestMenuBarChoose", {{"id", id}});
    shell.settle();
  }
  void connect() {
    // Opening the shell may already have logged a missing bundle for the process's own item; those
    // lines are not this test's.
    logged.clear();
    plugIn(QUORVEL_RECORDING_MENU_BAR_PLUG_IN);
    item->menuBarObserveActions(*model);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(item->isLoaded());
  }

  TemporaryContainer bundleFolder;
  // Initialised from the folder above, so the two members must keep this order.
  std::filesystem::path bundle = bundleFolder.path() / "Quorvel.app";
  std::shared_ptr<MenuBarItem> item = std::make_shared<MenuBarItem>();
  Lines logged;
};

// Builds a class whose id is subject plus start, such as "Physics11:30". Braced initialisers run
// in order, so the id is put together before the subject is moved from. Day 0 is Monday, the day
// of the test clock.
ClassItem lesson(std::string subject, std::string start, std::string end, std::string room = "B12", int day = 0) {
  ClassItem item{.id = subject + start, .subject = std::move(subject), .day = day};
  item.room = std::move(room);
  item.start = std::move(start);
  item.end = std::move(end);
  return item;
}

TEST_F(MenuBarItemTest, SignedOutTheMenuOnlyAsksToSignIn) {
  model->onboarding.setSession(false);
  const Json menu = menuBarMenu(*model);
  EXPECT_EQ(menu["title"], "");
  EXPECT_EQ(menu["header"], Json::array({"Sign in to Quorvel"}));
  // Comparing the whole array also proves that keys are absent: Quit has no "symbol" and Open no
  // "key".
  EXPECT_EQ(menu["items"], Json::parse(R"([{"separator":true},{"id":"open","title":"Open Quorvel","symbol":"macwindow"},
                                           {"separator":true},{"id":"quit","title":"Quit Quorvel","key":"q"}])"));
}

// Monday 12:00 on the test clock.
TEST_F(MenuBarItemTest, TheTitleAndHeaderFollowTheDay) {
  struct Case {
    const char* what;
    std::vector<ClassItem> classes;
    std::string title;
    Lines header;
  };
  // At noon a class until 12:25 has 25 minutes left. The 13:00 and 13:01 classes sit on either
  // side of the title's limit: 60 minutes away still gives "60m", 61 gives an empty title. In the
  // later cases day 1 reads "Tomorrow" and day 2 is named "Wednesday".
  const std::vector<Case> cases = {
      {"in a class",
       {lesson("Physics", "11:30", "12:25")},
       "25m",
       {"Now · Physics", "11:30–12:25 · B12 · 25 min left"}},
      {"in a class without a room",
       {lesson("Physics", "11:20", "12:40", "")},
       "40m",
       {"Now · Physics", "11:20–12:40 · 40 min left"}},
      {"next in exactly an hour",
       {lesson("Physics", "13:00", "14:30")},
       "60m",
       {"Next · Physics", "13:00–14:30 · B12 · in 1h"}},
      {"next in 61 minutes",
       {lesson("Physics", "13:01", "14:30")},
       "",
       {"Next · Physics", "13:01–14:30 · B12 · in 1h 1m"}},
      {"next in 75 minutes",
       {lesson("Physics", "13:15", "14:45")},
       "",
       {"Next · Physics", "13:15–14:45 · B12 · in 1h 15m"}},
      {"day done, something tomorrow",
       {lesson("Maths", "08:00", "09:00"), lesson("Art", "09:00", "10:00"), lesson("Latin", "10:00", "11:00"),
        lesson("Chemistry", "09:15", "10:00", "C1", 1)},
       "",
       {"Day done", "Tomorrow: Chemistry at 09:15"}},
      {"nothing today, something later",
       {lesson("Chemistry", "09:15", "10:00", "C1", 2)},
       "",
       {"Nothing today", "Wednesday: Chemistry at 09:15"}},
      {"nothing at all", {}, "", {"Nothing scheduled today"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Replaces the classes of the case before, so the cases do not add up.
    model->schedule.setClasses(test.classes);
    const Json menu = menuBarMenu(*model);
    EXPECT_EQ(menu["title"], test.title);
    EXPECT_EQ(menu["header"], Json(test.header));
  }
}

TEST_F(MenuBarItemTest, TheItemsListEveryTabAndTheCountOfUnreadFeedEntriesAndMessages) {
  const auto ids = [this] {
    Lines ids;
    // Held in a variable because the loop below walks a part of it; before C++23 a temporary here
    // would be destroyed before the first pass.
    const Json menu = menuBarMenu(*model);
    // Separators have no id and become "-", which makes their positions part of the comparison.
    for (const Json& entry : menu["items"]) ids.push_back(entry.value("id", "-"));
    return ids;
  };
  EXPECT_EQ(ids(), (Lines{"-", "open", "-", "tab.today", "tab.schedule", "tab.friends", "tab.calendar", "tab.profile",
                          "tab.exams", "tab.notifications", "tab.card", "tab.menu", "-", "newClass", "newEvent",
                          "notifications", "card", "-", "quit"}));
  const Json items = menuBarMenu(*model)["items"];
  // Positions follow the list above: the tabs start at 3, so 10 is the card tab and 11 the
  // cafeteria, while 13 to 16 are the actions. The card appears twice, as the tab "Student card"
  // here and as the action "Student Card" at 16.
  EXPECT_EQ(items[10], Json::parse(R"({"id":"tab.card","title":"Student card","symbol":"creditcard"})"));
  EXPECT_EQ(items[11], Json::parse(R"({"id":"tab.menu","title":"Cafeteria","symbol":"fork.knife"})"));
  EXPECT_EQ(items[13], Json::parse(R"({"id":"newClass","title":"New Class","symbol":"plus.rectangle.on.rectangle"})"));
  EXPECT_EQ(items[16], Json::parse(R"({"id":"card","title":"Student Card","symbol":"creditcard"})"));
  EXPECT_EQ(items[15]["title"], "Notifications");
  // Two of the three entries are unread and the chat adds one message, hence 3.
  model->feed.setItems({Notif{.id = "a"}, Notif{.id = "b"}, Notif{.id = "c", .read = true}});
  model->chat.setUnread({{"M1", 1}});
  EXPECT_EQ(menuBarMenu(*model)["items"][15]["title"], "Notifications (3)");
}

TEST_F(MenuBarItemTest, ThePlugInIsMadeOnceAndGetsEveryMenuPosted) {
  ViewTester shell = openShell();
  connect();
  // Neither repeated call may make a second instance, since the bridge is already set and the item
  // has started.
  item->install();
  item->menuBarObserveActions(*model);
  model->schedule.setClasses({lesson("Physics", "11:30", "12:25")});
  item->menuBarUpdate();
  const Json seen = recorded();
  EXPECT_EQ(seen["instances"], 1);
  // Only menuBarUpdate posts a menu; installing and observing post none.
  ASSERT_EQ(seen["menus"].size(), 1u);
  EXPECT_EQ(seen["menus"][0], menuBarMenu(*model));
  EXPECT_EQ(seen["menus"][0]["title"], "25m");
  // The streamed text is evaluated only on failure, when there is a first line to show.
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(MenuBarItemTest, UpdatesWaitForTheFirstObserveAndStopWithTheModel) {
  plugIn(QUORVEL_RECORDING_MENU_BAR_PLUG_IN);
  // Loads the plug-in but does not start the item, so the update below returns before posting.
  item->install();
  item->menuBarUpdate();
  EXPECT_EQ(recorded()["menus"].size(), 0u) << "not started";
  item->menuBarObserveActions(*model);
  item->menuBarUpdate();
  EXPECT_EQ(recorded()["menus"].size(), 1u);
  // The item holds the model only weakly, so with this pointer gone the next update finds nothing
  // to describe and the count stays at 1.
  model.reset();
  item->menuBarUpdate();
  EXPECT_EQ(recorded()["menus"].size(), 1u) << "the model is gone";
}

TEST_F(MenuBarItemTest, ChosenItemsSelectTabsAndOpenTheFeedAndTheCard) {
  ViewTester shell = openShell();
  connect();
  struct Case {
    std::string id;
    AppTab tab;
  };
  // The order matters, because all cases share one model: an id that should change nothing expects
  // the tab left by the case before it. "tab.Menu" differs only in its capital and "tab." names
  // nothing, so both stay on exams, as do "open" and "quit". The feed and the card show up here as
  // selected tabs.
  const std::vector<Case> cases = {{"tab.menu", AppTab::menu},
                                   {"tab.exams", AppTab::exams},
                                   {"tab.Menu", AppTab::exams},
                                   {"tab.", AppTab::exams},
                                   {"open", AppTab::exams},
                                   {"quit", AppTab::exams},
                                   {"notifications", AppTab::notifications},
                                   {"card", AppTab::card},
                                   {"tab.today", AppTab::today}};
  for (const Case& test : cases) {
    choose(shell, test.id);
    EXPECT_EQ(model->tab.get(), test.tab) << test.id;
  }
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  // Actions without a text id are ignored.
  NotificationCenter::defaultCenter().post(menuBarActionNotification, {{"id", 3}});
  // These two posts go straight to the item's own observer without passing through the plug-in:
  // one has a number as its id, the other no id at all. The tab chosen last, today, must stay.
  NotificationCenter::defaultCenter().post(menuBarActionNotification);
  shell.settle();
  EXPECT_EQ(model->tab.get(), AppTab::today);
}

TEST_F(MenuBarItemTest, NewClassOnASundayOpensTheClassEditorForTheLastDayOfTheWeek) {
  ViewTester shell = openShell();
  connect();
  // One day of 86400 seconds turns the test's Monday into Sunday. Days count from Monday as 0, so
  // the editor should open on day 6.
  model->clock->setDate(appModelTestNow - 86400);
  choose(shell, "newClass");
  EXPECT_EQ(model->tab.get(), AppTab::schedule);
  ASSERT_TRUE(model->sheet.get());
  const auto* editor = std::get_if<AppSheet::EditClass>(&model->sheet.get()->value);
  // get_if returns null when another kind of sheet is open, so this must hold before the fields
  // are read.
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->item.day, 6);
  EXPECT_EQ(editor->item.start, "10:00");
  EXPECT_EQ(editor->item.end, "11:00");
  EXPECT_TRUE(editor->isNew);
  EXPECT_FALSE(editor->reviewing);
  EXPECT_TRUE(shell.shows("Add another time"));
  // Clears the first sheet, so the one read below can only come from the second choice, made on
  // Monday again, day 0.
  model->sheet.set(std::nullopt);
  model->clock->setDate(appModelTestNow);
  choose(shell, "newClass");
  EXPECT_EQ(std::get<AppSheet::EditClass>(model->sheet.get()->value).item.day, 0);
}

TEST_F(MenuBarItemTest, NewEventOpensTheEventEditorForTodayOnTheCalendar) {
  ViewTester shell = openShell();
  connect();
  choose(shell, "newEvent");
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  ASSERT_TRUE(model->sheet.get());
  const auto& editor = std::get<AppSheet::Event>(model->sheet.get()->value);
  // The blank event takes the day of the test clock.
  EXPECT_EQ(editor.event.date, "2025-03-10");
  EXPECT_EQ(editor.event.color, SubjectColor::sky);
  EXPECT_TRUE(editor.isNew);
}

TEST_F(MenuBarItemTest, AnActionWithNoWindowOpenAsksForOneFirst) {
  ViewTester shell = openShell();
  connect();
  std::vector<AppTab> tabWhenAsked;
  bool connected = false;
  // The first function tells whether a window is connected; the second notes which tab was
  // selected when a window was asked for.
  WindowScenes::install([&connected] { return connected; }, [&] { tabWhenAsked.push_back(model->tab.get()); });
  choose(shell, "tab.exams");
  // Still today at that moment, although the action selects exams: the request comes before the
  // change of tab.
  EXPECT_EQ(tabWhenAsked, (std::vector<AppTab>{AppTab::today}));
  EXPECT_EQ(model->tab.get(), AppTab::exams);
  connected = true;
  choose(shell, "tab.card");
  // With a window connected, no second request is made.
  EXPECT_EQ(tabWhenAsked.size(), 1u);
}

TEST_F(MenuBarItemTest, WithoutAUsablePlugInLoadingIsLoggedTwiceAndTheAppGoesOn) {
  ViewTester shell = openShell();
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& plugIns)> prepare;
    std::string line;
  };
  useBundle();
  logged.clear();
  const std::vector<Case> cases = {
      {"no plug-ins folder", [](const std::filesystem::path& plugIns) { std::filesystem::remove_all(plugIns); },
       "MenuBarItem: bundle missing"},
      {"an empty plug-ins folder", [](const std::filesystem::path&) {}, "MenuBarItem: bundle missing"},
      {"a file that is not code",
       [](const std::filesystem::path& plugIns) { std::ofstream(plugIns / menuBarPlugInFileName) << "text"; },
       "MenuBarItem: could not load the Orrelink: " + (bundle / "PlugIns" / menuBarPlugInFileName).string()},
      // Last: the loader keeps what it loaded under its path, so nothing else can be tried there afterwards.
      {"code without a principal class",
       [](const std::filesystem::path& plugIns) {
         std::filesystem::create_symlink(QUORVEL_NO_PRINCIPAL_CLASS_PLUG_IN, plugIns / menuBarPlugInFileName);
       },
       "MenuBarItem: no principal class"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case starts from a new, empty folder, so what the previous one put there cannot decide
    // the result.
    std::filesystem::remove_all(bundle / "PlugIns");
    std::filesystem::create_directories(bundle / "PlugIns");
    test.prepare(bundle / "PlugIns");
    logged.clear();
    const auto shared = std::make_shared<MenuBarItem>();
    shared->install();
    shared->menuBarObserveActions(*model);
    shared->menuBarObserveActions(*model);
    EXPECT_FALSE(shared->isLoaded());
    // install() fails once, the first observe tries again and fails once more, and the second
    // observe returns early because the item has started. That makes two lines.
    ASSERT_EQ(logged.size(), 2u);
    // Only the beginning is compared, since the loader's own words may follow the path.
    for (const std::string& line : logged) EXPECT_EQ(line.substr(0, test.line.size()), test.line);
  }
  // Updates are still posted, and actions find no observer.
  int updates = 0;
  const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
      menuBarUpdateNotification, NotificationCenter::Delivery::postingThread,
      [&updates](const Notification&) { ++updates; });
  // The folder still holds the code without a principal class, so this item gets no bridge either.
  // It counts as started all the same and posts its update.
  const auto lonely = std::make_shared<MenuBarItem>();
  lonely->menuBarObserveActions(*model);
  lonely->menuBarUpdate();
  NotificationCenter::defaultCenter().post(menuBarActionNotification, {{"id", "tab.exams"}});
  shell.settle();
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(updates, 1);
  // Without a bridge the item never registered for actions, so the posted "tab.exams" changes
  // nothing.
  EXPECT_EQ(model->tab.get(), AppTab::today);
}

}  // namespace
}  // namespace quorvel
