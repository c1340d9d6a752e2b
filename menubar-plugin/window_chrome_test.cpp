/*
 * Checks how the plug-in restyles application windows, using fake appkit windows and a clock the
 * tests move by hand. Windows reach the plug-in by a windowDidUpdate call, by being there when it
 * starts, or through its restyle timer. Full-screen changes arrive as window events and are also
 * picked up by a periodic sync. The results are read back from the window's own fields and from
 * `posted`, the list of messages sent out.
 */
#include "menubar-plugin/plug_in_test_fixture.h"
#include "menubar-plugin/quor_orrelink.h"
#include "menubar-plugin/quor_updater.h"
#include "platform/defaults/defaults.h"

namespace quorvel {
namespace {

class WindowChromeTest : public PlugInTest {
protected:
  WindowChromeTest() {
    // The page's own window stays out of these tests: too narrow to be the app window.
    desktopMainWindow()->width = 0;
    desktopMainWindow()->isVisible = false;
  }

  // Settling after creation is enough for the first full-screen sync to run, so a window added
  // before this call can already have been announced on return. Windows added later need
  // windowDidUpdate or a timer step.
  std::shared_ptr<QuorOrrelink> startPlugIn() {
    std::shared_ptr<QuorOrrelink> plugIn = QuorOrrelink::create(std::make_shared<QuorUpdater>());
    settle();
    return plugIn;
  }

  // The style mask changes between the two events, so a handler of the first still sees a windowed
  // mask and a handler of the second sees full screen.
  static void enterFullScreen(appkit::Window& window) {
    window.post(appkit::WindowEvent::willEnterFullScreen);
    window.styleMask.fullScreen = true;
    window.post(appkit::WindowEvent::didEnterFullScreen);
  }
  static void leaveFullScreen(appkit::Window& window) {
    window.post(appkit::WindowEvent::willExitFullScreen);
    window.styleMask.fullScreen = false;
    window.post(appkit::WindowEvent::didExitFullScreen);
  }

  // True only when the three attributes hold together; a false result says no more than that at
  // least one is missing. Toolbar and alpha are checked separately.
  static bool styled(const appkit::Window& window) {
    return window.titlebarAppearsTransparent && window.styleMask.fullSizeContentView &&
           window.titleVisibility == appkit::TitleVisibility::hidden;
  }
};

TEST_F(WindowChromeTest, OnlyAWideAppWindowIsStyledEarlyButTheRestyleTimerFallsBackToAnother) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  auto narrow = addWindow("UINSWindow", 300);
  auto other = addWindow("NSPanel", 800);
  // Neither window qualifies for early styling: the first has the right class but is only 300
  // wide, the second is 800 wide but of another class.
  appkit::Application::shared().windowDidUpdate(*narrow);
  appkit::Application::shared().windowDidUpdate(*other);
  EXPECT_FALSE(styled(*narrow));
  EXPECT_FALSE(styled(*other));
  advance(restyleInterval);
  EXPECT_FALSE(styled(*narrow)) << "300 points is not wider than 300";
  EXPECT_TRUE(styled(*other)) << "with no window of the app's kind the timer takes the first wide one";
  // An assertion rather than an expectation, because the lines below dereference the toolbar.
  ASSERT_TRUE(other->toolbar);
  EXPECT_EQ(other->toolbar->identifier, "QuorvelToolbar");
  EXPECT_FALSE(other->toolbar->showsBaselineSeparator);
  EXPECT_EQ(other->toolbarStyle, appkit::ToolbarStyle::unified);
}

TEST_F(WindowChromeTest, AWindowMetFirstIsHiddenWhileStyledAndShownAQuarterSecondLater) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  auto window = addWindow("UINSWindow", 1200);
  appkit::Application::shared().windowDidUpdate(*window);
  EXPECT_TRUE(styled(*window));
  EXPECT_EQ(window->alpha, 0);
  // 0.2 s falls short of the quarter second; the next 0.05 s completes it.
  advance(0.2);
  EXPECT_EQ(window->alpha, 0);
  advance(0.05);
  EXPECT_EQ(window->alpha, 1);
  appkit::Application::shared().windowDidUpdate(*window);
  settle();
  EXPECT_EQ(window->alpha, 1) << "a styled window is left alone";
}

TEST_F(WindowChromeTest, TheToolbarFollowsTheAppAndHidesInFullScreen) {
  // Set before the plug-in starts, because the flag is expected to be loaded by the time
  // startPlugIn() returns.
  Defaults::standard().setBoolean("QuorWindowToolbarVisible", false);
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  EXPECT_FALSE(plugIn->toolbarVisible) << "the first value comes from the standard defaults";
  auto window = addWindow("UINSWindow", 1200);
  appkit::Application::shared().windowDidUpdate(*window);
  ASSERT_TRUE(window->toolbar);
  EXPECT_FALSE(window->toolbar->isVisible);

  NotificationCenter::defaultCenter().post("QuorWindowToolbar");
  settle();
  EXPECT_TRUE(window->toolbar->isVisible) << "no userInfo counts as visible";
  // The flag here is the text "no", not a boolean false, so the toolbar stays visible.
  NotificationCenter::defaultCenter().post("QuorWindowToolbar", {{"visible", "no"}});
  settle();
  EXPECT_TRUE(window->toolbar->isVisible) << "only a false flag hides it";

  // Holding the pointer lets the test tell the same toolbar being put back from a new one being
  // made.
  const std::shared_ptr<appkit::Toolbar> toolbar = window->toolbar;
  enterFullScreen(*window);
  EXPECT_EQ(window->toolbar, nullptr) << "full screen takes the toolbar away";
  leaveFullScreen(*window);
  EXPECT_EQ(window->toolbar, toolbar);
  EXPECT_TRUE(window->toolbar->isVisible);
}

TEST_F(WindowChromeTest, FullScreenIsToldOncePerEntryAndLeavingWithoutEnteringTellsNothing) {
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  auto window = addWindow("UINSWindow", 1200);
  appkit::Application::shared().windowDidUpdate(*window);
  leaveFullScreen(*window);
  advance(fullScreenSyncInterval);
  EXPECT_TRUE(posted.empty());

  enterFullScreen(*window);
  // The toolbar comes back while in full screen: the sync takes it away again, quietly.
  window->toolbar = std::make_shared<appkit::Toolbar>();
  // Two sync rounds in full screen, yet one message is expected: a repeated announcement would
  // show up as a second entry.
  advance(fullScreenSyncInterval);
  advance(fullScreenSyncInterval);
  EXPECT_EQ(window->toolbar, nullptr);
  EXPECT_EQ(posted, (std::vector<std::string>{R"(QuorWindowFullScreen {"full":true})"}));

  // Leaving is spelled out here instead of calling leaveFullScreen(), so that a sync can fall
  // between the two events.
  window->post(appkit::WindowEvent::willExitFullScreen);
  window->styleMask.fullScreen = false;
  advance(fullScreenSyncInterval);
  EXPECT_EQ(posted.size(), 1u) << "the sync waits while the window is leaving";
  // No time passes after this event, so the message must come from the event itself and not from a
  // later sync.
  window->post(appkit::WindowEvent::didExitFullScreen);
  EXPECT_EQ(posted, (std::vector<std::string>{R"(QuorWindowFullScreen {"full":true})",
                                              R"(QuorWindowFullScreen {"full":false})"}));
}

TEST_F(WindowChromeTest, AWindowAlreadyInFullScreenIsAnnouncedByTheFirstSync) {
  auto window = addWindow("UINSWindow", 1200);
  window->styleMask.fullScreen = true;
  window->titlebarAppearsTransparent = true;
  std::shared_ptr<QuorOrrelink> plugIn = startPlugIn();
  EXPECT_EQ(posted, (std::vector<std::string>{R"(QuorWindowFullScreen {"full":true})"}));
  EXPECT_EQ(window->alpha, 1) << "a window in full screen is styled without hiding it";
}

TEST_F(WindowChromeTest, InFullScreenTheSystemWindowsLoseTheirTitleBarViews) {
  auto fullScreenWindow = addWindow("NSToolbarFullScreenWindow", 1200);
  auto detection = addWindow("NSFullScreenMouseDetectionWindow", 1200);
  auto decoration = std::make_shared<appkit::FrameView>(appkit::FrameView{.kind = "_NSTitlebarDecorationView"});
  auto inside = std::make_shared<appkit::FrameView>(appkit::FrameView{.kind = "NSVisualEffectView"});
  auto background =
      std::make_shared<appkit::FrameView>(appkit::FrameView{.kind = "NSTitlebarBackgroundView", .subviews = {inside}});
  auto kept = std::make_shared<appkit::FrameView>(appkit::FrameView{.kind = "NSView", .subviews = {decoration}});
  fullScreenWindow->contentSuperview =
      std::make_shared<appkit::FrameView>(appkit::FrameView{.kind = "NSThemeFrame", .subviews = {background, kept}});
  // Static, so no plug-in is started. The walk goes down from contentSuperview: it hides
  // `background` and stops there, but passes through the plain `kept` view to reach `decoration`.
  QuorOrrelink::clearFullScreenTitlebar();
  EXPECT_FALSE(fullScreenWindow->isOpaque);
  EXPECT_TRUE(fullScreenWindow->hasClearBackground);
  EXPECT_TRUE(background->isHidden);
  EXPECT_FALSE(inside->isHidden) << "a hidden view's subviews are not visited";
  EXPECT_FALSE(kept->isHidden);
  EXPECT_TRUE(decoration->isHidden);
  EXPECT_TRUE(detection->isOpaque) << "the mouse-detection window is not one of them";
}

}  // namespace
}  // namespace quorvel
