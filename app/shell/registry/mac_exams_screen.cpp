#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View MacExamsScreen() { return ScreenPlaceholder("MacExamsScreen"); }

}  // namespace quorvel
