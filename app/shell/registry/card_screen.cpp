/*
 * Supplies CardScreen as a named placeholder, the same for either flag.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View CardScreen(bool) { return ScreenPlaceholder("CardScreen"); }

}  // namespace quorvel
