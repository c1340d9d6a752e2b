#pragma once
// The app model's current toast: a pill in inverted colours (the page's text colour as
// fill, its background colour as text) with an optional action button. It only draws
// `AppModel.toast`; the model decides when a toast comes and goes and animates that, so
// the pill's move-and-fade transition runs with the model's spring. The shell lays it
// over its content, aligned to the bottom edge.
//
//   ZStack(Alignment::bottom(), {content, ToastOverlay().padding(Edges::bottom, 100)})

#include "platform/ui/view/view.h"

namespace quorvel {

// Reads the app model from the environment; draws nothing while there is no toast.
View ToastOverlay();

}  // namespace quorvel
