#pragma once
// Rebuilds a glass-styled view whenever the appearance switches between light and
// dark: the colour scheme is the content's identity, so a switch removes it and builds
// it afresh, and whatever state it held (hover, measured widths, running animations)
// starts again. The glass chips and icon buttons wear it, and every use of
// `adaptiveButtonStyle` follows it with one.
//
//   View back = GlassRefresh(adaptiveButtonStyle(Button(Image("chevron.left"), goBack), ButtonProminence::standard));

#include "platform/ui/view/view.h"

namespace quorvel {

View GlassRefresh(View content);

}  // namespace quorvel
