#pragma once
// The tile at the foot of the desktop sidebar that offers the phone app: "Get the" over
// "iPhone app" beside the symbol, page-coloured on the primary-text colour. A click opens
// the phone-app panel (`AppModel.getAppOpen`); the small cross in its top-trailing corner
// hides the tile for good (`AppModel.getAppButtonDismissed`, which the model stores).
// The app model comes from the environment.
//
//   if (!model.getAppButtonDismissed()) foot = MacGetAppButton(13);

#include "platform/ui/view/view.h"

namespace quorvel {

View MacGetAppButton(double radius);

}  // namespace quorvel
