#pragma once
// The last step before the account is deleted for good: what will be lost, the word
// "DELETE" to type (exactly, in capitals), and the button that runs the app model's
// deletion, disabled while it runs. A failure keeps the sheet open, armed again; the
// app model tells it in a toast. The sheet of `AppSheet::deleteAccount`; the app model
// comes from the environment.
//
//   DeleteAccountSheet()

#include "platform/ui/view/views.h"

namespace quorvel {

View DeleteAccountSheet();

// The filled destructive capsule of the delete button, full width and at least 48 high;
// 40 % opacity when disabled, 82 % while pressed.
struct DestructiveButtonStyle {
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

View buttonStyle(View button, const DestructiveButtonStyle& style);

}  // namespace quorvel
