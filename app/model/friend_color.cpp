/*
 * Folds the id's bytes into a 32-bit hash, whose remainder by the palette's size picks the colour.
 */
#include "app/model/friend_color.h"

#include <cstdint>

namespace quorvel {

SubjectColor friendColor(std::string_view id) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : id) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return allSubjectColors[hash % allSubjectColors.size()];
}

}  // namespace quorvel
