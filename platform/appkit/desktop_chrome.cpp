/*
 * Turns the shared desktop state (status items, main window, alert) into views. That state is
 * plain data, so each component reads desktopRevision() while it renders and is drawn again when
 * the counter moves. Control flows back through clicks and reports: a menu row calls choose() on
 * its status item, OK dismisses the alert, the toolbar button sends a page command, and the window
 * tracker hands the page's size, visibility and full-screen flag to applyPageWindowReport().
 */
#include "platform/appkit/desktop_chrome.h"

#include <cctype>

#include "platform/appkit/application.h"
#include "platform/appkit/desktop_integration.h"
#include "platform/appkit/status_bar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

using namespace views;

// The desktop's label and window colours in both appearances.
const DynamicColor labelColor{Color::black(), Color::white()};
const DynamicColor secondaryLabelColor{Color::rgb(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.6),
                                       Color::rgb(235 / 255.0, 235 / 255.0, 245 / 255.0, 0.6)};
const DynamicColor windowColor{Color::white(), Color::hex(0x1C1C1E)};

Path strokedPath(const appkit::StrokedImage& image) {
  Path path({image.width, image.height});
  for (const appkit::PathElement& element : image.path) {
    const Point end{element.end.x, element.end.y};
    switch (element.kind) {
      case appkit::PathElement::Kind::move: path.moveTo(end); break;
      case appkit::PathElement::Kind::line: path.lineTo(end); break;
      // Only a curve reads the two control points; a move or a line uses the end point alone.
      case appkit::PathElement::Kind::curve:
        path.curveTo({element.control1.x, element.control1.y}, {element.control2.x, element.control2.y}, end);
        break;
    }
  }
  return path;
}

View buttonImage(const appkit::StrokedImage& image) {
  const LineCap cap = image.roundCapsAndJoins ? LineCap::round : LineCap::butt;
  const LineJoin join = image.roundCapsAndJoins ? LineJoin::round : LineJoin::miter;
  // A template image takes the strip's own text colour.
  View drawn = ShapeView(Shape::fromPath(strokedPath(image)));
  drawn.stroke(labelColor, StrokeStyle{.width = image.lineWidth, .cap = cap, .join = join})
      .frame({.width = image.width, .height = image.height});
  if (!image.accessibilityDescription.empty()) drawn.accessibilityLabel(image.accessibilityDescription);
  return drawn;
}

std::string keyText(const std::string& key) {
  std::string text = "Ctrl+";
  // The cast to unsigned char is required: std::toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes. The key "q" gives "Ctrl+Q".
  for (char character : key) text += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

View menuRow(const std::shared_ptr<appkit::StatusItem>& item, std::size_t index, const appkit::MenuItem& entry) {
  // A separator leaves here, so its title, key and action are never read.
  if (entry.isSeparator) return Divider();
  View title = Text(entry.title);
  if (entry.boldTitle) title.font(Font::system(13, FontWeight::bold));
  Views label;
  if (entry.symbolName) label.push_back(Image(*entry.symbolName));
  label.push_back(std::move(title));
  if (!entry.keyEquivalent.empty()) {
    label.push_back(Spacer(24));
    label.push_back(Text(keyText(entry.keyEquivalent)).foregroundStyle(secondaryLabelColor));
  }
  // The click handler holds the item weakly, so a row that is still on screen does not keep a
  // removed item alive; once the item is gone, the click does nothing.
  const std::weak_ptr<appkit::StatusItem> weakItem = item;
  View row = Button(HStack(6, VerticalAlignment::center, std::move(label)), [weakItem, index] {
    if (const std::shared_ptr<appkit::StatusItem> live = weakItem.lock()) live->choose(index);
  });
  // Mirrors the test in StatusItem::choose(): an entry that is switched off or has no action looks
  // disabled, and choose() would refuse it too.
  row.disabled(!entry.isEnabled || !entry.action);
  return row;
}

View statusItemView(const std::shared_ptr<appkit::StatusItem>& item) {
  Views label;
  if (item->button.image) label.push_back(buttonImage(*item->button.image));
  if (!item->button.title.empty()) label.push_back(Text(item->button.title).font(Font::system(TextStyle::subheadline)));
  Views rows;
  // Owning the menu here keeps its entries valid for the whole loop, even if setMenu() replaces
  // the item's menu.
  const std::shared_ptr<const appkit::Menu> menu = item->menu();
  // The row's index is its position in the menu with separators counted, which is the index
  // choose() expects. In a menu of title, separator, quit, the quit row passes 2.
  for (std::size_t index = 0; index < menu->items.size(); ++index)
    rows.push_back(menuRow(item, index, menu->items[index]));
  // The label's stack has no spacing, so any gap between image and title has to come from the
  // title itself, as in " 25m".
  return Menu(HStack(0, VerticalAlignment::center, std::move(label)), std::move(rows));
}

View alertBox(const appkit::Alert& alert) {
  Views parts{Text(alert.title).font(Font::system(TextStyle::headline)), Text(alert.message)};
  Views buttons{Spacer()};
  // The URL decides whether the link appears; a link title without a URL shows nothing.
  if (!alert.linkURL.empty()) buttons.push_back(Link(Text(alert.linkTitle), alert.linkURL));
  // Dismissing clears the alert and asks for a redraw, which bumps the revision; DesktopAlert then
  // renders an empty view in place of this box.
  buttons.push_back(Button("OK", [] { appkit::Application::shared().dismissAlert(); }));
  parts.push_back(HStack(12, VerticalAlignment::center, std::move(buttons)));
  View box = VStack(12, HorizontalAlignment::leading, std::move(parts));
  box.padding(20)
      .frame({.maxWidth = 420})
      .background(windowColor)
      .clipShape(Shape::roundedRectangle(12))
      .shadow(Color::black().opacity(0.25), 16)
      .accessibilityLabel("Message")
      .padding(Edges::top, 80);
  return box;
}

}  // namespace

View DesktopStatusItems() {
  return Component([](ViewContext&) {
    // The value is not used. Reading it during the render is what ties this component to later
    // changes; without the read, a new title or menu would not redraw the strip.
    desktopRevision().get();
    Views items;
    for (const std::shared_ptr<appkit::StatusItem>& item : appkit::StatusBar::system().items())
      items.push_back(statusItemView(item));
    return HStack(8, VerticalAlignment::center, std::move(items)).accessibilityLabel("Status items");
  });
}

// Reads the revision, so a component that calls this while rendering also follows later changes of
// the toolbar and the style mask. The toolbar pointer may be null and is tested before isVisible
// is read.
bool desktopToolbarShown(const Environment& environment) {
  desktopRevision().get();
  const appkit::Window& window = *desktopMainWindow();
  return environment.idiom == Idiom::desktop && window.toolbar && window.toolbar->isVisible &&
         !window.styleMask.fullScreen;
}

View DesktopToolbar() {
  return Component([](ViewContext& context) {
    if (!desktopToolbarShown(context.environment())) return EmptyView();
    // Captured by value below, because the click arrives after this render has returned.
    const PageCommands commands = context.pageCommands();
    // The click only sends a command. The window's style mask changes later, when the page reports
    // that it is full screen, and that report is what removes this strip.
    View enter = Button(Image("arrow.up.left.and.arrow.down.right"), [commands] { commands.setFullScreen(true); });
    enter.accessibilityLabel("Enter Full Screen").help("Enter Full Screen");
    View strip = HStack(8, VerticalAlignment::center, {std::move(enter), Spacer()});
    strip.padding(Edges::horizontal, 12)
        .frame({.height = desktopToolbarHeight, .maxWidth = infinity})
        .accessibilityLabel("Toolbar");
    return strip;
  });
}

View DesktopWindowTracking(View content) {
  return Component([content = std::move(content)](ViewContext& context) mutable {
    desktopRevision().get();
    const Environment& environment = context.environment();
    // A snapshot of the environment for this render. Any scene phase other than active counts as
    // not visible.
    const PageWindowReport report{.width = environment.windowSize.width,
                                  .visible = environment.scenePhase == ScenePhase::active,
                                  .fullScreen = environment.windowFullScreen};
    View tracker = EmptyView();
    // onAppear delivers the first report and onChange the later ones that differ. Applying a
    // report bumps the revision and so renders this component again, but the report is then equal
    // to the last one, onChange stays quiet and the cycle ends.
    tracker.onAppear([report] { applyPageWindowReport(report); })
        .onChange<PageWindowReport>(
            report, [](const PageWindowReport&, const PageWindowReport& now) { applyPageWindowReport(now); });
    // Copied rather than moved, since the component renders many times and needs its content again
    // on the next pass.
    View window = content;
    // The view's own handlers stay its own: the report rides on a background that draws nothing.
    window.background(std::move(tracker));
    const double alpha = desktopMainWindow()->alpha;
    // Opacity is applied only on the desktop and only below 1, so an opaque window gets no extra
    // modifier.
    if (environment.idiom == Idiom::desktop && alpha < 1) window.opacity(alpha);
    return window;
  });
}

View DesktopAlert() {
  return Component([](ViewContext&) {
    desktopRevision().get();
    const std::optional<appkit::Alert>& alert = appkit::Application::shared().presentedAlert();
    return alert ? alertBox(*alert) : EmptyView();
  });
}

}  // namespace quorvel
