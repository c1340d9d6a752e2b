#pragma once
// A friend as a round picture `size` points across: their photo once the friend photo
// cache has it (the avatar follows the cache, so a photo that arrives replaces the
// initials by itself), else their initials on a circle tinted with their colour. The
// ring in the accent colour lies 2 to 4 points outside the avatar and takes no room.
// Hidden from accessibility: the rows around it name the friend.
//
//   AvatarView(account, 40, isSelected ? AvatarRing::accent : AvatarRing::none)

#include <optional>
#include <string>

#include "model/account.h"
#include "platform/ui/view/views.h"

namespace quorvel {

enum class AvatarRing { none, accent };
View AvatarView(const Account& account, double size, AvatarRing ring);

// Where the page loads a friend's stored photo: its file in the app group, with the
// revision in the address, since a replaced photo keeps its file name.
std::string friendPhotoAddress(const std::string& friendID, const std::optional<std::string>& revision);

}  // namespace quorvel
