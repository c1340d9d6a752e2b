// The four kinds of agenda row, one tappable layout: a coloured bar, the start time, the
// title over a kind-or-status line, and a trailing symbol.
#include "app/model/app_sheet.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "stores/meetup_texts.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// What one row shows, whatever its kind. Each kind sets only the fields it needs and the defaults
// give a plain, unfaded, unstruck row. The designated initializers below must follow the order of
// these members, so moving a member breaks them.
struct RowFace {
  DynamicColor bar = Color::clear();
  double barOpacity = 1;
  std::string time;
  std::string title;
  double titleOpacity = 1;
  bool struck = false;
  // Absent means no status text at all, whereas a missing detail is expressed by an empty string.
  std::optional<std::string> kindText;
  DynamicColor kindColor = Theme::mutedColor();
  std::string detail;
  double detailOpacity = 1;
  std::string symbol;
};

View rowLabel(const RowFace& face) {
  View bar = Capsule().fill(face.bar.opacity(face.barOpacity));
  bar.frame({.width = 3, .height = 40});
  View time = Text(face.time)
                  .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit())
                  .foregroundStyle(Theme::mutedColor());
  // The fixed width makes the titles start at the same place in each row, whether the time reads
  // "09:05" or "All day".
  time.frame({.width = 48, .alignment = Alignment::leading()});
  View title = Text(face.title).font(Font::system(TextStyle::body).weight(FontWeight::medium)).lineLimit(1);
  if (face.struck) title.strikethrough();
  title.opacity(face.titleOpacity);
  // The second line is gathered from the parts that exist. With neither a kind text nor a detail,
  // no empty stack is added and the title stands alone.
  Views line;
  if (face.kindText)
    line.push_back(Text(*face.kindText)
                       .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                       .foregroundStyle(face.kindColor));
  if (!face.detail.empty()) {
    View detail = Text(face.detail)
                      .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                      .foregroundStyle(Theme::mutedColor())
                      .lineLimit(1);
    detail.opacity(face.detailOpacity);
    line.push_back(std::move(detail));
  }
  Views texts{std::move(title)};
  if (!line.empty()) texts.push_back(HStack(6, VerticalAlignment::center, std::move(line)));
  View symbol =
      views::Image(face.symbol).font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
  // The spacer takes up the free width and so pushes the symbol to the trailing edge.
  View row = HStack(16, VerticalAlignment::center,
                    {std::move(bar), std::move(time), VStack(2, HorizontalAlignment::leading, std::move(texts)),
                     Spacer(), std::move(symbol)});
  // The title sets no colour of its own and takes this one; the time, kind text, detail and symbol
  // have already chosen theirs.
  row.foregroundStyle(Theme::foregroundColor())
      .padding(EdgeInsets{.top = 14, .leading = 16, .bottom = 14, .trailing = 16})
      .frame({.maxWidth = infinity});
  return row;
}

// Skipping fades the bar, title and detail, but only some skips strike the title. A cancelled
// class is faded and has its status in the destructive colour, an optional one is faded with an
// accent status, and a skip for another reason, or with none given, is struck through as well.
RowFace ownFace(const Occurrence& occurrence) {
  const bool cancelled = occurrence.reason && occurrence.reason->kind == SkipReason::Kind::cancelled;
  const bool optional = occurrence.reason && occurrence.reason->kind == SkipReason::Kind::optional;
  return RowFace{.bar = DynamicColor(occurrence.item.displayColor()),
                 .barOpacity = occurrence.skipped ? 0.3 : 1,
                 .time = occurrence.item.start,
                 .title = occurrence.item.subject,
                 .titleOpacity = occurrence.skipped ? 0.4 : 1,
                 .struck = occurrence.skipped && !optional && !cancelled,
                 .kindText = statusText(occurrence),
                 .kindColor = cancelled ? Theme::destructiveColor() : Theme::shared().accentColor(),
                 .detail = ownRowDetail(occurrence),
                 .detailOpacity = occurrence.skipped ? 0.5 : 1,
                 .symbol = "ellipsis"};
}

}  // namespace

// Fills a face and the accessibility texts by the row's kind, then builds one shared button from
// them. The last branch takes whatever is left to be a meetup: a fifth type in the variant would
// reach std::get there and throw, so it needs its own branch here and in openRow.
View CalendarScreenParts::rowView(const AgendaRow& row) const {
  RowFace face;
  // Stays empty for the planner's own occurrences, whose button then gets no label override, only
  // a hint.
  std::optional<std::string> label;
  std::string hint;
  if (const auto* occurrence = std::get_if<Occurrence>(&row)) {
    face = ownFace(*occurrence);
    hint = ownRowHint(*occurrence);
  } else if (const auto* event = std::get_if<ExternalEvent>(&row)) {
    face = RowFace{.bar = DynamicColor(event->color),
                   .time = appleRowTime(*event),
                   .title = event->title,
                   .kindText = event->calendarName,
                   .kindColor = Theme::mutedColor(),
                   .detail = event->location,
                   .symbol = "calendar"};
    label = event->title + ", " + appleRowTime(*event) + ", from " + event->calendarName;
    hint = "Opens it in the calendar viewer";
  } else if (const auto* exam = std::get_if<Exam>(&row)) {
    // An exam without a start shows "All day" in the time column, and one without a type shows
    // "Exam".
    face = RowFace{.bar = model->examColor(exam->classSubject),
                   .time = exam->start.value_or("All day"),
                   .title = exam->subject,
                   .kindText = exam->type.empty() ? "Exam" : exam->type,
                   .kindColor = Theme::shared().accentColor(),
                   .detail = exam->room,
                   .symbol = "checklist"};
    label = examAccessibilityLabel(*exam);
    hint = "Edit this exam";
  } else {
    const Meetup& meetup = std::get<Meetup>(row);
    face = RowFace{.bar = Theme::shared().accentColor(),
                   .time = meetupTimeFormatter().format(meetup.startsAt),
                   .title = meetup.place.empty() ? "Meetup" : meetup.place,
                   .kindText = "Meetup",
                   .kindColor = Theme::shared().accentColor(),
                   .detail = meetupRowDetail(meetup),
                   .symbol = "person.2"};
    label = meetupAccessibilityLabel(meetup);
    hint = "Opens the invitation";
  }
  // The action runs after this function has returned, so it holds its own copies of the parts and
  // the row, not references.
  View button = buttonStyle(Button(rowLabel(face), [parts = *this, row] { parts.openRow(row); }), PressStyle{});
  if (label) button.accessibilityLabel(*label);
  button.accessibilityHint(hint);
  return button;
}

// A device-calendar event goes into the screen's own appleDetail state, while the other kinds are
// presented as a sheet through the app model.
void CalendarScreenParts::openRow(const AgendaRow& row) const {
  if (const auto* occurrence = std::get_if<Occurrence>(&row)) {
    model->presentSheet(AppSheet{AppSheet::Occurrence{*occurrence}});
  } else if (const auto* event = std::get_if<ExternalEvent>(&row)) {
    appleDetail.set(*event);
  } else if (const auto* exam = std::get_if<Exam>(&row)) {
    model->presentSheet(AppSheet{AppSheet::Exam{.exam = *exam}});
  } else {
    // Only the id is handed on here, unlike the occurrence and exam sheets, which receive the
    // whole record.
    model->presentSheet(AppSheet{AppSheet::Invitation{std::get<Meetup>(row).id}});
  }
}

}  // namespace quorvel
