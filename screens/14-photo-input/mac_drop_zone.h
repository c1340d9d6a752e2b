#pragma once
// The panel a scan screen shows where a picture may be dropped: a symbol, a title and a
// subtitle on a softly tinted, dashed rounded panel; while a drag is over it (`dropping`)
// it reads "Drop it to scan" and "We will read it for you", fills with the accent, draws
// a solid accent border and grows a little. The drop itself is the photo input's.
//
//   MacDropZone{.dropping = dropping.get(), .minHeight = 200, .title = "Drop a photo here",
//               .subtitle = "or choose a file below"}.body()

#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

struct MacDropZone {
  bool dropping = false;
  double minHeight = 0;
  std::string title;
  std::string subtitle;

  View body() const;
};

}  // namespace quorvel
