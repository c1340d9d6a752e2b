/*
 * Draws answers, people and dates as small views for the card and the detail sheet. statusLook is
 * the shared source of symbol, wording and tint: the chip, the avatar badge and the tallies go
 * through it, so a change there reaches all three. PeopleStack builds on AnswerAvatar, and none of
 * these functions keeps state or reads the app model.
 */
#include "screens/18-meetups/invitation_status.h"

#include "platform/ui/view/views.h"
#include "screens/18-meetups/account_for_user.h"
#include "stores/meetup_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// Pending leaves the switch and shares the final return with a value outside the enumerators. With
// no default, a compiler can still warn about a status that was added but not handled.
StatusLook statusLook(MeetStatus status) {
  switch (status) {
    case MeetStatus::accepted: return {"checkmark", "Accepted", Theme::onlineColor()};
    case MeetStatus::declined: return {"xmark", "Declined", Theme::destructiveColor()};
    case MeetStatus::pending: break;
  }
  return {"ellipsis", "No reply yet", Theme::mutedColor()};
}

View StatusChip(MeetStatus status) {
  const StatusLook look = statusLook(status);
  View chip = HStack(4, VerticalAlignment::center,
                     {views::Image(look.symbol).font(Font::system(9, FontWeight::heavy)),
                      Text(look.text).font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))});
  chip.foregroundStyle(look.tint)
      .padding(EdgeInsets{4, 9, 4, 9})
      .background(look.tint.opacity(0.14), Shape::capsule())
      .accessibilityCombine();
  return chip;
}

// The badge scales with the avatar: at size 32 it is 14.08 across with a symbol of 8.32. Its
// surface-coloured rim separates it from the picture, and the offset pushes it slightly past the
// corner. The spoken label joins name and answer, since the badge shows the answer by shape and
// colour alone.
View AnswerAvatar(const MeetInvitee& invitee, double size) {
  const StatusLook look = statusLook(invitee.status);
  View badge = views::Image(look.symbol).font(Font::system(size * 0.26, FontWeight::heavy));
  badge.foregroundStyle(Color::white())
      .frame({.width = size * 0.44, .height = size * 0.44})
      .background(look.tint, Shape::circle())
      .overlay(Circle().strokeBorder(Theme::surfaceColor(), StrokeStyle{.width = 1.5}))
      .offset(3, 3);
  View avatar = AvatarView(accountForUser(invitee.userID, invitee.name), size, AvatarRing::none);
  avatar.overlay(std::move(badge), Alignment::bottomTrailing())
      .accessibilityCombine()
      .accessibilityLabel(invitee.name + ", " + look.text);
  return avatar;
}

View DateTile(Date date, bool muted) {
  const DynamicColor tint = muted ? Theme::mutedColor() : Theme::shared().accentColor();
  View month = Text(meetupMonthFormatter().format(date));
  month.uppercased().font(Font::system(10, FontWeight::heavy)).tracking(0.8).foregroundStyle(tint);
  View day = Text(meetupDayNumberFormatter().format(date));
  day.font(Font::system(22, FontWeight::bold, FontDesign::rounded)).foregroundStyle(Theme::foregroundColor());
  View tile = VStack(0, HorizontalAlignment::center, {std::move(month), std::move(day)});
  tile.frame({.width = 52, .height = 56})
      .background(tint.opacity(0.13), Shape::roundedRectangle(14))
      .overlay(RoundedRectangle(14).strokeBorder(tint.opacity(0.22), StrokeStyle{.width = 1}))
      .accessibilityHidden();
  return tile;
}

View PeopleStack(const std::vector<MeetInvitee>& invitees, int visible, double size) {
  // A negative `visible` is raised to 0 before the conversion, as it would otherwise become a huge
  // unsigned number and show everyone. Five invitees with `visible` 3 give three faces and "+2".
  const std::size_t shown = std::min(invitees.size(), static_cast<std::size_t>(std::max(visible, 0)));
  // Adds a surface-coloured margin of 2.5 on each side, so overlapping faces stay distinct. A face
  // of 32 becomes 37 wide.
  const auto ringed = [size](View face) {
    face.padding(2.5).background(Theme::surfaceColor(), Shape::circle());
    return face;
  };
  Views faces;
  for (std::size_t index = 0; index < shown; ++index) {
    View face = ringed(AnswerAvatar(invitees[index], size));
    // Later views would normally cover earlier ones, so the order is reversed here: with `visible`
    // 3 the faces get 4, 3 and 2. The "+n" circle sets no index and stays beneath them.
    face.zIndex(visible - static_cast<double>(index) + 1).id(invitees[index].userID);
    faces.push_back(std::move(face));
  }
  if (const std::size_t overflow = invitees.size() - shown; overflow > 0) {
    View more = Text("+" + std::to_string(overflow));
    more.font(Font::system(size * 0.36, FontWeight::bold, FontDesign::rounded))
        .foregroundStyle(Theme::foregroundColor())
        .frame({.width = size, .height = size})
        .background(Theme::elevatedColor(), Shape::circle())
        .overlay(Circle().strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
    faces.push_back(ringed(std::move(more)));
  }
  // The negative spacing makes the overlap. The row is hidden from screen readers; on the card,
  // the names are given by the summary beside it.
  View stack = HStack(-8, VerticalAlignment::center, std::move(faces));
  stack.accessibilityHidden();
  return stack;
}

View AnswerCounts(const Meetup& meetup) {
  Views tallies;
  // The order is accepted, declined, pending, which differs from the accepted, pending, declined
  // order of orderedInvitees.
  for (const auto& [status, count] : {std::pair{MeetStatus::accepted, meetup.acceptedCount()},
                                      std::pair{MeetStatus::declined, meetup.declinedCount()},
                                      std::pair{MeetStatus::pending, meetup.pendingCount()}}) {
    if (count < 1) continue;
    const StatusLook look = statusLook(status);
    tallies.push_back(
        HStack(3, VerticalAlignment::center,
               {views::Image(look.symbol).font(Font::system(9, FontWeight::heavy)).foregroundStyle(look.tint),
                Text(std::to_string(count))
                    .font(Font::system(TextStyle::caption2).weight(FontWeight::semibold).monospacedDigit())
                    .foregroundStyle(look.tint)}));
  }
  View row = HStack(10, VerticalAlignment::center, std::move(tallies));
  // The tallies are bare symbols and digits, so the spoken text comes from the meetup's own answer
  // summary.
  row.accessibilityCombine().accessibilityLabel(meetup.answerSummary());
  return row;
}

}  // namespace quorvel
