#pragma once
// Every meetup the student takes part in, as invitation cards in three sections:
// "Received" (not started, others'), "Sent" (not started, the student's own) and
// "Past" (started), or an empty state that offers to invite friends. A projection of
// the meetup store, read from the app model in the environment; the friends tab shows
// it in its meetings mode and pane.
//
//   InvitationsView()

#include "platform/ui/view/view.h"

namespace quorvel {

View InvitationsView();

}  // namespace quorvel
