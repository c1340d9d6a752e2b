/*
 * Supplies FriendsScreen as a named placeholder, the same for any route.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View FriendsScreen(FriendsRoute) { return ScreenPlaceholder("FriendsScreen"); }

}  // namespace quorvel
