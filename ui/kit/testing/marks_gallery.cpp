/*
 * Stacks the marks in one column over the theme's colours. Only the segmented bar has state:
 * picking a segment sets `day`, and the next run passes it back as the selection. The avatar gets
 * a fixed account, so the screen needs no stored data.
 */
#include "ui/kit/testing/marks_gallery.h"

#include "ui/kit/avatar_view.h"
#include "ui/kit/bar_segmented.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/logo_mark.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View marksGallery(ViewContext& context) {
  // The braces make the initial value a 64-bit integer, matching the State type and the handler's
  // parameter. It is the key of "Tuesday", which is therefore selected at first.
  State<std::int64_t> day = context.state("day", std::int64_t{2});
  const Account ana{.id = "gallery-ana", .name = "Ana Maria", .color = SubjectColor::sky};
  return VStack(20, HorizontalAlignment::leading,
                {
                    HStack(20, VerticalAlignment::center, {
                        LogoMark(80),
                        VStack({AvatarView(ana, 40, AvatarRing::accent)}).accessibilityLabel("ringed avatar"),
                    }),
                    BarSegmented("Days", {{1, "Mon"}, {2, "Tuesday"}, {3, "Wed"}}, day.get(), SegmentLock::open, 3,
                                 [day](std::int64_t picked) { day.set(picked); })
                        .frame({.height = 48}),
                    EmptyStateView{.symbol = "calendar",
                                   .title = "No events yet",
                                   .message = "Events you add show here.",
                                   .actionTitle = "Add event",
                                   .actionSymbol = "plus",
                                   .action = [] {}}
                        .body(),
                })
      .padding(20)
      .foregroundStyle(Theme::foregroundColor())
      .background(Theme::backgroundColor());
}

}  // namespace quorvel
