/*
 * Supplies FriendDetailSheet as a named placeholder, the same for any text.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View FriendDetailSheet(std::string) { return ScreenPlaceholder("FriendDetailSheet"); }

}  // namespace quorvel
