#pragma once
// A desktop window as the menu-bar plug-in styles it: its kind (the class name the
// desktop gives it; the app's own window is "UINSWindow"), width, visibility, alpha,
// style bits, title-bar look and toolbar, and the full-screen events it sends. The
// app's page mirrors the main window: the toolbar shows as the window's title strip,
// and full screen is the browser's.
//
//   window->toolbar = std::make_shared<Toolbar>(Toolbar{.identifier = "QuorvelToolbar"});
//   window->addObserver(WindowEvent::willEnterFullScreen, [] { ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::appkit {

struct Toolbar {
  std::string identifier;
  bool showsBaselineSeparator = true;
  bool isVisible = true;
};

// A view of a window's frame, known to the plug-in only by its kind and whether it is hidden.
struct FrameView {
  std::string kind;
  bool isHidden = false;
  std::vector<std::shared_ptr<FrameView>> subviews;
};

enum class WindowEvent { willEnterFullScreen, didEnterFullScreen, willExitFullScreen, didExitFullScreen };
enum class TitleVisibility { visible, hidden };
enum class ToolbarStyle { automatic, unified };
enum class TitlebarSeparatorStyle { automatic, none };

struct StyleMask {
  bool fullScreen = false;
  bool fullSizeContentView = false;
  friend bool operator==(const StyleMask&, const StyleMask&) = default;
};

class Window {
public:
  explicit Window(std::string kind) : kind(std::move(kind)) {}

  const std::string kind;
  double width = 0;
  bool isVisible = true;
  double alpha = 1;
  bool isOpaque = true;
  bool hasClearBackground = false;
  StyleMask styleMask;
  TitleVisibility titleVisibility = TitleVisibility::visible;
  bool titlebarAppearsTransparent = false;
  std::shared_ptr<Toolbar> toolbar;
  ToolbarStyle toolbarStyle = ToolbarStyle::automatic;
  TitlebarSeparatorStyle titlebarSeparatorStyle = TitlebarSeparatorStyle::automatic;
  // The frame's view tree: the content view and the view it sits in.
  std::shared_ptr<FrameView> contentView;
  std::shared_ptr<FrameView> contentSuperview;

  // Observers of this window's events, delivered on the main thread; kept for the window's life.
  void addObserver(WindowEvent event, std::function<void()> observer);
  void post(WindowEvent event) const;

private:
  std::vector<std::pair<WindowEvent, std::function<void()>>> observers;
};

}  // namespace quorvel::appkit
