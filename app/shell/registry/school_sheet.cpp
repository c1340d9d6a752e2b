/*
 * Supplies SchoolSheet as a placeholder view labelled with its own name.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View SchoolSheet() { return ScreenPlaceholder("SchoolSheet"); }

}  // namespace quorvel
