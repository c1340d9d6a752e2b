#include "platform/ui/view/view_state.h"

#include <algorithm>

namespace quorvel {

void ViewStateStore::endRender() {
  // A slot's key is its view's path, then "#" and the slot's name; a view under `path` has
  // a path that goes on with "/".
  const auto kept = [this](const std::string& key) {
    return std::ranges::any_of(keptUnder, [&key](const std::string& path) {
      return key.size() > path.size() && key.starts_with(path) && (key[path.size()] == '#' || key[path.size()] == '/');
    });
  };
  std::erase_if(slots, [&](const auto& entry) { return entry.second.generation != generation && !kept(entry.first); });
}

}  // namespace quorvel
