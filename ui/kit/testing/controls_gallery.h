#pragma once
// The gallery screen "controls": the kit's buttons, chips, icon buttons, ring, flow
// layout and grouped rows on the real host, with texts that show what they did.

#include "platform/ui/view/view.h"

namespace quorvel {

class ViewContext;

View controlsGallery(ViewContext& context);

}  // namespace quorvel
