#pragma once
// The account to draw for a user named by a list that is not the friend list (a
// blocked account, a meetup's people): the friend directory's account when it knows
// the id, else a stand-in with the given name and a colour that the id always picks.
//
//   AvatarView(accountForUser(user.id, user.name), 36, AvatarRing::none)

#include <string>

#include "model/account.h"

namespace quorvel {

Account accountForUser(const std::string& id, const std::string& name);

}  // namespace quorvel
