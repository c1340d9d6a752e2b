/*
 * Picks the meetups the widget shows and the card that shows them. MeetupsWidget copies the entry
 * and its settings into a view, and once the root's environment is known it fills in the accent
 * and asks for the body. The body goes by family first, then takes invitations before plans, and
 * falls back to the empty state. Lists, texts and cards all read the same entry, so one rendering
 * works from one snapshot of the data. An answer button performs an intent and leaves that
 * snapshot alone; its effect appears in an entry loaded later.
 */
#include "widgets/social/meetups_widget_view.h"

#include <algorithm>

#include "intents/interactive_intents.h"
#include "model/clock_time.h"
#include "model/name_words.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

// Keeps the order and drops the tail. A list shorter than the count comes back unchanged.
std::vector<WMeetup> firstOf(std::vector<WMeetup> meetups, std::size_t count) {
  if (meetups.size() > count) meetups.resize(count);
  return meetups;
}

std::string abbreviatedWeekday(Date date) { return DateFormat::skeleton("EEE").format(date); }

// Builds the button's face and ties it to the answer. The intent is made from the meetup's id and
// captured by value, so the action still works after the meetup passed by reference is gone.
View answerButton(const WMeetup& meetup, Answer answer, const DynamicColor& accent) {
  const bool accept = answer == Answer::accept;
  View face =
      accept ? HStack(4, VerticalAlignment::center,
                      {views::Image("checkmark").font(Font::system(11, FontWeight::bold)),
                       Text("Going").font(Font::system(12.5, FontWeight::semibold))})
                   .foregroundStyle(Theme::accentForegroundColor())
             : views::Image("xmark").font(Font::system(12, FontWeight::bold)).foregroundStyle(Theme::foregroundColor());
  if (accept)
    face.frame({.height = 32, .maxWidth = infinity})
        .background(Capsule().fill(accent).widgetAccentable(), Alignment::center());
  else face.frame({.width = 34, .height = 32}).background(Capsule().fill(Theme::elevatedColor()), Alignment::center());
  // "Going" takes the width the decline button leaves: its face reaches across.
  return IntentButton(std::move(face),
                      [intent = AnswerMeetupIntent(meetup.id, answer)] { return performOwned(intent); });
}

}  // namespace

// Falls back to the whole name when it holds no word, so a name of three blanks stays three blanks
// and an empty one stays empty. A leading space is skipped.
std::string MeetupsWidgetView::firstName(const std::string& name) { return firstWord(name).value_or(name); }

// Hands over the stored data without the entry's time. What has already started is therefore
// judged by the device's clock, and an entry made for 11:00 but drawn at 12:00 leaves out an
// invitation for 11:30.
std::vector<WMeetup> MeetupsWidgetView::invitations() const {
  if (config.show.value == WMeetupShow::upcoming) return {};
  return pendingInvitations(*entry.data);
}

// The empty list under the waiting setting sends body on to the empty state, even with plans
// stored.
std::vector<WMeetup> MeetupsWidgetView::plans() const {
  if (config.show.value == WMeetupShow::waiting) return {};
  return entry.upcomingMeetups();
}

std::vector<WMeetup> MeetupsWidgetView::largeInvitations() const { return firstOf(invitations(), 2); }

// The subtraction cannot wrap around, because largeInvitations returns two at most. One invitation
// and five plans give three plan rows; no invitations and six plans give four.
std::vector<WMeetup> MeetupsWidgetView::largePlans() const { return firstOf(plans(), 4 - largeInvitations().size()); }

// A paused student gets an empty list, so the empty states use their general wording and name
// nobody.
std::vector<Account> MeetupsWidgetView::freeAccounts() const {
  std::vector<Account> accounts;
  if (entry.data->paused) return accounts;
  for (const FriendNow& state : entry.freeFriends()) accounts.push_back(state.acc);
  return accounts;
}

// A meetup without a chat entry counts as 0. The chat setting plays no part here; callers that
// hide the chat have to decide that themselves.
std::int64_t MeetupsWidgetView::unread(const WMeetup& meetup) const {
  const auto found = entry.data->chat.find(meetup.id);
  return found == entry.data->chat.end() ? 0 : found->second.unread;
}

// Looks at the stored list before any filtering, so a widget showing its empty state still opens
// the invitations if an ended meetup is stored.
std::string MeetupsWidgetView::route() const { return entry.data->meetups.empty() ? "do/meet" : "invitations"; }

// For the student's own meetup the accepted invitees count; for one of somebody else, goingPeople
// supplies the list. The student is then removed by id, with case ignored, so "ME" matches the
// owner "me". Without a stored owner id nobody is removed.
std::vector<Account> MeetupsWidgetView::goingAccounts(const WMeetup& meetup) const {
  std::vector<WMeetup::Invitee> going;
  if (meetup.isMine) {
    for (const WMeetup::Invitee& invitee : meetup.invitees.value_or(std::vector<WMeetup::Invitee>{}))
      if (invitee.status == "accepted") going.push_back(invitee);
  } else {
    going = meetup.goingPeople();
  }
  // Lowercased once here, ahead of the loop that compares it with each person.
  const std::optional<std::string> owner =
      entry.data->ownerID ? std::optional(text::lowercased(*entry.data->ownerID)) : std::nullopt;
  std::vector<Account> accounts;
  for (const WMeetup::Invitee& person : going)
    if (!owner || text::lowercased(person.userID) != *owner)
      accounts.push_back(personAccount(person.userID, person.name));
  return accounts;
}

// People who accepted come before those still to answer, so one acceptance hides the pending
// count. That count is given for the student's own meetups: two pending and one declined read "2
// yet to answer".
std::string MeetupsWidgetView::comingText(const WMeetup& meetup) const {
  const std::vector<Account> going = goingAccounts(meetup);
  if (!going.empty()) {
    std::vector<std::string> names;
    for (const Account& account : going) names.push_back(firstName(account.name));
    return "with " + joinedNames(names);
  }
  if (meetup.isMine)
    if (const int pending = meetup.pendingCount(); pending >= 1) return std::to_string(pending) + " yet to answer";
  return "Just you so far";
}

// Compares with the entry's date and not the device's clock, so the text fits the time the entry
// was made for.
std::string MeetupsWidgetView::dayTimeText(Date date) const {
  if (Calendar::current().isSameDay(date, entry.date)) return clockText(date);
  return abbreviatedWeekday(date) + " " + clockText(date);
}

// Counts calendar days, not spans of 24 hours: from Monday 12:00 to Tuesday 09:05 is one day,
// hence "Tomorrow". Days already past get their weekday too.
std::string MeetupsWidgetView::dayText(Date date) const {
  const int days = Calendar::current().daysBetween(entry.date, date);
  if (days == 0) return "Today";
  if (days == 1) return "Tomorrow";
  return abbreviatedWeekday(date);
}

// Adds one for the student, whom goingAccounts leaves out: three others give "4 going". With no
// others the part is dropped.
std::string MeetupsWidgetView::invitationDetail(const WMeetup& meetup) const {
  std::string detail = clockText(meetup.startsAt) + "\u2013" + clockText(meetup.end());
  if (const std::size_t going = goingAccounts(meetup).size(); going >= 1)
    detail += " \u00b7 " + std::to_string(going + 1) + " going";
  return detail;
}

// The organiser's avatar needs an account id, so the meetup's id stands in when no organiser id is
// stored.
View MeetupsWidgetView::smallInvitationCard(const WMeetup& meetup) const {
  View asks = Text(firstName(meetup.organizerName) + " asks you").font(Font::system(12, FontWeight::medium));
  asks.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  View card = VStack(
      0, HorizontalAlignment::leading,
      {WLabel("Invitation", std::nullopt, dayTimeText(meetup.startsAt), 0),
       HStack(
           6, VerticalAlignment::center,
           {WAvatar(personAccount(meetup.organizerID.value_or(meetup.id), meetup.organizerName), 22), std::move(asks)})
           .padding(Edges::top, 8),
       WSmallTitle(meetup.place.empty() ? "Meetup" : meetup.place, 2).padding(Edges::top, 5),
       WSmallDetail(invitationDetail(meetup)), fillingSpace(6),
       HStack(6, VerticalAlignment::center,
              {answerButton(meetup, Answer::decline, accent), answerButton(meetup, Answer::accept, accent)})});
  // As tall as the widget, so the buttons sit at its bottom.
  card.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  return card;
}

// Small and medium show one meetup, the first of its list; the large family returns early with its
// rows. Any family other than large and medium gets the small cards.
View MeetupsWidgetView::body() const {
  const auto filling = [](View content, Alignment alignment) {
    return content.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = alignment});
  };
  if (family == WidgetFamily::systemLarge)
    return filling(VStack(0, HorizontalAlignment::leading, {largeLayout(largeInvitations(), largePlans())}),
                   Alignment::topLeading());
  const bool medium = family == WidgetFamily::systemMedium;
  if (const std::vector<WMeetup> waiting = invitations(); !waiting.empty()) {
    if (!medium) return filling(smallInvitationCard(waiting.front()), Alignment::topLeading());
    Columns columns = mediumInvitationCard(waiting.front());
    return filling(HStack(14, VerticalAlignment::top, {std::move(columns.left), std::move(columns.right)}),
                   Alignment::topLeading());
  }
  if (const std::vector<WMeetup> going = plans(); !going.empty()) {
    const WMeetup& meetup = going.front();
    if (!medium) {
      // Seconds from the entry to the start. At 12:00 a start at 12:59 gives 3540 and counts as
      // soon, 13:00 gives exactly 3600 and does not, and 11:50 gives -600, which is both started
      // and soon.
      const double ahead = meetup.startsAt - entry.date;
      return filling(
          VStack(0, HorizontalAlignment::leading, {smallPlanCard(ahead <= 0, unread(meetup), meetup, ahead < 3600)}),
          Alignment::topLeading());
    }
    // Turning the chat off removes the preview, while the unread count is still passed on to the
    // card.
    const std::optional<std::string> preview = config.chat.value ? entry.chatPreview(meetup) : std::nullopt;
    View left = VStack(0, HorizontalAlignment::leading, {planSummaryColumn(meetup, goingAccounts(meetup))});
    View right = VStack(6, HorizontalAlignment::leading, {planDetailColumn(preview, unread(meetup), meetup)});
    left.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
    // The right column has a fixed width, so the left one takes what remains.
    right.frame({.width = 128, .maxHeight = infinity, .alignment = Alignment::topLeading()});
    return filling(HStack(14, VerticalAlignment::top, {std::move(left), std::move(right)}), Alignment::topLeading());
  }
  return HStack(14, VerticalAlignment::center, {emptyState(freeAccounts(), !medium)});
}

View fillingSpace(double minLength) { return Spacer(minLength).frame({.maxHeight = infinity}); }

// Uses the full weekday, where dayText abbreviates it: seen from Monday, Wednesday is two days on
// and reads "Wednesday · 09:05".
std::string relativeDayTimeText(const QuorEntry& entry, Date date) {
  const int days = Calendar::current().daysBetween(entry.dayDate(0), date);
  return dayLabel(entry, days, WeekdayName::full) + " \u00b7 " + clockText(date);
}

// Both closures capture the view by value, so they do not depend on the locals of this function
// when the root calls them later.
View MeetupsWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  const MeetupsConfig config = configurationOf<MeetupsConfig>(entry.config);
  const MeetupsWidgetView view{.family = family, .entry = entry.quor, .config = config};
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, view.route(), [view] {
    return Component([view](ViewContext& context) {
             // The captured view is const, so the accent is set on a copy. It has to happen in
             // here, where the environment set up by the root can be read.
             MeetupsWidgetView shown = view;
             shown.accent = wAccent(context.environment());
             return shown.body();
           })
        // A component prints no box of its own: the frame lets the widget's content fill the widget.
        .frame({.maxWidth = infinity, .maxHeight = infinity});
  });
}

}  // namespace quorvel
