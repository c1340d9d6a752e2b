/*
 * Builds the list of friends who share a class or an event, fed by one optional state. While that
 * state is empty the sheet shows a spinner, an empty vector gives a placeholder, and anything else
 * gives one row per entry. The list's task runs load, which refreshes the friends and then either
 * works the event out locally or passes the backend's rows through classClassmates. Both branches
 * end by writing the state, and that moves the sheet on from the spinner.
 */
#include "screens/17-friend-sheets/classmates_sheet.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "backend/auth_service.h"
#include "model/app_clock.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/weekday.h"
#include "platform/runtime/best_effort.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "ui/kit/avatar_view.h"
#include "ui/theme/day_key_string.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Compares day keys instead of instants, so any time of day on the clock's current day counts as
// today.
bool isToday(AppModel& model, Date date) { return dayKeyString(date) == dayKeyString(model.clock->dayStart(0)); }

// Ignores case, and being stable it leaves equal names in their incoming order. From
// classClassmates that is the order of the lowercased friend ids.
void sortByName(std::vector<Classmate>& mates) {
  std::stable_sort(mates.begin(), mates.end(), [](const Classmate& first, const Classmate& second) {
    return text::localizedCaseInsensitiveCompare(first.acc.name, second.acc.name) < 0;
  });
}

// The parameters are taken by value because the coroutine suspends: its frame then owns the
// subject and the event, where references could dangle once the caller has moved on. The model is
// weak until the task runs.
Awaitable<void> load(std::weak_ptr<AppModel> weakModel, State<std::optional<std::vector<Classmate>>> loaded,
                     std::string subject, Date date, std::optional<EventWindow> event) {
  std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // Has to come before both branches, since each of them judges friends by the accounts the model
  // holds.
  co_await model->refreshFriends();
  if (event) {
    // The clock's minute goes along only when the date is today. For another date it is nullopt,
    // as the time of day now says nothing about an event then.
    const std::optional<std::int64_t> minutesNowToday =
        isToday(*model, date) ? std::optional<std::int64_t>(model->clock->minutesNow()) : std::nullopt;
    loaded.set(
        eventClassmates(subject, event->start, event->end, date, minutesNowToday, model->friends.state().friends));
    co_return;
  }
  // A failed fetch counts as no rows, so the sheet goes on to its empty message instead of staying
  // on the spinner.
  const std::vector<ClassmateRow> rows =
      (co_await bestEffort(model->auth.fetchFriendClassmates(subject))).value_or(std::vector<ClassmateRow>{});
  loaded.set(classClassmates(*model, subject, date, rows));
}

View classmateRow(AppModel* model, const Classmate& mate) {
  View label = HStack(12, VerticalAlignment::center, {
      AvatarView(mate.acc, 40, AvatarRing::none),
      VStack(2, HorizontalAlignment::leading, {
          Text(mate.acc.name).foregroundStyle(Theme::foregroundColor()),
          Text(mate.status).font(Font::system(TextStyle::subheadline)).foregroundStyle(Theme::mutedColor()),
      }),
      Spacer(0),
      views::Image("chevron.right")
          .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
          .foregroundStyle(Theme::mutedColor().opacity(0.6)),
  });
  label.frame({.maxWidth = infinity}).background(Color::clear());
  // The handler copies the id because the mate reference belongs to the list being built and the
  // tap comes later.
  View row = Button(std::move(label), [model, id = mate.acc.id] {
    // Closing comes before routing: closeFriendSheet empties model.sheet, so if it ran last it
    // would also drop a sheet that the route had put up.
    closeFriendSheet(*model);
    model->showFriends(FriendsRoute{.detail = id});
  });
  buttonStyle(row, "custom");
  // Identity follows the friend and not the position, so a reload that reorders the rows does not
  // mix them up.
  row.id(mate.acc.id);
  return row;
}

View unavailable(const std::string& title, const std::string& description) {
  View content = VStack(8, HorizontalAlignment::center, {
      views::Image("person.2").font(Font::system(36)).foregroundStyle(Theme::mutedColor()),
      Text(title).font(Font::system(TextStyle::headline)),
      Text(description)
          .font(Font::system(TextStyle::subheadline))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center),
  });
  content.frame({.maxWidth = infinity}).padding(Edges::vertical, 20).listRowBackground(Color::clear());
  return content;
}

}  // namespace

// Groups the rows by friend, drops friends whose class is off on the date, and words a status for
// the others. Two weekdays are in play: that of `date` decides who is listed, that of the clock
// decides the status.
std::vector<Classmate> classClassmates(AppModel& model, const std::string& subject, Date date,
                                       const std::vector<ClassmateRow>& rows) {
  std::map<std::string, std::vector<Slot>> byFriend;
  for (const ClassmateRow& row : rows) {
    // Ids are lowercased so that "AAAA" from the backend and "aaaa" in the directory meet in one
    // entry. The first five characters turn "08:00:00" into "08:00". The colour is only a filler,
    // as these slots are used for the status and not drawn.
    byFriend[text::lowercased(row.friendID)].push_back(Slot{.day = row.day,
                                                            .start = row.startTime.substr(0, 5),
                                                            .end = row.endTime.substr(0, 5),
                                                            .subject = subject,
                                                            .color = SubjectColor::slate,
                                                            .classID = text::lowercased(row.classID)});
  }
  const Calendar calendar = Calendar::current();
  const int weekdayNow = weekdayIndex(calendar.weekday(model.clock->date()));
  const int minuteNow = model.clock->minutesNow();
  const int dateWeekday = weekdayIndex(calendar.weekday(date));
  const bool today = isToday(model, date);
  std::vector<Classmate> mates;
  for (const auto& [key, slots] : byFriend) {
    Account account = model.friendDirectory().account(key);
    // The class ids that take place on the date according to the friend's shared plan, lowercased
    // like those of the rows.
    std::set<std::string> effective;
    for (const Slot& slot : effectiveSlots(account, date))
      if (slot.classID) effective.insert(text::lowercased(*slot.classID));
    auto isEffective = [&effective](const Slot& slot) { return effective.contains(slot.classID.value_or("")); };
    std::vector<Slot> onDate;
    for (const Slot& slot : slots)
      if (slot.day == dateWeekday) onDate.push_back(slot);
    // A friend is left out only on evidence: the shared plan has entries, the backend has rows for
    // that weekday, and none of those rows is in effect. With an empty plan or no row for that
    // weekday there is nothing to contradict the backend, so the friend stays.
    const bool shown =
        account.schedule.empty() || onDate.empty() || std::any_of(onDate.begin(), onDate.end(), isEffective);
    if (!shown) continue;
    std::vector<Slot> kept;
    // When the date is today, today's rows that are not in effect are removed, so a class that is
    // off cannot make someone "here now". With an empty plan that removes each of today's rows:
    // the friend is still listed, but without a current class.
    for (const Slot& slot : slots)
      if (!(today && slot.day == weekdayNow && !isEffective(slot))) kept.push_back(slot);
    mates.push_back({.acc = std::move(account), .status = classmateBadge(kept, weekdayNow, minuteNow)});
  }
  sortByName(mates);
  return mates;
}

View ClassmatesSheet(std::string subject, Date date, std::optional<EventWindow> event) {
  return Component([subject = std::move(subject), date, event = std::move(event)](ViewContext& context) {
    AppModel& model = appModel(context);
    AppModel* owner = &model;
    const State<std::optional<std::vector<Classmate>>> loaded =
        context.state("loaded", std::optional<std::vector<Classmate>>());
    Views sections;
    if (!loaded.get()) {
      View row = HStack({Spacer(), ProgressView(), Spacer()});
      row.listRowBackground(Color::clear());
      sections.push_back(Section(EmptyView(), {std::move(row)}));
    } else if (loaded.get()->empty()) {
      sections.push_back(
          Section(EmptyView(),
                  {event ? unavailable("No friends here yet", "None of your friends have this event in their calendar.")
                         : unavailable("No classmates found yet", "Invite a friend or check your sharing settings.")}));
    } else {
      Views rows;
      for (const Classmate& mate : *loaded.get()) rows.push_back(classmateRow(owner, mate));
      sections.push_back(Section(Text(event ? "At this event" : "In this class"), std::move(rows)));
    }
    View manage = Button("Manage what you share", [owner] {
      closeFriendSheet(*owner);
      owner->showFriends(FriendsRoute{.scrollToSharing = true});
    });
    manage.tint(Theme::shared().accentColor());
    sections.push_back(Section(EmptyView(), {std::move(manage)}));
    View list = List(std::move(sections));
    std::weak_ptr<AppModel> weakModel = model.weak_from_this();
    // The task holds the model weakly and has its own copies of the arguments, so a pending load
    // does not keep the model alive by itself.
    list.task([weakModel, loaded, subject, date, event] { return load(weakModel, loaded, subject, date, event); });
    // In a wide layout the bare list is returned, without title, close button or navigation stack.
    if (context.environment().isWide) return list;
    list.navigationTitle(subject).toolbarItem(View::ToolbarPlacement::cancellation,
                                              closeToolbarItem([owner] { closeFriendSheet(*owner); }));
    return NavigationStack(std::move(list));
  });
}

}  // namespace quorvel
