#include "platform/ui/view/view_state.h"

namespace quorvel {

void ViewStateStore::endRender() {
  std::erase_if(slots, [this](const auto& entry) { return entry.second.generation != generation; });
}

}  // namespace quorvel
