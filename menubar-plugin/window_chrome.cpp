// The app window's chrome and full screen, the second job of the plug-in's principal class.
#include <array>
#include <string_view>

#include "menubar-plugin/quor_orrelink.h"
#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"

namespace quorvel {

namespace {

using appkit::Window;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The limit itself is excluded: a window 300 wide is passed over, one 301 wide is taken.
bool isShownAndWide(const Window& window) { return window.isVisible && window.width > appWindowMinimumWidth; }

constexpr std::array<std::string_view, 6> hiddenTitlebarKinds{"NSTitlebarBackgroundView", "NSVisualEffectView",
                                                              "NSGlassEffectView",        "NSScrollPocket",
                                                              "NSTitlebarSeparatorView",  "_NSTitlebarDecorationView"};

// Hides the topmost matching view on each branch and goes no deeper there, since a hidden view
// hides its subviews as well.
void hideTitlebarViews(appkit::FrameView& view) {
  for (std::string_view kind : hiddenTitlebarKinds)
    if (view.kind == kind) {
      view.isHidden = true;
      return;
    }
  for (const auto& subview : view.subviews) hideTitlebarViews(*subview);
}

bool isStyled(const Window& window) {
  return window.titlebarAppearsTransparent && window.styleMask.fullSizeContentView;
}

}  // namespace

// Looks for the exact kind among all windows first, so the app's own window wins even if another
// wide window is listed before it. The second pass takes the first visible, wide window whose kind
// does not mark it as a status bar, full-screen or toolbar window. Gives null when neither pass
// finds one.
std::shared_ptr<Window> QuorOrrelink::appWindow() {
  const auto& windows = appkit::Application::shared().windows();
  for (const auto& window : windows)
    if (isShownAndWide(*window) && window->kind == appWindowKind) return window;
  for (const auto& window : windows)
    if (isShownAndWide(*window) && !contains(window->kind, "StatusBar") && !contains(window->kind, "FullScreen") &&
        !contains(window->kind, "Toolbar"))
      return window;
  return nullptr;
}

void QuorOrrelink::styleEarly(Window& window) {
  if (window.kind != appWindowKind || window.width <= appWindowMinimumWidth) return;
  const std::shared_ptr<Window> styled = styledWindow.lock();
  // This runs at window updates, so a window that is already done must return here; otherwise each
  // update would style it again.
  if (styled.get() == &window && window.titlebarAppearsTransparent) return;
  // The window is one of the application's; find its owner to keep it alive in the delayed step.
  std::shared_ptr<Window> owned;
  for (const auto& candidate : appkit::Application::shared().windows())
    if (candidate.get() == &window) owned = candidate;
  if (!owned) return;
  // A window in full screen or with a transparent title bar is styled without being hidden first.
  if (window.styleMask.fullScreen || window.titlebarAppearsTransparent) {
    styleWindow(owned);
    return;
  }
  // The window is kept invisible while its chrome changes, so the user does not see the standard
  // title bar turn into the styled one.
  window.alpha = 0;
  styleWindow(owned);
  // Owning the window here makes sure its alpha is set back to 1 even if the application drops it
  // during the delay.
  appkit::RunLoop::main().asyncAfter(earlyStyleOpaqueDelay, [owned] {
    owned->alpha = 1;
    appkit::Application::shared().setNeedsDisplay();
  });
}

// Takes the given window or, for null, the one appWindow() finds. Calls that find the same window
// still styled end early, which keeps the timer's calls cheap; if the app has undone the title bar
// settings, they are applied again.
void QuorOrrelink::styleWindow(std::shared_ptr<Window> given) {
  const std::shared_ptr<Window> window = given ? std::move(given) : appWindow();
  if (!window) return;
  if (styledWindow.lock() == window && isStyled(*window)) return;
  styledWindow = window;
  window->titleVisibility = appkit::TitleVisibility::hidden;
  window->titlebarAppearsTransparent = true;
  window->styleMask.fullSizeContentView = true;
  // A toolbar the window already has is kept; only a missing one is replaced by an empty one.
  if (!window->toolbar) {
    window->toolbar = std::make_shared<appkit::Toolbar>(
        appkit::Toolbar{.identifier = appToolbarIdentifier, .showsBaselineSeparator = false});
    window->toolbarStyle = appkit::ToolbarStyle::unified;
  }
  // The stored default wins over the value in memory, which stays as it is when the key is absent.
  if (const std::optional<bool> wanted =
          appkit::Application::shared().standardDefaultsBoolean("QuorWindowToolbarVisible"))
    toolbarVisible = *wanted;
  if (window->toolbar) window->toolbar->isVisible = toolbarVisible;
  const std::weak_ptr<QuorOrrelink> weakSelf = weak_from_this();
  const std::weak_ptr<Window> weakWindow = window;
  // Turns a member function into an observer that holds neither the plug-in nor the window. It
  // does nothing once either is gone, and the window's own observer does not keep the window
  // alive.
  const auto withBoth = [weakSelf, weakWindow](void (QuorOrrelink::*step)(Window&)) {
    return [weakSelf, weakWindow, step] {
      const std::shared_ptr<QuorOrrelink> self = weakSelf.lock();
      const std::shared_ptr<Window> live = weakWindow.lock();
      if (self && live) ((*self).*step)(*live);
    };
  };
  window->addObserver(appkit::WindowEvent::willEnterFullScreen, withBoth(&QuorOrrelink::enterFullScreen));
  window->addObserver(appkit::WindowEvent::didEnterFullScreen, [] { clearFullScreenTitlebar(); });
  // From here until the exit has finished, syncFullScreen() stands aside; a style mask that still
  // says full screen would otherwise make it enter again and take the toolbar away.
  window->addObserver(appkit::WindowEvent::willExitFullScreen, [weakSelf] {
    if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->leavingFullScreen = true;
  });
  window->addObserver(appkit::WindowEvent::didExitFullScreen, withBoth(&QuorOrrelink::leaveFullScreen));
  applyToolbarVisibility();
  // Catches a window that was in full screen before the observers were added.
  syncFullScreen();
  // One timer serves the instance, however many windows it styles in turn.
  if (!syncStarted) {
    syncStarted = true;
    appkit::RunLoop::main().scheduledTimer(fullScreenSyncInterval, [weakSelf] {
      if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->syncFullScreen();
    });
  }
  appkit::Application::shared().setNeedsDisplay();
}

// Compares the window's real state with inFullScreen and makes up for a change no event reported.
// In full screen a toolbar that has come back is removed again, and otherwise only the title bar
// is cleared.
void QuorOrrelink::syncFullScreen() {
  const std::shared_ptr<Window> window = appWindow();
  if (!window || leavingFullScreen) return;
  if (window->styleMask.fullScreen) {
    if (window->toolbar || !inFullScreen) enterFullScreen(*window);
    else clearFullScreenTitlebar();
  } else if (inFullScreen) {
    leaveFullScreen(*window);
  }
}

void QuorOrrelink::setToolbar(const Notification& note) {
  const auto visible = note.userInfo.find("visible");
  // Only an explicit false hides the toolbar: a missing key, 0 or "no" all count as visible.
  const bool wanted = !(visible != note.userInfo.end() && visible->is_boolean() && !visible->get<bool>());
  appkit::RunLoop::main().async([self = shared_from_this(), wanted] {
    self->toolbarVisible = wanted;
    self->applyToolbarVisibility();
  });
}

void QuorOrrelink::applyToolbarVisibility() const {
  const std::shared_ptr<Window> window = appWindow();
  if (!window || !window->toolbar) return;
  // Full screen hides the toolbar whatever the app asked for, but toolbarVisible keeps the wish
  // for the way back.
  window->toolbar->isVisible = toolbarVisible && !window->styleMask.fullScreen;
  appkit::Application::shared().setNeedsDisplay();
}

void QuorOrrelink::enterFullScreen(Window& window) {
  // Saved only when there is one, so a repeated call does not overwrite the saved toolbar with
  // null.
  if (window.toolbar) savedToolbar = window.toolbar;
  window.toolbar.reset();
  window.titlebarSeparatorStyle = appkit::TitlebarSeparatorStyle::none;
  clearFullScreenTitlebar();
  appkit::Application::shared().setNeedsDisplay();
  // The steps above may run again at each sync, but the app is told only once per entry.
  if (inFullScreen) return;
  inFullScreen = true;
  NotificationCenter::defaultCenter().post("QuorWindowFullScreen", {{"full", true}});
}

void QuorOrrelink::leaveFullScreen(Window& window) {
  // Cleared before the early return; if it stayed set, syncFullScreen() would go on doing nothing.
  leavingFullScreen = false;
  if (!inFullScreen) return;
  inFullScreen = false;
  if (savedToolbar) {
    // The exchange also empties savedToolbar, so the next entry starts with nothing saved.
    window.toolbar = std::exchange(savedToolbar, nullptr);
    window.toolbarStyle = appkit::ToolbarStyle::unified;
  }
  // Comes after the toolbar is back in place, because it does nothing for a window without one.
  applyToolbarVisibility();
  NotificationCenter::defaultCenter().post("QuorWindowFullScreen", {{"full", false}});
}

void QuorOrrelink::clearFullScreenTitlebar() {
  for (const auto& window : appkit::Application::shared().windows()) {
    if (!contains(window->kind, "FullScreen") || contains(window->kind, "MouseDetection")) continue;
    window->isOpaque = false;
    window->hasClearBackground = true;
    // The search starts above the content view where it can, since title bar views lie outside the
    // content view.
    const std::shared_ptr<appkit::FrameView> start =
        window->contentSuperview ? window->contentSuperview : window->contentView;
    if (start) hideTitlebarViews(*start);
  }
}

}  // namespace quorvel
