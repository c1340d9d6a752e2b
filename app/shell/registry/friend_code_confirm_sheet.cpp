/*
 * Supplies FriendCodeConfirmSheet as a named placeholder, the same for any text.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View FriendCodeConfirmSheet(std::string) { return ScreenPlaceholder("FriendCodeConfirmSheet"); }

}  // namespace quorvel
