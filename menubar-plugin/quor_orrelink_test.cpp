/*
 * Drives the status menu by posting notifications as the app does, then reads the finished menu
 * back as short text lines. The plug-in defers making its item and rebuilding its menu to the main
 * queue, so a test has to call settle(), directly or through a helper, before it looks at the
 * result. Requests to the application and postings to the app are gathered by the shared fixture
 * in the order they happen.
 */
#include "menubar-plugin/quor_orrelink.h"

#include "menubar-plugin/plug_in_test_fixture.h"
#include "menubar-plugin/quor_updater.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;

// Gives the tests a started plug-in, a way to post a menu, and a text form of the menu to compare.
class StatusMenuTest : public PlugInTest {
protected:
  // The plug-in with an updater of its own that is off unless the test starts it.
  std::shared_ptr<QuorOrrelink> startPlugIn() {
    std::shared_ptr<QuorOrrelink> plugIn = QuorOrrelink::create(updater);
    // Runs the queued step that makes the status item; without it the status bar would still be
    // empty.
    settle();
    return plugIn;
  }

  // The handler stores the values during the post, and settle() then runs the rebuild it queued.
  void postMenu(Json userInfo) {
    NotificationCenter::defaultCenter().post("QuorMenuBarUpdate", std::move(userInfo));
    settle();
  }

  // Each item as "title", "*title*" for the bold header, "-" for a separator,
  // "(title)" when disabled, with "⌘key" and "[symbol]" where given.
  static std::vector<std::string> menuLines(const appkit::StatusItem& item) {
    // The marks are added from the inside out: bold, then disabled, then key and symbol. A bold,
    // disabled header therefore reads "(*Quorvel*)", and a quit item with a key reads "Quit
    // Quorvel ⌘q".
    std::vector<std::string> lines;
    for (const appkit::MenuItem& entry : item.menu()->items) {
      if (entry.isSeparator) {
        lines.push_back("-");
        continue;
      }
      std::string line = entry.boldTitle ? "*" + entry.title + "*" : entry.title;
      if (!entry.isEnabled) line = "(" + line + ")";
      if (!entry.keyEquivalent.empty()) line += " \u2318" + entry.keyEquivalent;
      if (entry.symbolName) line += " [" + *entry.symbolName + "]";
      lines.push_back(line);
    }
    return lines;
  }

  // A new updater for each test, so starting it in one leaves the others and the shared one
  // untouched.
  std::shared_ptr<QuorUpdater> updater = std::make_shared<QuorUpdater>();
};

TEST_F(StatusMenuTest, TheItemIsMadeAfterStartWithTheLogoAndTheDefaultHeader) {
  std::shared_ptr<QuorOrrelink> plugIn = QuorOrrelink::create(updater);
  EXPECT_TRUE(appkit::StatusBar::system().items().empty())
      << "the item is made on the main queue after the start returns";
  settle();
  ASSERT_EQ(appkit::StatusBar::system().items().size(), 1u);
  const appkit::StatusItem& item = *appkit::StatusBar::system().items().front();
  ASSERT_TRUE(item.button.image);
  EXPECT_TRUE(item.button.image->isTemplate);
  EXPECT_EQ(item.button.image->accessibilityDescription, "Quorvel");
  EXPECT_EQ(item.button.imagePosition, appkit::ImagePosition::leading);
  EXPECT_EQ(item.button.title, "");
  // Before any update the menu holds just the default header, bold as the first line and disabled
  // like every header line.
  EXPECT_EQ(menuLines(item), (std::vector<std::string>{"(*Quorvel*)"}));
}

TEST_F(StatusMenuTest, AMenuPostedBeforeTheItemExistsIsShownWhenItIsMade) {
  std::shared_ptr<QuorOrrelink> plugIn = QuorOrrelink::create(updater);
  // Posted before settle(), so no status item exists yet: the values are stored at once, and the
  // first build already shows them in place of the default header.
  NotificationCenter::defaultCenter().post("QuorMenuBarUpdate", {{"title", "25m"}, {"header", {"Now · Physics"}}});
  settle();
  const appkit::StatusItem& item = *appkit::StatusBar::system().items().front();
  EXPECT_EQ(item.button.title, " 25m");
  EXPECT_EQ(menuLines(item), (std::vector<std::string>{"(*Now · Physics*)"}));
}

TEST_F(StatusMenuTest, TheMenuIsBuiltFromEachSummaryAsItCame) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  // The plug-in keeps the same status item and only replaces its menu, so this reference stays
  // good through all the cases below.
  const appkit::StatusItem& item = *appkit::StatusBar::system().items().front();
  struct Case {
    const char* name;
    Json summary;
    std::string title;
    std::vector<std::string> lines;
  };
  // The cases run in order on one plug-in, so each also shows that nothing is left of the one
  // before: the second has no header and must lose the first one's two lines. In the last, "items"
  // is an object and not an array, so it is dropped as a whole.
  const std::vector<Case> cases{
      {"two header lines: the first bold, both disabled",
       {{"title", "25m"}, {"header", {"Now · Physics", "10:00–11:30 · B12 · 25 min left"}}},
       " 25m",
       {"(*Now · Physics*)", "(10:00–11:30 · B12 · 25 min left)"}},
      {"an empty title shows the logo only; no header, no header items",
       {{"title", ""}, {"items", Json::array()}},
       "",
       {}},
      {"items in order: a separator only where it is true, one without a title skipped, a key and a symbol",
       {{"items",
         {{{"separator", true}},
          {{"separator", false}, {"id", "open"}, {"title", "Open Quorvel"}, {"symbol", "macwindow"}},
          {{"id", "broken"}},
          {{"title", "no id"}},
          {{"id", "quit"}, {"title", "Quit Quorvel"}, {"key", "q"}}}}},
       "",
       {"-", "Open Quorvel [macwindow]", "Quit Quorvel \u2318q"}},
      {"a summary with only a title empties the header and the items", {{"title", "5m"}}, " 5m", {}},
      {"values of other types fall back to the defaults",
       {{"title", 3}, {"header", "Now"}, {"items", {{"x", 1}}}},
       "",
       {}},
  };
  for (const Case& test : cases) {
    postMenu(test.summary);
    EXPECT_EQ(item.button.title, test.title) << test.name;
    EXPECT_EQ(menuLines(item), test.lines) << test.name;
  }
  const std::vector<std::string> before = menuLines(item);
  NotificationCenter::defaultCenter().post("QuorMenuBarUpdate");
  settle();
  EXPECT_EQ(menuLines(item), before) << "a posting without userInfo changes nothing";
}

TEST_F(StatusMenuTest, QuitEndsTheAppAndEveryOtherChoiceActivatesItThenTellsTheApp) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  postMenu({{"items",
             {{{"id", "tab.today"}, {"title", "Today"}}, {{"id", "quit"}, {"title", "Quit Quorvel"}, {"key", "q"}}}}});
  const appkit::StatusItem& item = *appkit::StatusBar::system().items().front();
  // Index 1 is the quit item. The request list then holds "terminate" alone, which shows that
  // quitting does not activate the app first.
  ASSERT_TRUE(item.choose(1));
  EXPECT_EQ(requests, (std::vector<std::string>{"terminate"}));
  EXPECT_TRUE(posted.empty()) << "quit is never posted";
  ASSERT_TRUE(item.choose(0));
  // The list adds up over the test, so the earlier "terminate" is still at its head.
  EXPECT_EQ(requests, (std::vector<std::string>{"terminate", "activate"}));
  EXPECT_EQ(posted, (std::vector<std::string>{R"(QuorMenuBarAction {"id":"tab.today"})"}));
}

TEST_F(StatusMenuTest, CheckForUpdatesIsOfferedOnlyWhileTheUpdaterCanCheck) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  postMenu({{"items", {{{"id", "quit"}, {"title", "Quit Quorvel"}}}}});
  const appkit::StatusItem& item = *appkit::StatusBar::system().items().front();
  EXPECT_EQ(menuLines(item), (std::vector<std::string>{"Quit Quorvel"})) << "the updater is off";

  setenv("QUORVEL_UPDATE_FEED", "http://127.0.0.1:9/feed.json", 1);
  // A gate written out here makes the copy count as installed, whatever the path and home of the
  // test run. The feed variable is needed only around this call.
  updater->start({.bundlePath = "/Applications/Quorvel.app", .home = "/home/ana", .prefixes = {"/Applications/"}});
  unsetenv("QUORVEL_UPDATE_FEED");
  // Starting the updater does not touch the menu; the same items are posted again so that a
  // rebuild adds the separator and the update item.
  postMenu({{"items", {{{"id", "quit"}, {"title", "Quit Quorvel"}}}}});
  EXPECT_EQ(menuLines(item), (std::vector<std::string>{"Quit Quorvel", "-", "Check for Updates\u2026"}));
}

TEST_F(StatusMenuTest, TheLogoIsTheDesignPathScaledIntoAnEighteenPointImage) {
  const appkit::StrokedImage logo = QuorOrrelink::menuBarLogo();
  EXPECT_EQ(logo.width, 18);
  EXPECT_EQ(logo.height, 18);
  EXPECT_EQ(logo.lineWidth, 2) << "the line width is not scaled";
  EXPECT_TRUE(logo.roundCapsAndJoins);
  // Eight elements make the first stroke and three the second, so index 8 is the second stroke's
  // move and index 10 the final curve.
  ASSERT_EQ(logo.path.size(), 11u);
  EXPECT_EQ(logo.path[0].kind, appkit::PathElement::Kind::move);
  EXPECT_NEAR(logo.path[0].end.x, 306 * 15.0 / 306 + 1.5, 1e-9);
  EXPECT_NEAR(logo.path[8].end.x, 223.060454 * 15.0 / 306 + 1.5, 1e-9);
  // The design's y is 0 at this point, so only the vertical offset remains.
  EXPECT_NEAR(logo.path[8].end.y, 1.6350654411764705, 1e-9);
  EXPECT_NEAR(logo.path[10].end.y, 300.48933 * 15.0 / 306 + 1.6350654411764705, 1e-9);
}

}  // namespace
}  // namespace quorvel
