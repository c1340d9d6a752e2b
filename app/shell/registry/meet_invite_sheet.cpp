/*
 * Supplies MeetInviteSheet as a named placeholder, the same for any draft.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View MeetInviteSheet(MeetDraft) { return ScreenPlaceholder("MeetInviteSheet"); }

}  // namespace quorvel
