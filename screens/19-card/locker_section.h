#pragma once
// The locker code panel of the card page: the code masked, revealed for 20 s after the
// device owner authenticates (fetched back from the account when this device's
// keychain has none), and added, changed or removed behind the same authentication.
// The code itself appears only while shown or typed: never in a label, a toast or the
// per-user flag "locker.has.<user id>" of the standard defaults, which only tells that
// a code exists. Drawn only while the school offers the locker and a user is signed in.
// Reads the app model, the owner authentication, `isWide` and the scene phase from the
// environment.
//
//   LockerSection()

#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

class AppModel;

View LockerSection();

// "locker.has." and the signed-in user's id in lower case, or "none".
std::string lockerFlagKey(const AppModel& model);

}  // namespace quorvel
