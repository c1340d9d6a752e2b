/*
 * Supplies ScanScheduleSheet as a named placeholder, with or without a mode.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View ScanScheduleSheet(std::optional<ScanMode>) { return ScreenPlaceholder("ScanScheduleSheet"); }

}  // namespace quorvel
