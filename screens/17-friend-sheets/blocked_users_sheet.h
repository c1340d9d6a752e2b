#pragma once
// Everyone the student has blocked, each with "Unblock", and a field that blocks an
// e-mail address before (or without) that person having an account. The list is the
// app model's, reloaded each time the sheet comes on screen.
//
//   BlockedUsersSheet()

#include "platform/ui/view/view.h"

namespace quorvel {

View BlockedUsersSheet();

}  // namespace quorvel
