#pragma once
// The animation of the next render, as `withAnimation` asks for it. Every session
// that renders after the change picks it up once.

#include <cstdint>
#include <optional>

#include "platform/ui/view/animation.h"

namespace quorvel {

class Transaction {
public:
  static void begin(const Animation& animation);
  // Takes back the animation begun last, which found no change to animate: the next render,
  // whatever causes it, is not animated by it.
  static void withdraw();
  // The animation begun since `seenGeneration`, if any; moves `seenGeneration` on.
  static std::optional<Animation> take(std::uint64_t& seenGeneration);
};

}  // namespace quorvel
