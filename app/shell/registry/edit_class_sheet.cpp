/*
 * Supplies EditClassSheet as a named placeholder, whatever class and flags are passed.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View EditClassSheet(ClassItem, bool, bool) { return ScreenPlaceholder("EditClassSheet"); }

}  // namespace quorvel
