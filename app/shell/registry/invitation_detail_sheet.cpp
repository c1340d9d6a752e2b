/*
 * Supplies InvitationDetailSheet as a named placeholder, the same for any text.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View InvitationDetailSheet(std::string) { return ScreenPlaceholder("InvitationDetailSheet"); }

}  // namespace quorvel
