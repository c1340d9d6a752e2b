/*
 * Builds the menu's commands from the model's present state and runs the one that a key chord
 * names. Each call makes a new list in which every entry carries its own action, so a menu item
 * and a key press run the same code. Nothing is cached: whether an entry is enabled is settled
 * when the list is built, and an action does not check it again, so whoever holds a list must look
 * at the flag before performing.
 */
#include "app/model/app_commands.h"

#include "app/model/app_model.h"
#include "platform/notifycenter/notification_center.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

KeyChord withCommand(std::string key) { return KeyChord{.key = std::move(key), .command = true}; }

KeyChord withShiftCommand(std::string key) { return KeyChord{.key = std::move(key), .command = true, .shift = true}; }

// Holds the model strongly through both waits; the notifications are read only after the friends'
// refresh has ended.
Awaitable<void> refreshBoth(std::shared_ptr<AppModel> model) {
  co_await model->refreshFriends();
  co_await model->refreshNotifications();
}

}  // namespace

std::vector<AppCommand> AppCommands::commands() const {
  const bool session = model->onboarding.session();
  const std::weak_ptr<AppModel> weakModel = model;
  // The actions capture the model weakly, so a list kept by a menu does not keep it alive, and an
  // action run after it is gone does nothing.
  const auto act = [weakModel](void (*action)(AppModel&)) {
    return [weakModel, action] {
      if (const std::shared_ptr<AppModel> live = weakModel.lock()) action(*live);
    };
  };
  std::vector<AppCommand> list = {
      {.menu = "File",
       .title = "New Class",
       .key = withCommand("n"),
       .enabled = session,
       .perform = act([](AppModel& live) {
         live.selectTab(AppTab::schedule);
         live.presentSheet(AppSheet{AppSheet::EditClass{.item = live.blankClass(), .isNew = true, .reviewing = false}});
       })},
      {.menu = "File",
       .title = "New Event",
       .key = withShiftCommand("n"),
       .enabled = session,
       .perform = act([](AppModel& live) {
         live.selectTab(AppTab::calendar);
         live.presentSheet(AppSheet{AppSheet::Event{.event = live.blankEvent(), .isNew = true}});
       })},
      {.menu = "App",
       .title = "Check for Updates…",
       .enabled = true,
       .perform = [] { NotificationCenter::defaultCenter().post(checkForUpdatesNotification); }},
      {.menu = "App",
       .title = "Settings…",
       .key = withCommand(","),
       .pageGetsKey = true,
       .enabled = session,
       .perform = act([](AppModel& live) { live.selectTab(AppTab::profile); })},
  };
  int digit = 1;
  for (AppTab tab : allAppTabs) {
    // The digits follow the order of `allAppTabs`, starting at 1. The action must capture its tab,
    // which the plain function pointer taken by `act` cannot do.
    list.push_back({.menu = "Go",
                    .title = std::string(title(tab)),
                    .key = withCommand(std::to_string(digit++)),
                    .enabled = session,
                    .perform = [weakModel, tab] {
                      if (const std::shared_ptr<AppModel> live = weakModel.lock()) live->selectTab(tab);
                    }});
  }
  list.push_back({.menu = "Go",
                  .title = "Notifications",
                  .key = withShiftCommand("b"),
                  .pageGetsKey = true,
                  .enabled = session,
                  .perform = act([](AppModel& live) { live.setFeedOpen(true); }),
                  .dividerBefore = true});
  list.push_back({.menu = "Go",
                  .title = "Student Card",
                  .key = withShiftCommand("k"),
                  .pageGetsKey = true,
                  .enabled = session,
                  .perform = act([](AppModel& live) { live.setCardOpen(true); })});
  // Each press starts its own refresh, which ends with the model.
  list.push_back({.menu = "View",
                  .title = "Refresh",
                  .key = withCommand("r"),
                  .pageGetsKey = true,
                  .enabled = session,
                  .perform = act([](AppModel& live) { live.startTask(refreshBoth(live.shared_from_this())); })});
  return list;
}

bool AppCommands::handleKey(const KeyChord& chord) const {
  for (const AppCommand& command : commands()) {
    // The whole chord must match: "r" with command and shift does not refresh. Command and "n"
    // matches "New Class", but is passed over because the page does not get that key.
    if (!command.key || *command.key != chord || !command.pageGetsKey) continue;
    // A disabled match counts as not handled, so before the session flag is set command and "r"
    // gives false.
    if (!command.enabled) return false;
    command.perform();
    return true;
  }
  return false;
}

}  // namespace quorvel
