/*
 * Builds the widget's content from one entry: a header with an unread badge, then either rows
 * split by dividers or a card in their place. Control runs from `AtAGlanceWidget`, which reads the
 * configuration and hands a view to the widget root, to `body`, which asks `unreadCount` and
 * `rows` and gives each row to `notifRow`. The count and the rows read the same stored feed but
 * filter it differently, so the badge can exceed the rows below it. Both dereference `entry.data`,
 * which must therefore be set.
 */
#include "widgets/social/notifications_widget_view.h"

#include <algorithm>

#include "intents/campus_configurations.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

struct KindLook {
  const char* symbol;
  DynamicColor symbolColor;
  DynamicColor circleFill;
};

// `friends` entries take the accent; the other kinds keep their own tints.
KindLook kindLook(WNotif::Kind kind, const DynamicColor& accent) {
  switch (kind) {
    case WNotif::Kind::free: return {"clock", Color::hex(0x2F86C6), Color::hex(0x4BA3E3).opacity(0.16)};
    case WNotif::Kind::friends: return {"person.2", accent, accent.opacity(0.16)};
    case WNotif::Kind::offer: return {"tag", Color::hex(0xE0503F), Color::hex(0xF26B5B).opacity(0.16)};
  }
  // Reached only by a value that no case names; such an entry still gets a clock, in the accent.
  return {"clock", accent, accent.opacity(0.16)};
}

View notifRow(const WNotif& notif, Date at, bool medium, const DynamicColor& accent) {
  const KindLook look = kindLook(notif.type, accent);
  // Tinted, the symbol takes the accent and its circle the faint fill of every other shape,
  // as the kit's invitation glyph does: a circle in the solid tint would hide the symbol.
  View symbol = views::Image(look.symbol).font(Font::system(15));
  symbol.foregroundStyle(look.symbolColor).widgetAccentable();
  View icon = ZStack({Circle().fill(look.circleFill), std::move(symbol)});
  icon.frame({.width = 34, .height = 34});
  View text = Text(notif.text).font(Font::system(13.5, FontWeight::semibold));
  // At most two lines, at their full height: the fixed vertical size keeps a tight widget from
  // squeezing the text.
  text.lineLimit(2).fixedSize(Axis::vertical);
  // `at` is the entry's date, not the clock at drawing time, so an entry drawn early or late shows
  // the age that holds for its own moment.
  View age = Text(notif.agoText(at)).font(Font::system(11.5));
  age.foregroundStyle(Theme::mutedColor());
  Views parts{std::move(icon), VStack(2, HorizontalAlignment::leading, {std::move(text), std::move(age)}), Spacer(0)};
  // The dot comes after the spacer, which pushes it to the trailing edge; a read row simply ends
  // with the spacer.
  if (!notif.read) {
    View dot = Circle().fill(accent).frame({.width = 7, .height = 7});
    dot.widgetAccentable().padding(Edges::top, 5);
    parts.push_back(std::move(dot));
  }
  // The 34-point icon sets the least height: 34 + 2 * 5 = 44 points in medium, 34 + 2 * 9 = 52
  // elsewhere.
  return HStack(12, VerticalAlignment::top, std::move(parts)).padding(Edges::vertical, medium ? 5 : 9);
}

}  // namespace

std::int64_t AtAGlanceWidgetView::unreadCount() const {
  return std::ranges::count_if(entry.data->notifs, [](const WNotif& notif) { return !notif.read; });
}

std::vector<WNotif> AtAGlanceWidgetView::rows() const {
  std::vector<WNotif> shown;
  const std::size_t limit = family == WidgetFamily::systemMedium ? 2 : 4;
  // An entry is filtered before it counts towards the limit, so skipped ones use up no place: with
  // `unreadOnly` and a limit of 4, read, unread, read, unread, unread gives the second, fourth and
  // fifth.
  for (const WNotif& notif : entry.data->notifs)
    if (shown.size() < limit && (!unreadOnly || !notif.read)) shown.push_back(notif);
  return shown;
}

View AtAGlanceWidgetView::body() const {
  // The closure holds its own copy of the view, since it may run after this object is gone.
  return Component([view = *this](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    const bool medium = view.family == WidgetFamily::systemMedium;
    const std::int64_t unread = view.unreadCount();
    Views header{Text("Notifications").font(Font::system(medium ? 16 : 20, FontWeight::semibold)).tracking(-0.2),
                 Spacer()};
    if (unread > 0) {
      View capsule = Capsule().fill(accent);
      capsule.widgetAccentable();
      View badge = Text(std::to_string(unread) + " new").font(Font::system(12, FontWeight::semibold));
      badge.foregroundStyle(Theme::accentForegroundColor())
          .padding(Edges::horizontal, 10)
          .frame({.height = 24})
          .background(std::move(capsule), Alignment::center());
      header.push_back(std::move(badge));
    }
    Views parts{HStack(8, VerticalAlignment::firstTextBaseline, std::move(header))};
    const std::vector<WNotif> rows = view.rows();
    // Never together with the badge: no rows means either an empty feed or, under `unreadOnly`, no
    // unread entry, and the count is zero in both.
    if (rows.empty()) {
      parts.push_back(
          HStack(8, VerticalAlignment::center,
                 {WInvite(QuorGlyphKind::done, "All caught up", "Nothing new. Requests and invitations show up here.",
                          std::nullopt, std::nullopt, InviteSize::compact),
                  Spacer(0)})
              .padding(Edges::top, 8));
    } else {
      Views list;
      for (std::size_t index = 0; index < rows.size(); ++index) {
        list.push_back(notifRow(rows[index], view.entry.date, medium, accent));
        if (index + 1 < rows.size()) list.push_back(WDivider(48));
      }
      parts.push_back(VStack(0, HorizontalAlignment::leading, std::move(list)).padding(Edges::top, 10));
      parts.push_back(Spacer(0));
    }
    return VStack(0, HorizontalAlignment::leading, std::move(parts))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  });
}

View AtAGlanceWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  const AlertsConfig config = configurationOf<AlertsConfig>(entry.config);
  return WidgetRoot(
      entry.quor.data->accent, config.appearance.value, "feed",
      [view = AtAGlanceWidgetView{.family = family, .entry = entry.quor, .unreadOnly = config.unreadOnly.value}] {
        // A component prints no box of its own: the frame lets the widget's content fill the widget.
        return view.body().frame({.maxWidth = infinity, .maxHeight = infinity});
      });
}

}  // namespace quorvel
