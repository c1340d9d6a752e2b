#pragma once
// Friends as round avatars in the widgets: the photo the app stored for the friend in
// the app-group folder, decoded small and kept in a little memory cache, else the
// friend's initials on a disc of their colour; alone or as an overlapping row with a
// "+n" badge for the people left out. The widgets only read the photo files, off the main
// queue: a photo not decoded before shows the initials until it has been read.
//
//   WAvatarStack(entry.friendAccounts(), 20, 3, MoreBadge::shown)

#include <cstdint>
#include <string>
#include <vector>

#include "model/account.h"
#include "platform/image/image.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View WAvatar(const Account& acc, double size);
// Whether a stack ends in a badge counting the people it leaves out.
enum class MoreBadge : std::uint8_t { hidden, shown };

// The first `max` of `people` (0 or more), each over the one to its right, and with
// `showMore` shown a badge counting the rest.
View WAvatarStack(const std::vector<Account>& people, double size, std::int64_t max, MoreBadge showMore);

// The photo `fileName` of the app-group folder, its longer side at most `maxPixelSize`
// pixels; null when there is no file, no modification date or no picture in it. The 24
// images decoded last are kept, keyed by name, size and modification date, so a photo
// the app replaces is decoded afresh. Read and decoded on the worker pool.
Awaitable<ImageRef> avatarThumbnail(std::string fileName, double maxPixelSize);

}  // namespace quorvel
