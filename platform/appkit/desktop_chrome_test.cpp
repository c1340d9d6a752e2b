/*
 * Drives the desktop views through ViewTester and checks both directions: shared state reaching
 * the page, and taps or device events reaching the state. The status bar, application and main
 * window are process-wide, so what one test leaves behind would be seen by the next; the fixture
 * clears items, alert and toolbar after each test. A test changes the state, signals the change,
 * settles the page and then looks at what it shows.
 */
#include "platform/appkit/desktop_chrome.h"

#include <gtest/gtest.h>

#include "platform/appkit/application.h"
#include "platform/appkit/desktop_integration.h"
#include "platform/appkit/status_bar.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

class DesktopChromeTest : public ::testing::Test {
protected:
  // Empty hooks leave activating and quitting without effect. Installing again for each test is
  // harmless to the counts, because the status bar's observer is added only once per process.
  DesktopChromeTest() { installDesktopIntegration({}); }
  ~DesktopChromeTest() override {
    // Walks a copy of the list, since removeStatusItem() erases from the list that items() refers
    // to and would invalidate the loop's iterators.
    for (auto item : std::vector(appkit::StatusBar::system().items()))
      appkit::StatusBar::system().removeStatusItem(item);
    appkit::Application::shared().dismissAlert();
    desktopMainWindow()->toolbar.reset();
  }

  // The environment has to come out as the desktop idiom, or desktopToolbarShown() is false and
  // there is no full-screen button to tap.
  static Environment desktop() { return Environment::forDevice({1200, 800}, Pointer::present); }
  // The window as the app lays it out: the toolbar above the tracked content, the message box over it.
  static View windowLayout() {
    return views::ZStack(Alignment::top(),
                         {views::VStack(0, HorizontalAlignment::leading,
                                        {DesktopToolbar(), DesktopWindowTracking(views::Text("Today"))}),
                          DesktopAlert()});
  }

  enum class Screen { full, windowed };

  void reportScreen(ViewTester& page, Screen screen) {
    // The size repeats the one the page started with, so the full-screen flag is the only part of
    // the window report that can change.
    page.viewSession().handle(UiEvent{
        .kind = UiEventKind::device, .size = {1200, 800}, .hasPointer = true, .fullScreen = screen == Screen::full});
    page.settle();
  }
};

TEST_F(DesktopChromeTest, TheStatusItemShowsItsTitleAndMenuAndAClickChoosesTheItem) {
  std::shared_ptr<appkit::StatusItem> item = appkit::StatusBar::system().statusItem();
  // No buttonChanged() is needed yet: the strip does not exist, and its first render reads the
  // title directly.
  item->button.title = " 25m";
  std::vector<std::string> chosen;
  // The entries sit at indexes 0, 1 and 2 with the separator counted, so tapping the quit row must
  // reach choose(2).
  item->setMenu(
      {.items = {{.title = "Now · Physics", .boldTitle = true, .isEnabled = false},
                 appkit::MenuItem::separator(),
                 {.title = "Quit Quorvel", .keyEquivalent = "q", .action = [&](const appkit::MenuItem& entry) {
                    chosen.push_back(entry.title);
                  }}}});
  ViewTester strip([](ViewContext&) { return DesktopStatusItems(); }, desktop());
  EXPECT_TRUE(strip.shows(" 25m"));
  EXPECT_TRUE(strip.shows("Now · Physics"));
  EXPECT_TRUE(strip.shows("Ctrl+Q"));
  strip.tap(ViewTester::text("Quit Quorvel"));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Quit Quorvel"}));

  item->button.title = " 24m";
  // Writing the title field signals nothing by itself. This call runs the bar's observers, which
  // post a revision bump to the main queue, and settling the page then draws the new title.
  item->buttonChanged();
  strip.settle();
  EXPECT_TRUE(strip.shows(" 24m")) << "a change of the item draws the strip again";
}

TEST_F(DesktopChromeTest, TheToolbarStripEntersFullScreenAndThePageReportMovesTheWindow) {
  appkit::Window& window = *desktopMainWindow();
  // Set before the page is built, so the first render already includes the toolbar strip.
  window.toolbar = std::make_shared<appkit::Toolbar>(appkit::Toolbar{.identifier = "QuorvelToolbar"});
  std::vector<std::string> events;
  // The recorded text encodes the order: "will" means the style mask had not changed yet when the
  // event came, and "did" below means it already had. A swapped order would record "will-late" or
  // "did-early".
  window.addObserver(appkit::WindowEvent::willEnterFullScreen,
                     [&] { events.push_back(window.styleMask.fullScreen ? "will-late" : "will"); });
  window.addObserver(appkit::WindowEvent::didEnterFullScreen,
                     [&] { events.push_back(window.styleMask.fullScreen ? "did" : "did-early"); });
  window.addObserver(appkit::WindowEvent::didExitFullScreen, [&] { events.push_back("exit"); });
  ViewTester page([](ViewContext&) { return windowLayout(); }, desktop());
  // The width comes from the report that the tracker sends when it first appears.
  EXPECT_EQ(window.width, 1200);
  page.tap(ViewTester::label("Enter Full Screen"));
  ASSERT_FALSE(page.commands().empty());
  // The tap has only asked the page for full screen; the window itself changes with the device
  // report that follows.
  EXPECT_EQ(page.commands().back(), (ViewCommands::Command{"fullScreen", "enter", {}, false}));

  reportScreen(page, Screen::full);
  EXPECT_TRUE(window.styleMask.fullScreen);
  EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
  EXPECT_FALSE(page.exists(ViewTester::label("Enter Full Screen"))) << "no toolbar in full screen";
  reportScreen(page, Screen::full);
  EXPECT_EQ(events.size(), 2u) << "a report without a change sends no event";
  reportScreen(page, Screen::windowed);
  // Leaving also posts willExitFullScreen, but nothing here observes it, so the list grows from
  // two entries to three.
  EXPECT_EQ(events.back(), "exit");
  EXPECT_TRUE(page.exists(ViewTester::label("Enter Full Screen")));

  window.toolbar->isVisible = false;
  // isVisible is a plain field, so the redraw has to be requested explicitly.
  appkit::Application::shared().setNeedsDisplay();
  page.settle();
  EXPECT_FALSE(page.exists(ViewTester::label("Enter Full Screen"))) << "the app hid its toolbar";
  EXPECT_TRUE(page.shows("Today"));
}

TEST_F(DesktopChromeTest, AMessageBoxShowsWithItsLinkUntilOkCloses) {
  ViewTester page([](ViewContext&) { return windowLayout(); }, desktop());
  // Presented after the page was built, so this also covers the redraw that an alert triggers.
  appkit::Application::shared().presentAlert({.title = "Quorvel 2.0.0 is available",
                                              .message = "You have 1.0.0.",
                                              .linkTitle = "Open the download page",
                                              .linkURL = "https://quorvel.app"});
  page.settle();
  EXPECT_TRUE(page.shows("Quorvel 2.0.0 is available"));
  EXPECT_TRUE(page.shows("Open the download page"));
  page.tap(ViewTester::text("OK"));
  EXPECT_FALSE(page.shows("Quorvel 2.0.0 is available"));
  EXPECT_TRUE(page.shows("Today"));
}

}  // namespace
}  // namespace quorvel
