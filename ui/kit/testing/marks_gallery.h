#pragma once
// The gallery's "marks" screen: the logo mark, a ringed avatar, a bar segmented control
// with an underlined segment and an empty-state panel, for the browser tests to measure.

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View marksGallery(ViewContext& context);

}  // namespace quorvel
