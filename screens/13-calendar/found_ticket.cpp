/*
 * Turns one event row into text lines and then into a card. `foundTicketLines` alone decides which
 * lines exist, using `eventDayLabel` for the day, and `FoundTicket` lays out whatever it returns.
 * The card's one piece of state, `shown`, starts false and is set when the card appears; the seal
 * and the rows are keyed to it, so they spring in from that change.
 */
#include "screens/13-calendar/found_ticket.h"

#include "model/day_key.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

std::optional<std::string> eventDayLabel(const std::optional<std::string>& date) {
  if (!date) return std::nullopt;
  // Parsing can fail on a date that is present, such as "14.10.2025"; that ends like an absent
  // date, so the caller just leaves the day out.
  const std::optional<Date> day = dayFormatter().parse(*date);
  if (!day) return std::nullopt;
  static const DateFormat format = DateFormat::skeleton("EEEEdMMMM");
  return format.format(*day);
}

std::vector<FoundTicketLine> foundTicketLines(const ScanEventRow& event) {
  std::vector<FoundTicketLine> lines;
  if (std::optional<std::string> day = eventDayLabel(event.date)) lines.push_back({"calendar", std::move(*day)});
  // The end is looked at only when there is a start, so an end alone adds nothing.
  if (event.start) lines.push_back({"clock", event.end ? *event.start + " \u2013 " + *event.end : *event.start});
  if (!event.location.empty()) lines.push_back({"mappin.and.ellipse", event.location});
  return lines;
}

View FoundTicket(ScanEventRow event) {
  return Component([event = std::move(event)](ViewContext& context) {
    const State<bool> shown = context.state("shown", false);
    const bool isShown = shown.get();
    // The animations below run when this key changes, from "hidden" on the first build to "shown"
    // after `onAppear`. Building the card again with `shown` already true leaves the key alone, so
    // the entrance does not repeat.
    const std::string shownKey = isShown ? "shown" : "hidden";

    View seal = views::Image("checkmark.seal.fill");
    seal.font(Font::system(18))
        .foregroundStyle(Theme::shared().accentColor())
        .scaleEffect(isShown ? 1 : 0.3)
        .animation(Animation::spring(0.55, 0.5), shownKey);
    View found = Text("Event found");
    found.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::shared().accentColor());
    View title = Text(event.title.empty() ? std::string("New event") : event.title);
    title.font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
        .tracking(-0.2)
        .lineLimit(3)
        .fixedSize(Axis::vertical);

    Views items{HStack(8, VerticalAlignment::center, {std::move(seal), std::move(found)}), std::move(title)};
    const std::vector<FoundTicketLine> lines = foundTicketLines(event);
    // The divider goes in together with the lines, so an event with only a title does not end in a
    // bare rule.
    if (!lines.empty()) {
      items.push_back(Divider());
      Views rows;
      for (std::size_t index = 0; index < lines.size(); ++index) {
        View symbol = views::Image(lines[index].symbol);
        symbol.font(Font::system(13, FontWeight::semibold)).foregroundStyle(Theme::mutedColor()).frame({.width = 18});
        View text = Text(lines[index].text);
        text.font(Font::system(TextStyle::body)).lineLimit(2);
        View row = HStack(10, VerticalAlignment::firstTextBaseline, {std::move(symbol), std::move(text)});
        // The rows come in one after another, 0.12 s apart.
        row.opacity(isShown ? 1 : 0)
            .offset(0, isShown ? 0 : 8)
            .animation(Animation::spring(0.5, 0.8).delayed(0.12 * static_cast<double>(index + 1)), shownKey)
            .id(std::to_string(index));
        rows.push_back(std::move(row));
      }
      items.push_back(VStack(10, HorizontalAlignment::leading, std::move(rows)));
    }
    View stack = VStack(14, HorizontalAlignment::leading, std::move(items));
    stack.padding(20).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    View card = cardSurface(std::move(stack), Theme::elevatedColor(), 22);
    card.onAppear([shown] { shown.set(true); });
    return card;
  });
}

}  // namespace quorvel
