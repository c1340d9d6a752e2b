/*
 * Supplies ExamSheet as a named placeholder, whatever exam and flag are passed.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View ExamSheet(Exam, bool) { return ScreenPlaceholder("ExamSheet"); }

}  // namespace quorvel
