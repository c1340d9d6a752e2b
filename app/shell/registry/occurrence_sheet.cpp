/*
 * Supplies OccurrenceSheet as a named placeholder, the same for any occurrence.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View OccurrenceSheet(Occurrence) { return ScreenPlaceholder("OccurrenceSheet"); }

}  // namespace quorvel
