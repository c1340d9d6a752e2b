/*
 * Turns a meetup and the app model into a tappable card. body() fixes the time, unread count and
 * signed-in user once per build, fills a label with the help of the static text and ordering
 * functions, and wraps it in a button that presents the invitation sheet. The answer buttons are
 * stacked below that button, outside its label, so a tap on them is separate from opening the
 * sheet. They start answerInvitationTask, which holds the model weakly until it runs. The static
 * functions take `now` and `myID` as arguments instead of reading the clock or the model
 * themselves.
 */
#include "screens/18-meetups/invitation_card.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "model/name_words.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/18-meetups/account_for_user.h"
#include "screens/18-meetups/invitation_status.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Has to match what relativeDayTimeLabel puts between the day word and the time, because timeText
// cuts the label there. relativeDayWord in the detail sheet searches for the same text.
constexpr std::string_view separator = " \u00B7 ";

// Sort key for orderedInvitees, lowest first. The switch has no default, so a compiler can warn
// when a status is added; a value outside the enumerators falls through and ranks as pending.
int statusRank(MeetStatus status) {
  switch (status) {
    case MeetStatus::accepted: return 0;
    case MeetStatus::pending: return 1;
    case MeetStatus::declined: return 2;
  }
  return 1;
}

}  // namespace

// The parameters are taken by value because the coroutine can outlive the caller's variables. The
// locked pointer lives across the co_await, so the model stays alive until the answer has been
// handled.
Awaitable<void> answerInvitationTask(std::weak_ptr<AppModel> weakModel, std::string meetupID, Answer answer) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock())
    co_await model->answerInvitation(std::move(meetupID), answer);
}

// Ids are compared exactly elsewhere, so the lower case matters. Callers must test for the empty
// result before comparing, as firstName and the sheet's isMe do.
std::string currentUserID(const AppModel& model) {
  const std::optional<std::string>& id = model.auth.userID().get();
  return id ? text::lowercased(*id) : std::string();
}

std::vector<MeetInvitee> InvitationCard::orderedInvitees(const Meetup& meetup) {
  std::vector<MeetInvitee> ordered = meetup.invitees;
  // Stability keeps the meetup's own order among equal answers, which a plain sort would not
  // promise. Pending A, accepted B, declined C, accepted D becomes B, D, A, C.
  std::stable_sort(ordered.begin(), ordered.end(), [](const MeetInvitee& first, const MeetInvitee& second) {
    return statusRank(first.status) < statusRank(second.status);
  });
  return ordered;
}

std::string InvitationCard::firstName(const MeetInvitee& invitee, const std::string& myID) {
  // Without the empty test, an invitee with an empty id would be shown as "You" while nobody is
  // signed in.
  if (!myID.empty() && myID == invitee.userID) return "You";
  return firstWord(invitee.name).value_or(invitee.name);
}

std::string InvitationCard::peopleSummary(const Meetup& meetup, const std::string& myID) {
  std::vector<std::string> names;
  for (const MeetInvitee& invitee : orderedInvitees(meetup)) names.push_back(firstName(invitee, myID));
  if (names.empty()) return "";
  if (names.size() == 1) return names.front();
  const std::size_t listed = std::min<std::size_t>(names.size(), 3);
  std::string joined = names.front();
  // Joins the middle names and leaves the last listed one to the returns below. With five names,
  // `listed` is 3, so this adds B to give "A, B", and the final return appends ", C and 2 more".
  // With two names it adds nothing.
  for (std::size_t index = 1; index + 1 < listed; ++index) joined += ", " + names[index];
  if (names.size() <= 3) return joined + " and " + names.back();
  return joined + ", " + names[2] + " and " + std::to_string(names.size() - 3) + " more";
}

bool InvitationCard::needsAnswer(const Meetup& meetup, Date now) {
  // A start equal to `now` still counts as not started. An absent myStatus does not equal pending,
  // so a meetup without an answer status asks for nothing.
  return !meetup.isMine && !(meetup.startsAt < now) && meetup.myStatus == MeetStatus::pending;
}

std::string InvitationCard::timeText(const Meetup& meetup, Date now) {
  const std::string dayTime = relativeDayTimeLabel(meetup.startsAt, now);
  const std::size_t cut = dayTime.find(separator);
  // A label without the separator has no time part to replace, so it is returned whole and without
  // a range.
  if (cut == std::string::npos) return dayTime;
  // Keeps the separator and swaps the single time for the range: "Tomorrow · 18:30" is cut to
  // "Tomorrow · " before "18:30–19:30" is added. A meetup with no end uses the same 3600 fallback
  // as the detail sheet, and the two should stay equal.
  return dayTime.substr(0, cut + separator.size()) +
         meetupTimeRangeText(meetup.startsAt, meetup.endsAt.value_or(meetup.startsAt + 3600));
}

// Returning an empty view lets callers lay the badge on without checking the count. The spoken
// label keeps the exact number: 150 is drawn as "99+" but read as 150 unread messages.
View UnreadBadge(int count) {
  if (count <= 0) return EmptyView();
  View badge = HStack(3, VerticalAlignment::center,
                      {views::Image("bubble.left.fill").font(Font::system(9, FontWeight::bold)),
                       Text(count < 100 ? std::to_string(count) : "99+")
                           .font(Font::system(TextStyle::caption2).bold().monospacedDigit())});
  badge.foregroundStyle(Theme::accentForegroundColor())
      .padding(EdgeInsets{3, 7, 3, 7})
      .background(Theme::shared().accentColor(), Shape::capsule())
      .accessibilityCombine()
      .accessibilityLabel(std::to_string(count) + " unread messages");
  return badge;
}

View TightIconLabel(std::string title, std::string symbol) {
  return HStack(5, VerticalAlignment::center,
                {views::Image(std::move(symbol)).font(Font::system(11, FontWeight::semibold)), Text(std::move(title))});
}

View InvitationCard::body() const {
  // The meetup is copied into the closure, so the builder does not refer back to this
  // InvitationCard, which may be a temporary.
  return Component([meetup = meetup](ViewContext& context) {
    AppModel& model = appModel(context);
    const Date now = Clock::shared().now();
    const bool past = meetup.startsAt < now;
    // Uses the same `now` as `past`, so the two cannot both be true: a card is never dimmed as
    // past while still offering the answer buttons.
    const bool answerDue = needsAnswer(meetup, now);
    const auto unread = model.chat.unread().find(meetup.id);
    const int unreadCount = unread == model.chat.unread().end() ? 0 : unread->second;
    const std::string myID = currentUserID(model);

    View place = Text(meetup.place);
    place.font(Font::system(TextStyle::body).weight(FontWeight::semibold))
        .foregroundStyle(Theme::foregroundColor())
        .lineLimit(2);
    View time = TightIconLabel(timeText(meetup, now), "clock");
    time.font(Font::system(TextStyle::footnote).weight(FontWeight::medium)).foregroundStyle(Theme::mutedColor());
    Views lines{std::move(place), std::move(time)};
    if (!meetup.isMine) {
      View from = HStack(6, VerticalAlignment::center,
                         {AvatarView(accountForUser(meetup.organizerID, meetup.organizerName), 18, AvatarRing::none),
                          Text("From " + meetup.organizerFirstName())
                              .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                              .foregroundStyle(Theme::foregroundColor())
                              .lineLimit(1)});
      from.padding(Edges::top, 2);
      lines.push_back(std::move(from));
    }
    View corner = EmptyView();
    // Past takes precedence over the answer chip. The user's own upcoming meetups get neither, and
    // the corner stays empty.
    if (past) {
      corner = Text("Past")
                   .font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
                   .foregroundStyle(Theme::mutedColor());
      corner.padding(Edges::top, 3);
    } else if (!meetup.isMine && meetup.myStatus) {
      corner = StatusChip(*meetup.myStatus);
    }
    View top = HStack(12, VerticalAlignment::top,
                      {DateTile(meetup.startsAt, past), VStack(4, HorizontalAlignment::leading, std::move(lines)),
                       Spacer(4), std::move(corner)});
    top.overlay(UnreadBadge(unreadCount), Alignment::bottomTrailing());

    Views body{std::move(top)};
    if (!meetup.note.empty()) {
      View bar = Capsule().fill(Theme::shared().accentColor().opacity(0.55));
      bar.frame({.width = 3});
      View note = Text(meetup.note);
      note.font(Font::system(TextStyle::footnote).italicised())
          .foregroundStyle(Theme::foregroundColor().opacity(0.85))
          .lineLimit(3);
      View block = HStack(10, VerticalAlignment::top, {std::move(bar), std::move(note)});
      // The bar has a width but no height of its own. Holding the block to its ideal height lets
      // the bar follow the note instead of stretching the card.
      block.fixedSize(Axis::vertical);
      body.push_back(std::move(block));
    }
    if (!meetup.invitees.empty()) {
      View hairline = Rectangle().fill(Theme::borderColor());
      hairline.frame({.height = 1, .maxWidth = infinity});
      body.push_back(std::move(hairline));
      View summary = Text(peopleSummary(meetup, myID));
      summary.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
          .foregroundStyle(Theme::foregroundColor())
          .lineLimit(1);
      // The faces use the same order and the same limit of three as peopleSummary, so the avatars
      // line up with the names beside them.
      body.push_back(
          HStack(12, VerticalAlignment::center,
                 {PeopleStack(orderedInvitees(meetup), 3, 32),
                  VStack(3, HorizontalAlignment::leading, {std::move(summary), AnswerCounts(meetup)}), Spacer(4),
                  views::Image("chevron.right")
                      .font(Font::system(13, FontWeight::semibold))
                      .foregroundStyle(Theme::mutedColor())}));
    }
    View label = VStack(14, HorizontalAlignment::leading, std::move(body));
    label.frame({.maxWidth = infinity, .alignment = Alignment::leading()}).accessibilityCombine();
    // The tap handler uses the model directly through a plain pointer, so the model must outlive
    // this view. The answer buttons below start asynchronous work and therefore capture a weak
    // model.
    AppModel* owner = &model;
    const std::string id = meetup.id;
    View open = buttonStyle(
        Button(std::move(label), [owner, id] { owner->presentSheet(AppSheet{AppSheet::Invitation{.meetupID = id}}); }),
        PressStyle{});
    Views stack{std::move(open)};
    if (answerDue) {
      const WeakAppModel weakModel(model);
      View row = HStack(
          8, VerticalAlignment::center,
          {buttonStyle(Button("Accept", [weakModel,
                                         id] { weakModel.start(answerInvitationTask(weakModel, id, Answer::accept)); }),
                       PrimaryButtonStyle{.minHeight = 44, .fullWidth = true}),
           buttonStyle(
               Button("Decline",
                      [weakModel, id] { weakModel.start(answerInvitationTask(weakModel, id, Answer::decline)); }),
               TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = true})});
      row.padding(Edges::top, 14);
      stack.push_back(std::move(row));
    }
    View content = VStack(0, HorizontalAlignment::leading, std::move(stack));
    content.padding(16);
    View card = cardSurface(std::move(content), Theme::surfaceColor(), 20);
    // The border is present in both cases and merely becomes transparent when no answer is due, so
    // answering changes its opacity and not the structure of the card.
    card.overlay(RoundedRectangle(20).strokeBorder(Theme::shared().accentColor().opacity(answerDue ? 0.45 : 0),
                                                   StrokeStyle{.width = 1.5}))
        .opacity(past ? 0.78 : 1);
    return card;
  });
}

}  // namespace quorvel
