#pragma once
// The panel that chooses whose free time is compared: a title with a close button, a
// search over the friends' names, "Select all", "Clear" and a counter, and a list of
// friends with a check mark each. It edits the caller's selection directly, one
// change at a time; closing (the button, the dimmed backdrop, Escape) only calls
// `onClose`.
//
//   MacFriendPicker{.friends = ids, .selection = selectionBinding, .onClose = [=] { show.set(false); }}.body()

#include <functional>
#include <string>
#include <vector>

#include "model/account.h"
#include "platform/ui/view/binding.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class FriendDirectory;

struct MacFriendPicker {
  std::vector<std::string> friends;
  Binding<std::vector<std::string>> selection;
  std::function<void()> onClose;

  View body() const;

  // The accounts of `friends` in their order whose name contains the trimmed query,
  // letter case ignored and accents counting; all of them for an empty query.
  static std::vector<Account> visibleAccounts(FriendDirectory& directory, const std::vector<std::string>& friends,
                                              const std::string& query);
};

}  // namespace quorvel
