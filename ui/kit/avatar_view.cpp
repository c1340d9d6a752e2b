/*
 * Builds a friend's avatar from either the cached photo or the initials, then lays the optional
 * ring over whichever was chosen. The photo store decides the branch and supplies the revision
 * that goes into the photo's address.
 */
#include "ui/kit/avatar_view.h"

#include <cmath>
#include <functional>
#include <string>

#include "services/friends/friend_avatar_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// An absent revision hashes like an empty one, so both give the same address. std::hash promises
// equal results only within one run of the program.
std::string friendPhotoAddress(const std::string& friendID, const std::optional<std::string>& revision) {
  // The revision may hold any text; its hash keeps the address plain.
  return appGroupImageURL(friendAvatarFileName(friendID)) +
         "?v=" + std::to_string(std::hash<std::string>{}(revision.value_or("")));
}

View AvatarView(const Account& account, double size, AvatarRing ring) {
  View avatar;
  FriendAvatarStore& photos = FriendAvatarStore::shared();
  if (photos.image(account.id)) {
    avatar = BitmapImage(friendPhotoAddress(account.id, photos.revision(account.id)), ContentMode::fill)
                 .frame({.width = size, .height = size})
                 .clipShape(Shape::circle());
  } else {
    avatar = Text(account.initials())
                 .font(Font::system(std::round(size * 0.34), FontWeight::semibold))
                 .foregroundStyle(Theme::foregroundColor())
                 .frame({.width = size, .height = size})
                 .background(color(account.color, 0.2), Shape::circle());
  }
  // For a 40-point avatar the padding of -4 makes this circle 48 across. strokeBorder draws its 2
  // points inward from that edge, which leaves a gap of 2 points around the avatar.
  if (ring == AvatarRing::accent)
    avatar.overlay(Circle().strokeBorder(Theme::shared().accentColor(), StrokeStyle{.width = 2}).padding(-4));
  return avatar.accessibilityHidden();
}

}  // namespace quorvel
