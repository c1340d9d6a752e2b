#pragma once
// The small pieces the meetup screens draw people, answers and days with: one table of
// what each answer looks like, the answer chip, the avatar with an answer badge, the
// calendar tile, the overlapping avatar row and the answer tallies. Plain views of
// their inputs; people are drawn through `accountForUser`.
//
//   HStack(12, VerticalAlignment::center, {PeopleStack(invitees, 3, 32), AnswerCounts(meetup)})

#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/view/view.h"
#include "stores/meetup.h"

namespace quorvel {

struct StatusLook {
  std::string symbol;
  std::string text;  // the chip's text and what is spoken
  DynamicColor tint;
};

// "ellipsis" "No reply yet" muted; "checkmark" "Accepted" online; "xmark" "Declined" destructive.
StatusLook statusLook(MeetStatus status);

View StatusChip(MeetStatus status);
View AnswerAvatar(const MeetInvitee& invitee, double size);
// Month over day number, in the accent, or muted.
View DateTile(Date date, bool muted);
// The first `visible` faces, the first on top, then "+n" for the rest.
View PeopleStack(const std::vector<MeetInvitee>& invitees, int visible, double size);
// Accepted, declined and pending tallies, each only when above zero.
View AnswerCounts(const Meetup& meetup);

}  // namespace quorvel
