/*
 * Turns an entry, some friends and a time into a link, and draws the button that opens a link.
 * `proposeLink` puts the plain values together and leaves the escaping to `Url::build`.
 * `WProposeButton` takes the finished link as it is, so the caller joins the two.
 */
#include "widgets/social/propose_button.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

Url proposeLink(const QuorEntry& entry, const std::vector<Account>& friends, int day, int minute) {
  std::string ids;
  // The comma goes before every id but the first: one friend gives `a1`, two give `a1,b2` and none
  // an empty value.
  for (const Account& account : friends) ids += (ids.empty() ? "" : ",") + account.id;
  const std::int64_t weekday = weekdayIndexAndMinute(entry.dayDate(day)).first;
  return Url::build(
      {.scheme = "quorvel",
       .host = "do",
       .path = "/propose",
       .queryItems = std::vector<QueryItem>{
           {"friends", ids}, {"day", weekdayNames[static_cast<std::size_t>(weekday)]}, {"time", clockOf(minute)}}});
}

View WProposeButton(const Url& url) {
  // Copies the link, as the closure may run after the caller's `url` is gone.
  return Component([url](ViewContext& context) {
    View glyph = QuorGlyph(QuorGlyphKind::meet, 2.2).frame({.width = 12, .height = 12});
    View label = HStack(5, VerticalAlignment::center,
                        {std::move(glyph), Text("Propose").font(Font::system(12, FontWeight::semibold))});
    View capsule = Capsule().fill(WAccentFill::resolve(context.environment()));
    capsule.widgetAccentable();
    label.foregroundStyle(Theme::accentForegroundColor())
        .padding(Edges::horizontal, 12)
        .frame({.height = 28})
        .background(std::move(capsule), Alignment::center());
    return Link(std::move(label), url.absoluteString());
  });
}

}  // namespace quorvel
