/*
 * Keeps the status item in step with what the app posts and sends the user's choices back. An
 * update only replaces the stored title, header and items; the menu is built from that state in a
 * later step on the main run loop, so an update that arrives before the status item exists is kept
 * and shown once the item is made. Observers and menu actions hold the instance weakly, while the
 * queued steps and the restyle timer hold it strongly.
 */
#include "menubar-plugin/quor_orrelink.h"

#include "menubar-plugin/quor_updater.h"
#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"

namespace quorvel {

namespace {

using Json = nlohmann::json;
using appkit::PathElement;
using appkit::PathPoint;

// A missing key and a value that is not a string both give the fallback, so {"title": 3} reads as
// an empty title instead of raising a type error.
std::string stringOr(const Json& object, const char* key, std::string fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// The logo's path in its design space, 306 units wide.
const std::vector<PathElement>& logoDesign() {
  using Kind = PathElement::Kind;
  // A curve lists its end point first and then its two control points; its start is the end of the
  // element before it. The second move begins a separate stroke, so the elements must stay in this
  // order.
  static const std::vector<PathElement> design{
      {Kind::move, {306, 82.4747311}},
      {Kind::line, {54.9879278, 82.4747311}},
      {Kind::curve, {0, 137.462659}, {24.6189338, 82.4747311}, {0, 107.093665}},
      {Kind::curve, {54.9879278, 192.450587}, {0, 167.831653}, {24.6189338, 192.450587}},
      {Kind::line, {90.4712423, 192.450587}},
      {Kind::curve, {144.490614, 246.469958}, {120.305318, 192.450587}, {144.490614, 216.635883}},
      {Kind::curve, {90.4712423, 300.48933}, {144.490614, 276.304034}, {120.305318, 300.48933}},
      {Kind::line, {0, 300.48933}},
      {Kind::move, {223.060454, 0}},
      {Kind::line, {223.060454, 217.549785}},
      {Kind::curve, {306, 300.48933}, {223.060454, 263.356031}, {260.193754, 300.48933}},
  };
  return design;
}

}  // namespace

// The instance must be owned by a shared_ptr before start() runs, because start() calls
// weak_from_this() and shared_from_this(), which do not work inside the constructor.
std::shared_ptr<QuorOrrelink> QuorOrrelink::create(std::shared_ptr<QuorUpdater> updater) {
  if (!updater) updater = QuorUpdater::shared();
  std::shared_ptr<QuorOrrelink> instance(new QuorOrrelink(std::move(updater)));
  instance->start();
  return instance;
}

void QuorOrrelink::start() {
  appkit::Application& application = appkit::Application::shared();
  // With no stored choice the toolbar counts as visible.
  toolbarVisible = application.standardDefaultsBoolean("QuorWindowToolbarVisible").value_or(true);
  const std::weak_ptr<QuorOrrelink> weakSelf = weak_from_this();
  NotificationCenter& center = NotificationCenter::defaultCenter();
  // The handlers lock a weak reference at each posting, so one that arrives after the instance is
  // gone does nothing.
  center.addObserver("QuorMenuBarUpdate", NotificationCenter::Delivery::postingThread,
                     [weakSelf](const Notification& note) {
                       if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->update(note);
                     });
  center.addObserver("QuorWindowToolbar", NotificationCenter::Delivery::postingThread,
                     [weakSelf](const Notification& note) {
                       if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->setToolbar(note);
                     });
  application.addWindowDidUpdateObserver([weakSelf](appkit::Window& window) {
    if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->styleEarly(window);
  });
  // Windows that are already open are styled now instead of waiting for their next update.
  for (const std::shared_ptr<appkit::Window>& window : application.windows()) styleEarly(*window);
  // The status item is made only after start() has returned. The closure owns the instance, so it
  // stays alive until then even if the caller drops it.
  appkit::RunLoop::main().async([self = shared_from_this()] { self->createStatusItem(); });
}

void QuorOrrelink::createStatusItem() {
  // The updater is started before the first rebuild, which asks it whether to add the update item.
  updater->start();
  std::shared_ptr<appkit::StatusItem> item = appkit::StatusBar::system().statusItem();
  appkit::StrokedImage logo = menuBarLogo();
  logo.isTemplate = true;
  logo.accessibilityDescription = "Quorvel";
  item->button.image = std::move(logo);
  item->button.imagePosition = appkit::ImagePosition::leading;
  // Must be set before rebuild(), which returns at once while there is no status item.
  statusItem = std::move(item);
  rebuild();
  // A null window makes styleWindow look up the app's window on each tick, so one that opens later
  // is found too. The closure keeps the instance alive as long as the timer keeps the closure.
  appkit::RunLoop::main().scheduledTimer(restyleInterval, [self = shared_from_this()] { self->styleWindow(nullptr); });
}

void QuorOrrelink::update(const Notification& note) {
  // The centre gives an empty object for a posting without userInfo.
  if (note.userInfo.empty()) return;
  const Json& info = note.userInfo;
  // Each update replaces the whole state and is not merged: a posting with only a title clears the
  // header and the items.
  title = stringOr(info, "title", "");
  header.clear();
  if (const auto lines = info.find("header"); lines != info.end() && lines->is_array())
    for (const Json& line : *lines)
      if (line.is_string()) header.push_back(line.get<std::string>());
  const auto described = info.find("items");
  items = described != info.end() && described->is_array() ? *described : Json::array();
  // Only the rebuild is deferred. If two updates arrive before the run loop gets to it, both
  // rebuilds show the later one's values.
  appkit::RunLoop::main().async([self = shared_from_this()] { self->rebuild(); });
}

// Builds the whole menu anew from the stored state, so it can be called at any time and as often
// as needed.
void QuorOrrelink::rebuild() {
  if (!statusItem) return;
  // The leading space sets the text off from the logo: "25m" becomes " 25m", while an empty title
  // adds nothing and leaves the logo alone.
  statusItem->button.title = title.empty() ? "" : " " + title;
  statusItem->buttonChanged();
  appkit::Menu menu;
  for (std::size_t index = 0; index < header.size(); ++index)
    menu.items.push_back({.title = header[index], .boldTitle = index == 0, .isEnabled = false});
  const std::weak_ptr<QuorOrrelink> weakSelf = weak_from_this();
  // Malformed entries are skipped one by one, and the rest of the menu is still built.
  for (const Json& element : items) {
    if (!element.is_object()) continue;
    // Only a true boolean makes a separator; an entry with "separator": false goes on to be read
    // as an ordinary item.
    if (const auto separator = element.find("separator");
        separator != element.end() && separator->is_boolean() && separator->get<bool>()) {
      menu.items.push_back(appkit::MenuItem::separator());
      continue;
    }
    const auto id = element.find("id");
    const auto itemTitle = element.find("title");
    // Both strings are required: the title is what the user sees, and the id is what choose() acts
    // on.
    if (id == element.end() || !id->is_string() || itemTitle == element.end() || !itemTitle->is_string()) continue;
    appkit::MenuItem item{.title = itemTitle->get<std::string>(),
                          .keyEquivalent = stringOr(element, "key", ""),
                          .representedObject = id->get<std::string>(),
                          .action = [weakSelf](const appkit::MenuItem& chosen) {
                            if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->choose(chosen);
                          }};
    if (const auto symbol = element.find("symbol"); symbol != element.end() && symbol->is_string())
      item.symbolName = symbol->get<std::string>();
    menu.items.push_back(std::move(item));
  }
  // Asked at each rebuild, so a change in the updater shows in the menu only after the next one.
  if (updater->canCheck()) {
    menu.items.push_back(appkit::MenuItem::separator());
    menu.items.push_back({.title = "Check for Updates\u2026", .action = [weakSelf](const appkit::MenuItem&) {
                            if (const std::shared_ptr<QuorOrrelink> self = weakSelf.lock()) self->checkForUpdates();
                          }});
  }
  statusItem->setMenu(std::move(menu));
}

// An item without an id is ignored. "quit" is handled here and never posted to the app.
void QuorOrrelink::choose(const appkit::MenuItem& item) {
  if (!item.representedObject) return;
  const std::string& id = *item.representedObject;
  if (id == "quit") {
    appkit::Application::shared().terminate();
    return;
  }
  // The app is brought forward before it is told of the choice.
  appkit::Application::shared().activate(true);
  NotificationCenter::defaultCenter().post("QuorMenuBarAction", {{"id", id}});
}

void QuorOrrelink::checkForUpdates() { updater->check(); }

// Scales the 306-unit design to 15 points and centres it in the 18-point square. Across, x runs
// from 1.5 to 16.5; down, the design's 300.48933 units become about 14.73 points, so y runs from
// about 1.635 to 16.365. The line width is given in points and is not scaled.
appkit::StrokedImage QuorOrrelink::menuBarLogo() {
  const auto place = [](PathPoint point) {
    constexpr double scale = 15.0 / 306.0;
    return PathPoint{point.x * scale + 1.5, point.y * scale + 1.6350654411764705};
  };
  appkit::StrokedImage logo{.width = 18, .height = 18, .lineWidth = 2, .roundCapsAndJoins = true};
  for (const PathElement& element : logoDesign())
    logo.path.push_back(PathElement{.kind = element.kind,
                                    .end = place(element.end),
                                    .control1 = place(element.control1),
                                    .control2 = place(element.control2)});
  return logo;
}

}  // namespace quorvel
