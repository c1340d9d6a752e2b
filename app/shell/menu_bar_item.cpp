/*
 * Builds the menu-bar menu as JSON from the app model and carries chosen items back into that
 * model. menuBarMenu looks at the session first; signed in, it takes title and header from the
 * day's state and the items from the tabs and unread counts. MenuBarItem loads the plug-in, posts
 * that JSON through the default notification centre and receives chosen ids the same way. The
 * first menuBarObserveActions opens the gate for updates. The model is held weakly, so updates and
 * actions lock it first and do nothing once it is gone.
 */
#include "app/shell/menu_bar_item.h"

#include "app/model/app_model.h"
#include "app/shell/tab_screens.h"
#include "model/clock_time.h"
#include "platform/bundle/bundle.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/view/window_scenes.h"
#include "screens/10-today/next_class_state.h"
#include "stores/meetup_chat_store.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

using Json = nlohmann::json;

const Log& menuBarLog() {
  // The lines carry their own "MenuBarItem: " prefix, so the category is another name.
  static const Log log{"app.quorvel", "MenuBar"};
  return log;
}

const std::string dot = " \u00B7 ";
const std::string dash = "\u2013";

Json separator() { return {{"separator", true}}; }

// An empty symbol or key is left out of the object instead of being written as "", so Quit carries
// no "symbol" and Open no "key".
Json action(std::string id, std::string title, std::string symbol, std::string key = {}) {
  Json item = {{"id", std::move(id)}, {"title", std::move(title)}};
  if (!symbol.empty()) item["symbol"] = std::move(symbol);
  if (!key.empty()) item["key"] = std::move(key);
  return item;
}

Json quitItem() { return action("quit", "Quit Quorvel", "", "q"); }
Json openItem() { return action("open", "Open Quorvel", "macwindow"); }

// Adds the separator together with the room, so a class without one reads "11:20–12:40 · 40 min
// left" with no doubled dot.
std::string withRoom(std::string line, const ClassItem& item) {
  if (!item.room.empty()) line += dot + item.room;
  return line;
}

std::string startsAt(const std::string& label, const ClassItem& item) {
  return label + ": " + item.subject + " at " + item.start;
}

struct Summary {
  std::string title;
  std::vector<std::string> header;
};

// Picks the wording by the alternative the state holds. std::visit needs a matching overload for
// each, so a new alternative does not compile until it is described here.
Summary summaryOf(const NextClassState& state) {
  struct Describe {
    Summary operator()(const NextClassState::InMeetup& now) const {
      return {std::to_string(now.meetup.minutesLeft) + "m",
              {"In meetup" + dot + now.meetup.title, "Until " + now.meetup.end}};
    }
    Summary operator()(const NextClassState::InClass& now) const {
      const ClassItem& item = now.item;
      return {std::to_string(now.minutesLeft) + "m",
              {"Now" + dot + item.subject,
               withRoom(item.start + dash + item.end, item) + dot + std::to_string(now.minutesLeft) + " min left"}};
    }
    Summary operator()(const NextClassState::Next& next) const {
      const ClassItem& item = next.item;
      const std::string times = item.span ? item.timeRangeText() : item.start + dash + item.end;
      // The title shows the wait only up to an hour: 60 minutes gives "60m", 61 gives an empty
      // title. The header always has it, as "in 1h 1m".
      return {next.minutesUntil <= 60 ? std::to_string(next.minutesUntil) + "m" : std::string(),
              {"Next" + dot + item.subject, withRoom(times, item) + dot + "in " + durationText(next.minutesUntil)}};
    }
    Summary operator()(const NextClassState::Done& done) const {
      // The class count tells a day whose classes are over from one that had none. Either way a
      // second line follows when something is coming up.
      Summary summary{{}, {done.classCount > 0 ? "Day done" : "Nothing scheduled today"}};
      if (done.upcoming) summary.header.push_back(startsAt(done.upcoming->label, done.upcoming->item));
      return summary;
    }
    Summary operator()(const NextClassState::Later& later) const {
      return {{}, {"Nothing today", startsAt(later.label, later.item)}};
    }
  };
  return std::visit(Describe{}, state.value);
}

Json signedInItems(const AppModel& model) {
  Json items = Json::array({separator(), openItem(), separator()});
  // Every tab in the type's order, the cafeteria too: the menu does not follow the school.
  for (AppTab tab : allAppTabs)
    items.push_back(action("tab." + std::string(rawValue(tab)), std::string(title(tab)), std::string(tabSymbol(tab))));
  // Feed entries and chat messages share one figure: two unread entries and one unread message
  // give "Notifications (3)". At zero the brackets are dropped.
  const int unread = model.feed.unreadCount() + model.chat.totalUnread();
  items.push_back(separator());
  items.push_back(action("newClass", "New Class", "plus.rectangle.on.rectangle"));
  items.push_back(action("newEvent", "New Event", "calendar.badge.plus"));
  items.push_back(action("notifications",
                         unread >= 1 ? "Notifications (" + std::to_string(unread) + ")" : "Notifications", "bell"));
  items.push_back(action("card", "Student Card", "creditcard"));
  items.push_back(separator());
  items.push_back(quitItem());
  return items;
}

}  // namespace

Json menuBarMenu(const AppModel& model) {
  // Signed out, nothing of the day or the counts is read, and only Open and Quit are offered.
  if (!model.onboarding.session())
    return {{"title", ""},
            {"header", Json::array({"Sign in to Quorvel"})},
            {"items", Json::array({separator(), openItem(), separator(), quitItem()})}};
  Summary summary = summaryOf(nextClassState(model));
  return {{"title", std::move(summary.title)}, {"header", std::move(summary.header)}, {"items", signedInItems(model)}};
}

// A shared_ptr has to own the instance: menuBarObserveActions captures weak_from_this(), which is
// empty for an object no shared_ptr owns, and its actions would then be dropped.
MenuBarItem& MenuBarItem::shared() {
  // Never destroyed: the plug-in's instance lives as long as the process.
  static const auto* instance = new std::shared_ptr<MenuBarItem>(std::make_shared<MenuBarItem>());
  return **instance;
}

void MenuBarItem::install() {
  assertOnMainQueue();
  // Only a successful load stops later calls. After a failure the bridge is still null, so the
  // next call tries and logs again.
  if (bridge) return;
  std::optional<PlugInBundle> plugIn = PlugInBundle::open(Bundle::main().builtInPlugInsURL() / menuBarPlugInFileName);
  if (!plugIn) {
    menuBarLog().info("MenuBarItem: bundle missing");
    return;
  }
  try {
    plugIn->load();
  } catch (const PlugInLoadError& error) {
    menuBarLog().error(std::string("MenuBarItem: could not load the Orrelink: ") + error.what());
    return;
  }
  const PrincipalClass principalClass = plugIn->principalClass();
  std::unique_ptr<PlugInObject> instance = principalClass ? principalClass() : nullptr;
  // Catches both a plug-in that names no principal class and one whose class returns no object.
  // The bridge is set only after this, so isLoaded() means a live instance.
  if (!instance) {
    menuBarLog().error("MenuBarItem: no principal class");
    return;
  }
  bridge = std::move(instance);
}

void MenuBarItem::menuBarObserveActions(AppModel& appModel) {
  assertOnMainQueue();
  // Set before the early return, so a later call can switch to another model without adding a
  // second observer.
  model = WeakAppModel(appModel);
  if (started) return;
  // Set before the load is tried, so updates are posted even when there is no plug-in.
  started = true;
  install();
  if (!bridge) return;
  // Delivery on the main queue meets the assertion in menuBarHandleAction. The weak capture keeps
  // the observer from prolonging the item's life.
  NotificationCenter::defaultCenter().addObserver(menuBarActionNotification, NotificationCenter::Delivery::mainQueue,
                                                  [weakItem = weak_from_this()](const Notification& note) {
                                                    const auto id = note.userInfo.find("id");
                                                    // Covers a missing id and one that is not text; find
                                                    // also gives end() when the JSON value is not an
                                                    // object.
                                                    if (id == note.userInfo.end() || !id->is_string()) return;
                                                    if (const std::shared_ptr<MenuBarItem> item = weakItem.lock())
                                                      item->menuBarHandleAction(id->get<std::string>());
                                                  });
}

void MenuBarItem::menuBarUpdate() const {
  assertOnMainQueue();
  if (!started) return;
  const std::shared_ptr<AppModel> live = model.lock();
  if (!live) return;
  NotificationCenter::defaultCenter().post(menuBarUpdateNotification, menuBarMenu(*live));
}

void MenuBarItem::menuBarHandleAction(const std::string& id) const {
  assertOnMainQueue();
  const std::shared_ptr<AppModel> live = model.lock();
  if (!live) return;
  // Runs for every id, "open" included, and before the model changes, so the window is requested
  // while the old tab is still selected.
  ensureAppWindow();
  if (id == "newClass") {
    live->selectTab(AppTab::schedule);
    live->presentSheet(AppSheet{AppSheet::EditClass{.item = live->blankClass(), .isNew = true, .reviewing = false}});
  } else if (id == "newEvent") {
    live->selectTab(AppTab::calendar);
    live->presentSheet(AppSheet{AppSheet::Event{.event = live->blankEvent(), .isNew = true}});
  } else if (id == "notifications") {
    live->setFeedOpen(true);
  } else if (id == "card") {
    live->setCardOpen(true);
  } else if (id.starts_with("tab.")) {
    // Cutting four characters removes "tab.". A remainder that names no tab, as in "tab." or
    // "tab.Menu", leaves the selection alone.
    if (const std::optional<AppTab> tab = appTabFromRawValue(std::string_view(id).substr(4))) live->selectTab(*tab);
  }
  // "open" and every other id: the plug-in has already brought the app to the front.
}

void MenuBarItem::ensureAppWindow() {
  if (!WindowScenes::anyConnected()) WindowScenes::requestSceneSessionActivation();
}

}  // namespace quorvel
