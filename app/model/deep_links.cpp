#include "app/model/app_model.h"

#include <algorithm>
#include <functional>
#include <map>

#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/time/calendar.h"
#include "platform/url/url.h"
#include "services/friends/friend_code.h"
#include "services/widgetbridge/pending_route.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

constexpr std::string_view scheme = "quorvel";
// Seconds from the change of place to the sheet. The tests move their clock by 0.5 s to cover all
// three delays, so a delay above that needs a longer wait there.
constexpr double sheetDelaySeconds = 0.35;
constexpr double schoolSheetDelaySeconds = 0.3;
constexpr double friendCodeDelaySeconds = 0.4;

FriendsRoute routeIn(FriendsRoute::Mode mode) { return FriendsRoute{.mode = mode}; }

// The first item of that name wins when a link repeats it; a name that is absent gives nullopt.
std::optional<std::string> firstValue(const std::vector<QueryItem>& items, std::string_view name) {
  for (const QueryItem& item : items)
    if (item.name == name) return item.value;
  return std::nullopt;
}

// The pieces between the separators, empty ones dropped.
std::vector<std::string> nonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The bound is inclusive so that a start at the very end is still handled: it finds an empty
  // piece, drops it and moves past the end. "a,,b" gives a and b, and an empty text gives no
  // pieces.
  while (start <= text.size()) {
    // Without a further separator find returns npos, which min cuts down to the text's size, so
    // the last piece ends there and the loop stops after it.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

ClassItem AppModel::blankClass() const {
  // Calendar weekdays count from Sunday = 1; class days from Monday = 0.
  const int weekday = Calendar::current().weekday(clock->date());
  // Sunday is 1, and (1 + 5) % 7 = 6, the last class day; Monday is 2, and (2 + 5) % 7 = 0.
  return ClassItem{.id = makeUUID(), .day = (weekday + 5) % 7, .start = "10:00", .end = "11:00"};
}

// The date is the clock's current day as a day key, and the id is new on each call.
CalendarEvent AppModel::blankEvent() const {
  return CalendarEvent{.id = makeUUID(),
                       .date = dayFormatter().format(Calendar::current().startOfDay(clock->date())),
                       .start = "10:00",
                       .end = "11:00"};
}

void AppModel::handleDeepLink(const Url& url) {
  if (url.scheme() != scheme) return;
  // Links that come before onboarding is finished are dropped, not kept for later.
  if (!onboarding.session()) return;
  const std::vector<std::string> components = url.pathComponents();
  const std::optional<std::string> argument = components.size() >= 2 ? std::optional(components[1]) : std::nullopt;
  const std::optional<std::string> host = url.host();
  if (!host) return;
  // Takes the sheet by value and moves it into the task, which outlives this call. Nothing here
  // waits for it.
  const auto later = [this](double delay, AppSheet shown) { startTask(showSheetAfter(delay, std::move(shown))); };

  // The entries hold references to locals of this call. That works because the chosen one runs
  // before the function returns; a table kept between calls would refer to values that are gone.
  const std::map<std::string, std::function<void()>, std::less<>> routes = {
      {"today", [this] { selectTab(AppTab::today); }},
      {"week", [this] { selectTab(AppTab::schedule); }},
      {"schedule", [this] { selectTab(AppTab::schedule); }},
      {"calendar",
       [this, &argument] {
         calendarMode.set(CalendarMode::month);
         // A day that does not read leaves the focused day as it was.
         if (argument)
           if (const std::optional<Date> day = dayFormatter().parse(*argument)) calendarFocus.set(*day);
         selectTab(AppTab::calendar);
       }},
      {"exams",
       [this] {
         calendarMode.set(CalendarMode::exams);
         selectTab(AppTab::calendar);
       }},
      {"exam",
       [this, &argument, &later] {
         calendarMode.set(CalendarMode::exams);
         selectTab(AppTab::calendar);
         // The exams list is already on screen by now, so a link without an id, or with an unknown
         // one, still ends there, only without a sheet.
         if (!argument) return;
         if (const std::optional<Exam> found = examWithID(*argument))
           later(sheetDelaySeconds, AppSheet{AppSheet::Exam{.exam = *found, .isNew = false}});
       }},
      {"friends", [this] { showFriends(FriendsRoute{}); }},
      {"free", [this] { showFriends(routeIn(FriendsRoute::Mode::free)); }},
      {"invitations", [this] { showFriends(routeIn(FriendsRoute::Mode::invitations)); }},
      {"meetup",
       [this, &argument] {
         // Without an argument the invitation stays empty and the link shows the plain invitations
         // list.
         FriendsRoute route = routeIn(FriendsRoute::Mode::invitations);
         route.invitation = argument;
         showFriends(route);
       }},
      {"menu",
       [this, &later] {
         selectTab(AppTab::today);
         if (schoolHasFeature("menu")) setMenuOpen(true);
         else later(schoolSheetDelaySeconds, AppSheet{AppSheet::Plain::school});
       }},
      {"do",
       [this, &argument, &url] {
         if (!argument) return;
         if (*argument == "propose") handleProposeLink(url);
         else handleDeepLinkAction(*argument);
       }},
      {"friend",
       [this, &url, &later] {
         const std::optional<std::string> code = parseFriendCode(url.absoluteString());
         if (!code) return;
         showFriends(FriendsRoute{});
         later(friendCodeDelaySeconds, AppSheet{AppSheet::FriendCode{*code}});
       }},
      {"card",
       [this] {
         selectTab(AppTab::today);
         setCardOpen(true);
       }},
      {"profile", [this] { selectTab(AppTab::profile); }},
      {"feed",
       [this] {
         selectTab(AppTab::today);
         setFeedOpen(true);
       }},
  };
  // Route names are compared exactly; an unknown one does nothing.
  if (const auto route = routes.find(*host); route != routes.end()) route->second();
}

void AppModel::handleProposeLink(const Url& url) {
  const std::vector<QueryItem> items = url.queryItems();
  std::vector<std::string> listed;
  if (const std::optional<std::string> friendList = firstValue(items, "friends"))
    listed = nonEmptyPieces(*friendList, ',');
  showFriends(routeIn(FriendsRoute::Mode::free));
  // Unknown ids are dropped; the sheet opens even when none is left.
  std::vector<std::string> known;
  const std::vector<std::string>& friendIDs = friends.state().friends;
  // Goes through the link's ids and not the user's friends, so the link's order and its repeats
  // are kept: with friends b and c, "a,,b,c,b" gives b, c, b.
  for (const std::string& id : listed)
    if (std::find(friendIDs.begin(), friendIDs.end(), id) != friendIDs.end()) known.push_back(id);
  // Day and time are handed on as the link has them, and each stays empty when the link lacks it.
  const MeetDraft draft{
      .friendIDs = std::move(known), .day = firstValue(items, "day"), .time = firstValue(items, "time")};
  startTask(showSheetAfter(sheetDelaySeconds, AppSheet{AppSheet::Meet{draft}}));
}

// Sets the place for one action at once and starts its sheet as a task. An unknown action matches
// no branch, but the sheet on screen has been closed by then.
void AppModel::handleDeepLinkAction(const std::string& action) {
  // The sheet on screen closes without being parked, whatever it was doing.
  sheet.set(std::nullopt);
  const auto later = [this](AppSheet shown) { startTask(showSheetAfter(sheetDelaySeconds, std::move(shown))); };
  if (action == "scan-event") {
    calendarMode.set(CalendarMode::month);
    selectTab(AppTab::calendar);
    // No sheet is started here: the flag tells the calendar that an event scan is wanted.
    eventScanPending.set(true);
  } else if (action == "scan-schedule") {
    selectTab(AppTab::schedule);
    // With an empty timetable the scan starts in replace mode; with classes present no mode is
    // preset.
    later(AppSheet{AppSheet::Scan{schedule.classes().empty() ? std::optional(ScanMode::replace) : std::nullopt}});
  } else if (action == "scan-exams") {
    calendarMode.set(CalendarMode::exams);
    selectTab(AppTab::calendar);
    later(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}});
  } else if (action == "new-event") {
    calendarMode.set(CalendarMode::month);
    selectTab(AppTab::calendar);
    later(AppSheet{AppSheet::Event{.event = blankEvent(), .isNew = true}});
  } else if (action == "new-class") {
    selectTab(AppTab::schedule);
    later(AppSheet{AppSheet::EditClass{.item = blankClass(), .isNew = true, .reviewing = false}});
  } else if (action == "meet") {
    showFriends(routeIn(FriendsRoute::Mode::invitations));
    later(AppSheet{AppSheet::Meet{MeetDraft{}}});
  } else if (action == "my-code") {
    showFriends(FriendsRoute{});
    later(AppSheet{AppSheet::Plain::myCode});
  } else if (action == "scan-code") {
    showFriends(FriendsRoute{});
    later(AppSheet{AppSheet::Plain::scanFriend});
  } else if (action == "fast-track") {
    selectTab(AppTab::today);
    // Without the menu feature this sets the menu to closed, and openFastTrack is started either
    // way.
    setMenuOpen(schoolHasFeature("menu"));
    startTask(openFastTrack());
  } else if (action == "present-card") {
    selectTab(AppTab::today);
    setCardOpen(true);
    cardPresentPending.set(true);
  }
}

// Taking the route removes it before it is handled, so a route that meets no session is used up
// and does not come back later.
void AppModel::consumePendingRoute() {
  const std::optional<std::string> route = takePendingRoute();
  if (!route) return;
  if (const std::optional<Url> url = Url::parse("quorvel://" + *route)) handleDeepLink(*url);
}

// Ids are compared exactly, so e1 does not find E1. The exam is returned as a copy, which a
// delayed sheet can hold even if the store changes meanwhile.
std::optional<Exam> AppModel::examWithID(std::string_view id) const {
  const std::vector<Exam>& stored = exams.items();
  const auto found = std::find_if(stored.begin(), stored.end(), [id](const Exam& exam) { return exam.id == id; });
  if (found == stored.end()) return std::nullopt;
  return *found;
}

}  // namespace quorvel
