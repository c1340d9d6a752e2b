/*
 * Turns a minimum-length choice into minutes through a table indexed by enumerator.
 */
#include "intents/campus_configurations.h"

namespace quorvel {

int minutes(WMinimum minimum) {
  constexpr std::array<int, 4> table = {30, 45, 60, 90};
  return table[static_cast<std::size_t>(minimum)];
}

}  // namespace quorvel
