#pragma once
// What the header labels of one header share: the width their hover reveals have
// added to it in all, so the header can make room. A screen that wants its header to
// widen keeps one for its lifetime and puts it into the environment of the header.
//
//   auto expansion = std::make_shared<HeaderExpansion>();
//   header.environment<HeaderExpansionKey>(expansion);

#include <memory>

#include "platform/observation/observed.h"

namespace quorvel {

struct HeaderExpansion {
  // The sum of the widths that hovered labels have taken.
  Observed<double> extra{0};
};

// None where no ancestor provides one.
struct HeaderExpansionKey {
  using Value = std::shared_ptr<HeaderExpansion>;
  static Value defaultValue() { return nullptr; }
};

}  // namespace quorvel
