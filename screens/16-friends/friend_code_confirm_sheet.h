#pragma once
// The sheet for a friend code that arrived as a friend link: it looks the code up,
// shows whose code it is and whether a request is possible, and sends the request
// (or accepts the invitation that person already sent). A success closes the sheet
// 1.8 s later.
//
//   FriendCodeConfirmSheet("ABCDE23456")

#include <string>
#include <string_view>

#include "platform/ui/view/view.h"

namespace quorvel {

View FriendCodeConfirmSheet(std::string code);

// The upper-cased first characters of the first two words; "?" when there are none.
std::string friendCodeInitials(std::string_view name);

}  // namespace quorvel
