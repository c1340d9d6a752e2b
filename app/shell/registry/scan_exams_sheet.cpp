/*
 * Supplies ScanExamsSheet as a named placeholder, the same for any entry.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View ScanExamsSheet(ExamScanEntry) { return ScreenPlaceholder("ScanExamsSheet"); }

}  // namespace quorvel
