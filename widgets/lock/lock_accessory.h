#pragma once
// What every lock-screen widget is drawn in: its content over a clear container
// background (the lock screen's own wallpaper shows), the whole widget opening `url`, a
// full "quorvel://" link, when that text forms a link, and no link otherwise.
//
//   LockAccessory(ZStack({AccessoryWidgetBackground(), glyph}), "quorvel://card")

#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

View LockAccessory(View content, const std::string& url);

}  // namespace quorvel
