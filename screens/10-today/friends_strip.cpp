/*
 * Turns the friends list into one of three cards, chosen by how many friends are free at the
 * current minute. Each evaluation first computes an availability entry per friend and counts the
 * free ones, then builds the matching card from those entries. The entries live only as long as
 * the evaluation, while the button actions run later; these therefore capture the app model by
 * reference and copy anything else they need.
 */
#include "screens/10-today/friends_strip.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/today_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

Font bodySemibold() { return Font::system(TextStyle::body).weight(FontWeight::semibold); }

View chevron() {
  return views::Image("chevron.right")
      .font(Font::system(14, FontWeight::semibold))
      .foregroundStyle(Theme::mutedColor());
}

View invitationCard(AppModel& model) {
  View invite =
      buttonStyle(Button("Invite a friend", [&model] { model.showFriends(FriendsRoute{.openInvite = true}); }),
                  PrimaryButtonStyle{.minHeight = 44, .fullWidth = false});
  View column = VStack(0, HorizontalAlignment::leading, {
      Text("See when your friends are free").font(bodySemibold()),
      Text("Add a friend by email and find time to meet")
          .font(footnoteMedium())
          .foregroundStyle(Theme::mutedColor())
          .padding(Edges::top, 4),
      std::move(invite).padding(Edges::top, 16),
  });
  column.padding(20).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return cardSurface(std::move(column), Theme::surfaceColor(), 20);
}

View singleFriendCard(AppModel& model, const FriendsStrip::Info& info) {
  View dot = Circle().fill(Theme::onlineColor());
  dot.frame({.width = 8, .height = 8});
  View label = HStack(12, VerticalAlignment::center, {
      AvatarView(info.acc, 40, AvatarRing::none),
      VStack(0, HorizontalAlignment::leading, {
          Text(info.acc.name).font(bodySemibold()),
          HStack(6, VerticalAlignment::center,
                 {std::move(dot), Text(info.window).font(footnoteMedium()).foregroundStyle(Theme::mutedColor())}),
      }),
      Spacer(0),
      chevron(),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .padding(EdgeInsets{12, 16, 12, 16})
      .frame({.maxWidth = infinity, .minHeight = 64, .alignment = Alignment::leading()});
  View card = cardSurface(std::move(label), Theme::surfaceColor(), 20);
  // The tap comes after `info` is gone, so the action holds its own copy of the id.
  const std::string id = info.acc.id;
  View button = buttonStyle(Button(std::move(card), [&model, id] { model.showFriends(FriendsRoute{.detail = id}); }),
                            PressStyle{});
  button.frame({.maxWidth = infinity})
      .accessibilityCombine()
      .accessibilityHint("Opens " + info.acc.firstName() + "'s schedule");
  return button;
}

// A circle of the card's colour behind each avatar keeps overlapping ones apart.
View ringed(View content) {
  content.padding(2).background(Circle().fill(Theme::surfaceColor()));
  return content;
}

// Expects none or at least two free friends, since `body` gives a single one a card of their own.
// Two are both named; from three on the first is named and the rest counted, so three free friends
// read "One and 2 others are free now".
std::string headline(const std::vector<const FriendsStrip::Info*>& free) {
  if (free.empty()) return "No friends free right now";
  if (free.size() == 2) return free[0]->acc.firstName() + " and " + free[1]->acc.firstName() + " are free now";
  return free[0]->acc.firstName() + " and " + std::to_string(free.size() - 1) + " others are free now";
}

// Shortens the availability text for the summary, or puts the friend's name into it: "Free now
// until 15:00" becomes "Free until 15:00", and "Busy until 14:30" becomes "Una is busy until
// 14:30". Other texts, such as that of a paused friend, pass unchanged.
std::string statusLine(const FriendsStrip::Info& first) {
  std::string window = first.window;
  const std::string longForm = "Free now until";
  // The replacement does not contain the searched phrase, so searching on from the same position
  // still comes to an end.
  for (std::size_t found = window.find(longForm); found != std::string::npos; found = window.find(longForm, found))
    window.replace(found, longForm.size(), "Free until");
  // `substr(4)` drops the word "Busy" and keeps the space after it.
  if (window.starts_with("Busy")) return first.acc.firstName() + " is busy" + window.substr(4);
  return window;
}

// Needs at least one friend, because the status line is taken from the first one shown. The two
// lists hold pointers into `infos`, which must stay unchanged while the card is built.
View summaryCard(AppModel& model, const std::vector<FriendsStrip::Info>& infos) {
  std::vector<const FriendsStrip::Info*> free;
  std::vector<const FriendsStrip::Info*> shown;
  for (const FriendsStrip::Info& info : infos)
    if (info.free) free.push_back(&info);
  // Free friends come first and the others after them, each group in stored order. With friends 1
  // to 5 of whom 2, 4 and 5 are free, the order is 2, 4, 5, 1, 3.
  shown = free;
  for (const FriendsStrip::Info& info : infos)
    if (!info.free) shown.push_back(&info);

  Views avatars;
  // Avatars are identified by account id rather than by their place in the row, which shifts as
  // friends become free or busy.
  for (std::size_t index = 0; index < shown.size() && index < 3; ++index)
    avatars.push_back(ringed(AvatarView(shown[index]->acc, 34, AvatarRing::none)).id(shown[index]->acc.id));
  // Counts the friends beyond the three avatars, free or not: five friends give "+2", and exactly
  // three give no counter.
  if (infos.size() >= 4) {
    View counter = Text("+" + std::to_string(infos.size() - 3))
                       .font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
                       .foregroundStyle(Theme::mutedColor());
    // The same 34 points as the avatars, so the counter sits in the overlapping row like one of
    // them.
    counter.frame({.width = 34, .height = 34}).background(Circle().fill(Theme::elevatedColor()));
    avatars.push_back(ringed(std::move(counter)));
  }
  View label = VStack(0, HorizontalAlignment::leading, {
      HStack({HStack(-10, VerticalAlignment::center, std::move(avatars)), Spacer(8), chevron()})
          .frame({.maxWidth = infinity}),
      Text(headline(free))
          .font(bodySemibold())
          .multilineTextAlignment(HorizontalAlignment::leading)
          .padding(Edges::top, 12),
      Text(statusLine(*shown.front()))
          .font(footnoteMedium())
          .foregroundStyle(Theme::mutedColor())
          .padding(Edges::top, 4),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .padding(16)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  View card = cardSurface(std::move(label), Theme::surfaceColor(), 20);
  // Leads to the free-time mode of the friends tab rather than to one friend, as the card stands
  // for several.
  View button = buttonStyle(
      Button(std::move(card), [&model] { model.showFriends(FriendsRoute{.mode = FriendsRoute::Mode::free}); }),
      PressStyle{});
  button.frame({.maxWidth = infinity}).accessibilityCombine().accessibilityHint("Opens free time together");
  return button;
}

}  // namespace

std::vector<FriendsStrip::Info> FriendsStrip::infos(const AppModel& model) {
  // Minute, day and weekday are read once, so all friends are judged by the same moment.
  const int minute = model.clock->minutesNow();
  const Date day = model.clock->dayStart(0);
  const int weekday = weekdayIndex(Calendar::current().weekday(day));
  std::vector<Info> list;
  for (const std::string& id : model.friends.state().friends) {
    Account account = FriendDirectory::shared().account(id);
    // A paused friend is never counted as free, and their timetable is not evaluated.
    if (account.paused) {
      list.push_back({.acc = std::move(account), .free = false, .window = "Not sharing right now"});
      continue;
    }
    // Worked out before the account is moved into the list, since it reads the account's slots.
    const Availability availability = availabilityNow(effectiveSlots(account, day), weekday, minute);
    list.push_back({.acc = std::move(account), .free = availability.free, .window = availability.text});
  }
  return list;
}

View FriendsStrip::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const std::vector<Info> list = infos(model);
    // Must come before the count: an empty list has no free friends either, and the summary card
    // cannot be built from it.
    if (list.empty()) return invitationCard(model);
    const auto freeCount = std::count_if(list.begin(), list.end(), [](const Info& info) { return info.free; });
    // Exactly one free friend, however many others are busy. The search below therefore finds an
    // entry, and its result can be dereferenced.
    if (freeCount == 1)
      return singleFriendCard(model,
                              *std::find_if(list.begin(), list.end(), [](const Info& info) { return info.free; }));
    return summaryCard(model, list);
  });
}

}  // namespace quorvel
