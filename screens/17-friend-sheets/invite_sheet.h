#pragma once
// Inviting a friend by e-mail address: to an account, the invitation reaches them in
// the app; to an unknown address, the backend mails them and the invitation waits.
// The address is sent trimmed and in lower case; the sheet keeps the app model's
// invite-sheet height matched to what it shows and closes 1.6 s after a sent
// invitation.
//
//   InviteSheet()

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View InviteSheet();

// What the invite sheet shows, which sets its height.
struct InviteSheetContent {
  bool sent = false;
  bool noAccount = false;
  bool hasMessage = false;
};

// The invite sheet's height: 250 sent, 400 without an account, else 190 or 215 with a message.
double inviteSheetHeight(InviteSheetContent content);

}  // namespace quorvel
