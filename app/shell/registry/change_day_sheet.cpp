/*
 * Supplies ChangeDaySheet as a named placeholder, whatever class, date or override is passed.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View ChangeDaySheet(ClassItem, Date, std::optional<ClassOverride>) { return ScreenPlaceholder("ChangeDaySheet"); }

}  // namespace quorvel
