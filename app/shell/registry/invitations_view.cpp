/*
 * Supplies InvitationsView, declared by the meetups screen's header, as a named placeholder.
 */
#include "screens/18-meetups/invitations_view.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View InvitationsView() { return ScreenPlaceholder("InvitationsView"); }

}  // namespace quorvel
