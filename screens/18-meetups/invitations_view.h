#pragma once
// The list of meetup invitations with its own tabs "Received", "Sent" and "Past",
// built from the app model alone; the friends tab shows it in its meetings mode and
// pane. Until the meetups screens build it, the shell's registry places a
// placeholder (app/shell/registry/invitations_view.cpp).
//
//   InvitationsView()

#include "platform/ui/view/view.h"

namespace quorvel {

View InvitationsView();

}  // namespace quorvel
