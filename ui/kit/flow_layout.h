#pragma once
// The kit's wrapping layout: children side by side in reading order, each at its ideal
// size, with a new row whenever the next child would stick out past the width; rows
// are top-aligned and packed from the leading edge. `spacing` is the gap between
// neighbours and between rows.
//
//   FlowLayout{.spacing = 8}(ForEach(answers, ...))

#include <vector>

#include "platform/ui/view/view.h"

namespace quorvel {

struct FlowLayout {
  double spacing = 8;

  // Where each child goes (its top-left corner, in child order) and the size the rows
  // take: the right edge furthest to the right, and the bottom of the last row.
  struct Arrangement {
    std::vector<Point> origins;
    double width = 0;
    double height = 0;
    friend bool operator==(const Arrangement&, const Arrangement&) = default;
  };
  // The one arrangement every pass uses; an infinite `maxWidth` keeps every child on one
  // row, and the first child of a row stays on it however wide it is.
  Arrangement arrange(const std::vector<Size>& subviews, double maxWidth) const;

  // The children arranged for the width the layout is offered, measured by the page.
  View operator()(Views children) const;
};

}  // namespace quorvel
