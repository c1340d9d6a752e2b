/*
 * Supplies BlockedUsersSheet as a placeholder view labelled with its own name.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View BlockedUsersSheet() { return ScreenPlaceholder("BlockedUsersSheet"); }

}  // namespace quorvel
