#include "screens/10-today/next_class_card.h"

#include <algorithm>

#include "model/clock_time.h"
#include "platform/foundation/overloaded.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/today_texts.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/progress_ring.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

struct DetailLine {
  std::string symbol;
  std::string text;
  bool twoLines = false;
};

// What the running and coming cases show, filled in per case.
struct Running {
  std::string kicker;
  std::string title;
  int titleLines = 1;
  std::vector<DetailLine> details;
  double progress = 0;
  std::string ringLabel;
  std::optional<std::string> ringSublabel;
  std::string bottomLine;
  std::string buttonTitle;
  std::function<void()> action;
};

bool isEvent(const ClassItem& item) { return item.id.starts_with("event-"); }

View kickerText(const std::string& text) {
  return Text(text).font(footnoteMedium()).uppercased().tracking(1).foregroundStyle(Theme::shared().accentColor());
}

View titleText(const std::string& text) {
  return Text(text).font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2);
}

std::vector<DetailLine> itemDetails(const ClassItem& item) {
  std::vector<DetailLine> lines{{"clock", item.timeRangeText()}};
  if (!item.room.empty()) lines.push_back({"mappin", item.room});
  if (!item.teacher.empty()) lines.push_back({"person", item.teacher});
  if (!item.notes.empty()) lines.push_back({.symbol = "note.text", .text = item.notes, .twoLines = true});
  return lines;
}

View runningBody(Running running) {
  Views details;
  for (const DetailLine& line : running.details) {
    View label = Label(line.text, line.symbol);
    if (line.twoLines) label.lineLimit(2);
    details.push_back(std::move(label));
  }
  View header = VStack(0, HorizontalAlignment::leading, {
      kickerText(running.kicker),
      titleText(running.title).lineLimit(running.titleLines).padding(Edges::top, 4),
      VStack(4, HorizontalAlignment::leading, std::move(details))
          .font(footnoteMedium())
          .foregroundStyle(Theme::mutedColor())
          .padding(Edges::top, 8),
  });
  View top = HStack(16, VerticalAlignment::top, {
      std::move(header),
      Spacer(0),
      ProgressRing(running.progress, 70, running.ringLabel, running.ringSublabel),
  });
  top.frame({.maxWidth = infinity});
  View hairline = Rectangle().fill(Theme::borderColor());
  hairline.frame({.height = 1}).padding(Edges::top, 16);
  View button =
      buttonStyle(Button(Text(running.buttonTitle).font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)),
                         std::move(running.action)),
                  PrimaryButtonStyle{.minHeight = 36, .fullWidth = false});
  View bottom = HStack({
      Text(running.bottomLine).font(footnoteMedium()).foregroundStyle(Theme::mutedColor()),
      Spacer(),
      std::move(button),
  });
  bottom.frame({.maxWidth = infinity}).padding(Edges::top, 12);
  return VStack(0, HorizontalAlignment::leading, {std::move(top), std::move(hairline), std::move(bottom)});
}

Running itemRunning(const ClassItem& item, std::function<void(const ClassItem&)> onClassmates) {
  return Running{.title = item.subject,
                 .details = itemDetails(item),
                 .buttonTitle = isEvent(item) ? "See friends here" : "See classmates",
                 .action = [onClassmates = std::move(onClassmates), item] { onClassmates(item); }};
}

View doneBody(const NextClassState::Done& done) {
  const bool anyClass = done.classCount >= 1;
  const DynamicColor accent = Theme::shared().accentColor();
  const std::string line =
      done.upcoming ? done.upcoming->label + ": " + done.upcoming->item.subject + " at " + done.upcoming->item.start
                    : "Enjoy the time off";
  View texts = VStack(0, HorizontalAlignment::leading, {
      kickerText(anyClass ? "Day done" : "Today"),
      titleText(anyClass ? "That's all for today" : "Nothing scheduled today").padding(Edges::top, 4),
      Text(line).font(footnoteMedium()).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 8),
  });
  View badge = ZStack({
      Circle().stroke(accent.opacity(0.12), StrokeStyle{.width = 6}),
      Circle().stroke(accent, StrokeStyle{.width = 6, .cap = LineCap::round}).opacity(anyClass ? 1 : 0),
      views::Image(anyClass ? "checkmark" : "moon.stars")
          .font(Font::system(22, FontWeight::semibold))
          .foregroundStyle(anyClass ? accent : Theme::mutedColor()),
  });
  badge.frame({.width = 70, .height = 70}).accessibilityHidden();
  View row = HStack(16, VerticalAlignment::center, {std::move(texts), Spacer(0), std::move(badge)});
  row.frame({.maxWidth = infinity});
  return row;
}

}  // namespace

View NextClassCard::body() const {
  View content =
      std::visit(Overloaded{
                     [&](const NextClassState::InMeetup& now) {
                       const MeetupNow& meetup = now.meetup;
                       std::vector<DetailLine> details{{"clock", meetup.start + " \u2013 " + meetup.end}};
                       if (!meetup.people.empty())
                         details.push_back({.symbol = "person.2", .text = meetup.people, .twoLines = true});
                       if (!meetup.note.empty())
                         details.push_back({.symbol = "note.text", .text = meetup.note, .twoLines = true});
                       return runningBody(Running{.kicker = "In meetup",
                                                  .title = meetup.title,
                                                  .titleLines = 2,
                                                  .details = std::move(details),
                                                  .progress = meetup.progress,
                                                  .ringLabel = std::to_string(meetup.minutesLeft),
                                                  .ringSublabel = "min left",
                                                  .bottomLine = "Ends at " + meetup.end,
                                                  .buttonTitle = "Open meetup",
                                                  .action = [onMeetup = onMeetup, meetup] { onMeetup(meetup); }});
                     },
                     [&](const NextClassState::InClass& now) {
                       Running running = itemRunning(now.item, onClassmates);
                       running.kicker = isEvent(now.item) ? "In event" : "In class";
                       running.progress = now.progress;
                       running.ringLabel = std::to_string(now.minutesLeft);
                       running.ringSublabel = "min left";
                       running.bottomLine = "Ends at " + now.item.end;
                       return runningBody(std::move(running));
                     },
                     [&](const NextClassState::Next& next) {
                       Running running = itemRunning(next.item, onClassmates);
                       running.kicker = isEvent(next.item) ? "Next event" : "Next class";
                       running.progress = 1 - static_cast<double>(std::min(next.minutesUntil, 180)) / 180;
                       const bool soon = next.minutesUntil < 60;
                       running.ringLabel = soon ? std::to_string(next.minutesUntil) : durationText(next.minutesUntil);
                       if (soon) running.ringSublabel = "min";
                       running.bottomLine = "in " + durationText(next.minutesUntil);
                       return runningBody(std::move(running));
                     },
                     [&](const NextClassState::Later& later) {
                       Running running = itemRunning(later.item, onClassmates);
                       running.kicker = isEvent(later.item) ? "Next event" : "Next class";
                       running.ringLabel = later.label.substr(0, 3);
                       running.ringSublabel = later.item.start;
                       running.bottomLine = later.label + " at " + later.item.start;
                       return runningBody(std::move(running));
                     },
                     [&](const NextClassState::Done& done) { return doneBody(done); },
                 },
                 state.value);
  content.frame({.maxWidth = infinity, .alignment = Alignment::leading()}).padding(20);
  View card = cardSurface(std::move(content), Theme::surfaceColor(), 20);
  card.shadow(Color::black().opacity(0.06), 10, 0, 6);
  return card;
}

}  // namespace quorvel
