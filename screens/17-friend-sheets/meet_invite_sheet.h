#pragma once
// The sheet in which the student proposes a meetup: a place, a start and an end on one
// weekday, the friends free at that time, an optional note. Sending goes through the
// app model; a confirmation then offers to open the new invitation in the friends tab.
// The weekday, the times' defaults, who is free and the date sent follow
// `MeetInviteRules`. Reads the app model and the wide flag from the environment.
//
//   MeetInviteSheet(MeetDraft{.friendIDs = {"f1"}, .day = "Tuesday", .time = "08:30"})

#include "app/model/meet_draft.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View MeetInviteSheet(MeetDraft draft);

}  // namespace quorvel
