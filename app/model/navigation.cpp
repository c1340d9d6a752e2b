/*
 * Moves sheets between the screen and a parked list, derives the scan badges from that list, and
 * switches tabs. Sheets are matched by id, not by payload. An entry in the panel work table
 * decides whether presenting another sheet or dismissing parks the current one or lets it go. Tab
 * changes close the open panels first, and feed targets are turned into those same tab changes.
 */
#include "app/model/app_model.h"

#include <algorithm>

#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/foundation/overloaded.h"
#include "platform/runtime/pause.h"
#include "platform/text/case_mapping.h"
#include "stores/notif.h"

namespace quorvel {

std::optional<AppTab> AppModel::scanTab(std::string_view sheetID) {
  if (sheetID == "scan") return AppTab::schedule;
  if (sheetID == "scan-exams") return AppTab::exams;
  if (sheetID == "scan-event") return AppTab::calendar;
  return std::nullopt;
}

namespace {

void removeBadge(Observed<std::map<AppTab, bool>>& badges, AppTab tab) {
  if (!badges.get().contains(tab)) return;
  // The map is copied, changed and set as a whole; the early return above spares a set that would
  // change nothing.
  std::map<AppTab, bool> changed = badges.get();
  changed.erase(tab);
  badges.set(std::move(changed));
}

}  // namespace

void AppModel::presentSheet(AppSheet newSheet) {
  const std::string newID = newSheet.id();
  // A sheet with the same id is not parked: the new payload simply replaces it on screen.
  if (const std::optional<AppSheet>& current = sheet.get())
    if (current->id() != newID && panelWork.get().contains(current->id())) parkSheet();

  // Copied only after parkSheet may have added an entry; an earlier copy would overwrite that
  // entry when it is set back.
  std::vector<AppSheet> parked = parkedSheets.get();
  const auto waiting =
      std::find_if(parked.begin(), parked.end(), [&](const AppSheet& entry) { return entry.id() == newID; });
  if (waiting != parked.end()) {
    parked.erase(waiting);
    parkedSheets.set(std::move(parked));
    // Only the badge goes. The panel work stays, so parking this scan again brings the badge back.
    if (const std::optional<AppTab> badgeTab = scanTab(newID)) removeBadge(scanBadges, *badgeTab);
  }
  sheet.set(std::move(newSheet));
}

void AppModel::parkSheet() {
  const std::optional<AppSheet> current = sheet.get();
  if (!current) return;
  const std::string id = current->id();
  const std::vector<AppSheet>& parked = parkedSheets.get();
  // An id that is already parked is not added again, and the entry in the list keeps its payload.
  if (std::none_of(parked.begin(), parked.end(), [&](const AppSheet& entry) { return entry.id() == id; }))
    parkedSheets.mutate([&](std::vector<AppSheet>& list) { list.push_back(*current); });
  // Must follow the push, because the badge is given only to a sheet found in the parked list.
  updateScanBadge(id);
  sheet.set(std::nullopt);
}

// Forgets the id everywhere except on screen: each parked entry, its work and its badge. A caller
// that also wants the sheet gone clears it itself, as dismissSheet does.
void AppModel::finishSheet(const std::string& id) {
  std::vector<AppSheet> parked = parkedSheets.get();
  std::erase_if(parked, [&](const AppSheet& entry) { return entry.id() == id; });
  parkedSheets.set(std::move(parked));
  std::map<std::string, PanelWork> work = panelWork.get();
  work.erase(id);
  panelWork.set(std::move(work));
  if (const std::optional<AppTab> badgeTab = scanTab(id)) removeBadge(scanBadges, *badgeTab);
}

void AppModel::dismissSheet() {
  const std::optional<AppSheet> current = sheet.get();
  if (!current) return;
  const std::string id = current->id();
  if (panelWork.get().contains(id)) {
    parkSheet();
    return;
  }
  finishSheet(id);
  sheet.set(std::nullopt);
}

// An empty `work` removes the entry. The table is set before the badge update, which reads it.
void AppModel::setPanelWork(const std::string& id, std::optional<PanelWork> work) {
  std::map<std::string, PanelWork> table = panelWork.get();
  if (work) {
    table[id] = *work;
  } else {
    table.erase(id);
  }
  panelWork.set(std::move(table));
  updateScanBadge(id);
}

// A badge needs a scan id that is both parked and has work. Its value is true while the work is
// reading and false in another state, so a parked scan going from reading to ready turns from true
// to false.
void AppModel::updateScanBadge(const std::string& id) {
  const std::optional<AppTab> badgeTab = scanTab(id);
  if (!badgeTab) return;
  const std::vector<AppSheet>& parked = parkedSheets.get();
  const bool isParked =
      std::any_of(parked.begin(), parked.end(), [&](const AppSheet& entry) { return entry.id() == id; });
  const auto work = panelWork.get().find(id);
  if (!isParked || work == panelWork.get().end()) {
    removeBadge(scanBadges, *badgeTab);
    return;
  }
  std::map<AppTab, bool> badges = scanBadges.get();
  badges[*badgeTab] = work->second == PanelWork::reading;
  scanBadges.set(std::move(badges));
}

Awaitable<void> AppModel::showSheetAfter(double seconds, AppSheet shown) {
  return showSheetLater(weak_from_this(), delays, seconds, std::move(shown));
}

Awaitable<void> AppModel::showSheetLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double seconds,
                                         AppSheet shown) {
  // A cancelled wait still shows the sheet: callers rely on the sheet appearing.
  co_await pause(seconds, clock);
  // The weak pointer lets the model go away during the wait, and then nothing is shown. Setting
  // the sheet directly replaces the one on screen without parking it, even if it has work.
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->sheet.set(std::move(shown));
}

void AppModel::openItemEditor(const ClassItem& item) {
  if (item.id.starts_with("event-")) {
    for (const CalendarEvent& event : schedule.overrides.events()) {
      // The row's id carries the event's id in lower case: event "EV-7" is matched by
      // "event-ev-7". With no match the row falls through to the class editor.
      if ("event-" + text::lowercased(event.id) == item.id) {
        presentSheet(AppSheet{AppSheet::Event{.event = event}});
        return;
      }
    }
  }
  const std::vector<ClassItem>& classes = schedule.classes();
  const auto stored =
      std::find_if(classes.begin(), classes.end(), [&](const ClassItem& entry) { return entry.id == item.id; });
  // The stored class wins over the passed row, which may hold other values; the row itself is
  // opened only when no class has its id.
  presentSheet(AppSheet{AppSheet::EditClass{stored != classes.end() ? *stored : item, false, false}});
}

void AppModel::closePanels() {
  kitOpen.set(false);
  setFeedOpen(false);
  setCardOpen(false);
  setMenuOpen(false);
}

void AppModel::selectTab(AppTab newTab) {
  closePanels();
  // The friends tab keeps its route when selected; going to another tab resets it.
  if (newTab != AppTab::friends) friendsRoute.set(FriendsRoute{});
  tab.set(newTab);
}

void AppModel::showFriends(FriendsRoute route) {
  closePanels();
  // Set before the tab, so whatever reacts to the tab change already finds the new route.
  friendsRoute.set(std::move(route));
  tab.set(AppTab::friends);
}

void AppModel::openTarget(const NotifTarget& target) {
  std::visit(Overloaded{
                 [&](const NotifTarget::Today& today) {
                   selectTab(AppTab::today);
                   // A target without free time leaves the flag as it is rather than clearing it.
                   if (today.free) todayFocusPending.set(true);
                 },
                 [&](const NotifTarget::Friends& friendsTarget) {
                   FriendsRoute route;
                   route.mode = friendsTarget.free ? FriendsRoute::Mode::free : FriendsRoute::Mode::friends;
                   route.detail = friendsTarget.detail;
                   route.day = friendsTarget.day;
                   showFriends(std::move(route));
                 },
                 [&](const NotifTarget::Invitation& invitation) {
                   FriendsRoute route;
                   route.mode = FriendsRoute::Mode::invitations;
                   route.invitation = invitation.id;
                   showFriends(std::move(route));
                 },
                 [&](const NotifTarget::Calendar& calendar) {
                   setFeedOpen(false);
                   calendarMode.set(CalendarMode::month);
                   // Text that does not parse as a day leaves the focus empty, and the calendar
                   // still opens in month mode.
                   calendarFocus.set(dayFormatter().parse(calendar.date));
                   selectTab(AppTab::calendar);
                 },
                 [&](const NotifTarget::Kit&) {
                   // The kit opens over the current tab; no tab is selected, since selectTab would
                   // close the other panels too.
                   setFeedOpen(false);
                   kitOpen.set(true);
                 },
             },
             target.destination);
}

}  // namespace quorvel
