/*
 * Supplies ClassmatesSheet as a named placeholder, whatever text, date or window is passed.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View ClassmatesSheet(std::string, Date, std::optional<EventWindow>) { return ScreenPlaceholder("ClassmatesSheet"); }

}  // namespace quorvel
