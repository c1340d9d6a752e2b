#include "widgets/lock/lock_glance_view.h"

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/name_words.h"
#include "platform/text/case_mapping.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/widget_views.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/kit_texts.h"
#include "widgets/lock/lock_accessory.h"
#include "widgets/planning/planning_days.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

std::string glanceJoined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " \u00B7 ") + part;
  return text;
}

// The room and " · " before what follows, nothing without a room.
std::string glanceRoomLead(const std::string& room, const std::string& separator) {
  const std::string shown = withoutRoomWord(room);
  return shown.empty() ? "" : shown + separator;
}

std::string glanceExamTitle(const LockTopic::NextExam& next, bool running) {
  if (next.days == 0) return running ? "Exam now" : "Exam today";
  if (next.days == 1) return "Exam tomorrow";
  return "Exam in " + std::to_string(next.days) + " days";
}

std::string glanceExamDetail(const LockTopic::NextExam& next) {
  std::vector<std::string> parts;
  if (next.exam.start) parts.push_back(next.exam.end ? *next.exam.start + "\u2013" + *next.exam.end : *next.exam.start);
  if (!next.exam.room.empty()) parts.push_back(next.exam.room);
  if (next.days >= 2)
    if (const std::optional<Date> day = dayFormatter().parse(next.exam.date))
      parts.push_back(DateFormat::skeleton("EEEd").format(*day));
  return glanceJoined(parts);
}

std::string glanceFriendsDetail(const std::vector<FriendNow>& list) {
  if (list.empty() || !list.front().until) return "Free all day";
  return list.front().acc.firstName() + " till " + clockOf(static_cast<int>(*list.front().until));
}

QuorGlyphKind glanceNothingGlyph(WGlanceKind kind) {
  switch (kind) {
    case WGlanceKind::exam: return QuorGlyphKind::exam;
    case WGlanceKind::meetup: return QuorGlyphKind::meet;
    case WGlanceKind::menu: return QuorGlyphKind::menu;
    default: return QuorGlyphKind::calendar;
  }
}

// A run beside a timer keeps the spaces at its ends, which a text of its own would lose.
std::string glanceEdgeSpacesKept(std::string text) {
  if (text.ends_with(' ')) text.replace(text.size() - 1, 1, "\u00A0");
  if (text.starts_with(' ')) text.replace(0, 1, "\u00A0");
  return text;
}

}  // namespace

View glanceRuns(const std::vector<LockGlanceView::Run>& runs) {
  if (runs.size() == 1 && !runs.front().timer) return Text(runs.front().text);
  Views pieces;
  for (const LockGlanceView::Run& run : runs) {
    if (run.timer) pieces.push_back(LiveDateText(*run.timer, LiveDateStyle::timer));
    else if (!run.text.empty()) pieces.push_back(Text(glanceEdgeSpacesKept(run.text)));
  }
  return HStack(0, VerticalAlignment::firstTextBaseline, std::move(pieces));
}

std::string LockGlanceView::link(const LockTopic& topic) {
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&topic.state)) return "quorvel://exam/" + exam->exam.id;
  if (const auto* meetup = std::get_if<LockTopic::Meetup>(&topic.state)) return "quorvel://meetup/" + meetup->meetup.id;
  if (std::holds_alternative<LockTopic::Friends>(topic.state)) return "quorvel://free";
  if (std::holds_alternative<LockTopic::Agenda>(topic.state)) return "quorvel://calendar";
  if (std::holds_alternative<LockTopic::Menu>(topic.state)) return "quorvel://menu";
  return "quorvel://today";
}

Date LockGlanceView::at(const std::string& time) const {
  return entry.date + (static_cast<double>(minutesSinceMidnight(time)) - entry.minute) * 60;
}

std::vector<LockGlanceView::Run> LockGlanceView::classDetail(const LockTopic::NextClass& next) const {
  const ClassItem& item = next.item;
  if (!next.label && minutesSinceMidnight(item.start) - entry.wholeMinute() <= 59)
    return {{.text = glanceRoomLead(item.room, " \u00B7 in ")}, {.timer = at(item.start)}};
  const std::string room = withoutRoomWord(item.room);
  std::vector<std::string> parts;
  if (!room.empty()) parts.push_back(room);
  parts.push_back(item.start + "\u2013" + item.end);
  return {{.text = glanceJoined(parts)}};
}

std::vector<LockGlanceView::Run> LockGlanceView::meetupDetail(const WMeetup& meetup) const {
  std::vector<std::string> names;
  const std::optional<std::string> owner =
      entry.data->ownerID ? std::optional(text::lowercased(*entry.data->ownerID)) : std::nullopt;
  for (const WMeetup::Invitee& person : meetup.goingPeople())
    if (!owner || text::lowercased(person.userID) != *owner)
      names.push_back(firstWord(person.name).value_or(person.name));
  return {{.text = names.empty() ? "Just you so far" : "with " + joinedNames(names)}};
}

LockGlanceView::Block LockGlanceView::block(const LockTopic& topic) const {
  if (const auto* in = std::get_if<LockTopic::InClass>(&topic.state)) {
    const ClassItem& item = in->item;
    return {.glyph = QuorGlyphKind::book,
            .title = std::string(item.id.starts_with("event-") ? "In event" : "In class") + " \u00B7 till " + item.end,
            .main = item.subject,
            .detail = {{.text = glanceRoomLead(item.room, " \u00B7 ")}, {.timer = at(item.end)}, {.text = " left"}}};
  }
  if (const auto* next = std::get_if<LockTopic::NextClass>(&topic.state))
    return {.glyph = QuorGlyphKind::book,
            .title = next->label.value_or("Next") + " \u00B7 " + next->item.start,
            .main = next->item.subject,
            .detail = classDetail(*next)};
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&topic.state)) {
    const std::string detail = glanceExamDetail(*exam);
    return {.glyph = QuorGlyphKind::exam,
            .title = glanceExamTitle(*exam, entry.isRunning(exam->exam)),
            .main = exam->exam.subject,
            .detail = {{.text = detail}}};
  }
  if (const auto* shown = std::get_if<LockTopic::Meetup>(&topic.state)) {
    const WMeetup& meetup = shown->meetup;
    return {.glyph = QuorGlyphKind::meet,
            .title = meetup.startsAt <= entry.date ? "Meetup now" : relativeDayTimeText(meetup.startsAt, entry.date),
            .main = meetup.place.empty() ? "Meetup" : meetup.place,
            .detail = meetupDetail(meetup)};
  }
  if (const auto* friends = std::get_if<LockTopic::Friends>(&topic.state)) {
    std::vector<std::string> names;
    for (const FriendNow& each : friends->list) names.push_back(each.acc.firstName());
    return {.glyph = QuorGlyphKind::friends,
            .title = std::to_string(friends->list.size()) + " free now",
            .main = joinedNames(names),
            .detail = {{.text = glanceFriendsDetail(friends->list)}}};
  }
  if (const auto* agenda = std::get_if<LockTopic::Agenda>(&topic.state)) {
    std::vector<WItem> rows(
        agenda->items.begin(),
        agenda->items.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(agenda->items.size(), 2)));
    return {.glyph = QuorGlyphKind::calendar, .title = agenda->label, .rows = std::move(rows)};
  }
  if (const auto* menu = std::get_if<LockTopic::Menu>(&topic.state)) {
    Block shown{.glyph = QuorGlyphKind::menu, .title = "Menu \u00B7 " + menu->label, .main = menu->first.title};
    if (menu->second) shown.detail = {{.text = "Veg \u00B7 " + menu->second->title}};
    return shown;
  }
  const auto& nothing = std::get<LockTopic::Nothing>(topic.state);
  return {.glyph = glanceNothingGlyph(kind),
          .title = "Quorvel",
          .main = nothing.text,
          .detail = {{.text = kind == WGlanceKind::menu ? "Only some universities" : "Enjoy the time off"}}};
}

View LockGlanceView::header(QuorGlyphKind glyph, const std::string& title) {
  View mark = QuorGlyph(glyph, 1.9).frame({.width = 12, .height = 12}).widgetAccentable();
  View shown = Text(text::uppercased(title))
                   .font(Font::system(11, FontWeight::bold))
                   .tracking(0.3)
                   .widgetAccentable()
                   .lineLimit(1);
  return HStack(4, VerticalAlignment::center, {std::move(mark), std::move(shown)});
}

View LockGlanceView::agendaRow(const WItem& item) {
  View time = Text(item.start ? clockOf(*item.start) : "All day")
                  .font(Font::system(12, FontWeight::semibold).monospacedDigit());
  time.frame({.width = 38, .alignment = Alignment::leading()});
  View title = Text(item.title).font(Font::system(13, FontWeight::medium)).lineLimit(1);
  return HStack(5, VerticalAlignment::center, {std::move(time), std::move(title)}).opacity(isLive(item) ? 1 : 0.5);
}

View LockGlanceView::rectangular(const LockTopic& topic) const {
  const Block shown = block(topic);
  Views lines{header(shown.glyph, shown.title)};
  if (shown.main)
    lines.push_back(
        Text(*shown.main).font(Font::system(15, FontWeight::semibold)).lineLimit(1).minimumScaleFactor(0.85));
  if (!shown.detail.empty())
    lines.push_back(glanceRuns(shown.detail)
                        .font(Font::system(12, FontWeight::medium).monospacedDigit())
                        .lineLimit(1)
                        .opacity(0.8));
  for (const WItem& item : shown.rows) lines.push_back(agendaRow(item).id(item.id));
  return VStack(1, HorizontalAlignment::leading, std::move(lines));
}

View LockGlanceView::body() const {
  const LockTopic topic = glanceTopic(entry, kind);
  View content = family == WidgetFamily::accessoryInline
                     ? inlineText(topic)
                     : rectangular(topic).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return LockAccessory(std::move(content), link(topic));
}

View LockGlanceWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  return LockGlanceView{
      .family = family, .entry = entry.quor, .kind = configurationOf<GlanceConfig>(entry.config).kind.value}
      .body();
}

}  // namespace quorvel
