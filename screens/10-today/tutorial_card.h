#pragma once
// The getting-started checklist on the Today tab: four first steps ticked off from what
// the stores hold, the progress as "n of 4" and as a bar, and a tap on a step opens what
// completes it. It folds to one line; once every step is done it can be hidden, with an
// undo in a toast. Folded and hidden live in the saved onboarding state; the card keeps
// nothing and reads the app model from the environment.
//
//   if (!model.onboarding.state().checklistDismissed) column.push_back(TutorialCard{}.body());

#include "platform/ui/view/view.h"

namespace quorvel {

struct TutorialCard {
  View body() const;
};

}  // namespace quorvel
