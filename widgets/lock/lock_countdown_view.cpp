/*
 * Turns the current topic of a lock-screen entry into a small round face and a link. body calls
 * face and url, and each asks topic again from the same entry and kind, so picture and link agree.
 * faceOf reduces the topic to one of three shapes: a live ring that runs between two dates, a
 * fixed ring with a computed share, or a bare glyph. face then draws that shape, and LockAccessory
 * adds the background and the link.
 */
#include "widgets/lock/lock_countdown_view.h"

#include <algorithm>
#include <cmath>

#include "model/clock_time.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/kit_texts.h"
#include "widgets/lock/lock_accessory.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

View countdownGlyph(QuorGlyphKind glyph) {
  return QuorGlyph(glyph, 1.9).frame({.width = 11, .height = 11}).widgetAccentable();
}

Font countdownFont(double size, FontWeight weight) { return Font::system(size, weight, FontDesign::rounded); }

View countdownCaption(const std::string& caption) {
  return Text(caption).font(countdownFont(8, FontWeight::semibold)).opacity(0.75).lineLimit(1);
}

}  // namespace

LockTopic LockCountdownView::topic() const { return countdownTopic(entry, kind); }

// Converts a minute of the day to a date by its distance from the entry's own minute. With the
// entry at minute 600.5, minute 630 is 29.5 minutes, or 1770 seconds, after entry.date; an earlier
// minute gives a date before it.
Date LockCountdownView::at(double minute) const { return entry.date + (minute - entry.minute) * 60; }

LockCountdownView::Face LockCountdownView::classFace(const LockTopic::NextClass& next) const {
  const std::int64_t start = minutesSinceMidnight(next.item.start);
  // A labelled class gets an empty ring and the first three characters of its label, so "Monday"
  // would show as "Mon"; a shorter label is kept whole.
  if (next.label)
    return FixedRing{
        .progress = 0, .glyph = QuorGlyphKind::book, .value = next.item.start, .caption = next.label->substr(0, 3)};
  const std::int64_t lead = start - entry.wholeMinute();
  // Within the last hour the ring runs over the 60 minutes before the start, so it is a quarter
  // full with 45 minutes to go.
  if (lead <= 60)
    return LiveRing{.start = at(static_cast<double>(start)) - 3600,
                    .end = at(static_cast<double>(start)),
                    .direction = TimerDirection::countsUp,
                    .until = at(static_cast<double>(start)),
                    .glyph = QuorGlyphKind::book,
                    .caption = "to go"};
  // Fills over the last three hours: 120 minutes ahead gives 1 - 120 / 180, about 0.33. The cap at
  // 180 keeps a later class at 0 instead of below it.
  return FixedRing{.progress = 1 - static_cast<double>(std::min<std::int64_t>(lead, 180)) / 180,
                   .glyph = QuorGlyphKind::book,
                   .value = next.item.start,
                   .caption = "next"};
}

LockCountdownView::Face LockCountdownView::examFace(const LockTopic::NextExam& next) const {
  // On the day itself the ring is full; the text depends on whether the exam is running, and an
  // exam without a start time shows "Today".
  if (next.days == 0) {
    if (entry.isRunning(next.exam))
      return FixedRing{.progress = 1, .glyph = QuorGlyphKind::exam, .value = "Now", .caption = "exam"};
    return FixedRing{
        .progress = 1, .glyph = QuorGlyphKind::exam, .value = next.exam.start.value_or("Today"), .caption = "today"};
  }
  // Fills over 30 days: 15 days ahead gives 0.5. From 29 days on the floor of 0.04 applies, so a
  // distant exam still shows a bit of arc.
  return FixedRing{.progress = std::max(1 - next.days / 30.0, 0.04),
                   .glyph = QuorGlyphKind::exam,
                   .value = std::to_string(next.days),
                   .caption = next.days == 1 ? "day" : "days"};
}

LockCountdownView::Face LockCountdownView::meetupFace(const WMeetup& meetup) const {
  const Date start = meetup.startsAt;
  if (start <= entry.date) {
    const Date end = meetup.end();
    // The ring lasts at least 60 seconds, even if the end is not after the start. The timer text
    // still runs to the real end.
    return LiveRing{.start = start,
                    .end = std::max(end, start + 60),
                    .direction = TimerDirection::countsDown,
                    .until = end,
                    .glyph = QuorGlyphKind::meet,
                    .caption = "left"};
  }
  // Whole minutes, with the rest cut off: 60 minutes and 59 seconds counts as 60 and still gets
  // the live ring.
  const auto minutesAhead = static_cast<std::int64_t>(std::trunc((start - entry.date) / 60));
  if (minutesAhead <= 60)
    return LiveRing{.start = start - 3600,
                    .end = start,
                    .direction = TimerDirection::countsUp,
                    .until = start,
                    .glyph = QuorGlyphKind::meet,
                    .caption = "to go"};
  const bool today = Calendar::current().isSameDay(start, entry.date);
  // Fills over one day: 720 minutes ahead gives 0.5, and a meetup a day or more away stays at the
  // floor of 0.04.
  return FixedRing{.progress = std::max(1 - static_cast<double>(minutesAhead) / 1440, 0.04),
                   .glyph = QuorGlyphKind::meet,
                   .value = hourMinuteText(start),
                   .caption = today ? "today" : DateFormat::skeleton("EEE").format(start)};
}

LockCountdownView::Face LockCountdownView::faceOf(const LockTopic& shown) const {
  if (const auto* in = std::get_if<LockTopic::InClass>(&shown.state)) {
    const Date start = at(static_cast<double>(minutesSinceMidnight(in->item.start)));
    const Date end = at(static_cast<double>(minutesSinceMidnight(in->item.end)));
    return LiveRing{.start = start,
                    .end = std::max(end, start + 60),
                    .direction = TimerDirection::countsDown,
                    .until = end,
                    .glyph = QuorGlyphKind::book,
                    .caption = "left"};
  }
  if (const auto* next = std::get_if<LockTopic::NextClass>(&shown.state)) return classFace(*next);
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&shown.state)) return examFace(*exam);
  if (const auto* meetup = std::get_if<LockTopic::Meetup>(&shown.state)) return meetupFace(meetup->meetup);
  if (const auto* friends = std::get_if<LockTopic::Friends>(&shown.state)) {
    const auto free = static_cast<double>(friends->list.size());
    // Three free friends out of twelve give 0.25. The minimum of 1 avoids dividing by zero when
    // the friend list is empty.
    return FixedRing{.progress = free / static_cast<double>(std::max<std::size_t>(entry.data->friendIDs.size(), 1)),
                     .glyph = QuorGlyphKind::friends,
                     .value = std::to_string(friends->list.size()),
                     .caption = "free"};
  }
  // Reached when the topic holds none of the states above; the configured kind then picks the
  // glyph.
  switch (kind) {
    case WCountdownKind::exams: return GlyphOnly{QuorGlyphKind::exam};
    case WCountdownKind::meetups: return GlyphOnly{QuorGlyphKind::meet};
    case WCountdownKind::friends: return GlyphOnly{QuorGlyphKind::friends};
    case WCountdownKind::automatic:
    case WCountdownKind::classes: return GlyphOnly{QuorGlyphKind::moon};
  }
  return GlyphOnly{QuorGlyphKind::moon};
}

View LockCountdownView::timerLabel(QuorGlyphKind glyph, Date until, const std::string& caption) {
  View timer = LiveDateText(until, LiveDateStyle::timer).font(countdownFont(13, FontWeight::bold).monospacedDigit());
  timer.multilineTextAlignment(HorizontalAlignment::center)
      .lineLimit(1)
      .minimumScaleFactor(0.6)
      .frame({.maxWidth = 40});
  return VStack(0, HorizontalAlignment::center, {countdownGlyph(glyph), std::move(timer), countdownCaption(caption)});
}

View LockCountdownView::ringLabel(QuorGlyphKind glyph, const std::string& value, const std::string& caption) {
  // Up to three bytes, such as "42" or "Now", get the large size; a time such as "09:30" gets 13.
  View shownValue = Text(value).font(countdownFont(value.size() <= 3 ? 18 : 13, FontWeight::bold).monospacedDigit());
  shownValue.lineLimit(1).minimumScaleFactor(0.6);
  Views parts{countdownGlyph(glyph).padding(Edges::bottom, 1), std::move(shownValue)};
  if (!caption.empty()) parts.push_back(countdownCaption(caption));
  return VStack(-1, HorizontalAlignment::center, std::move(parts)).padding(Edges::horizontal, 9);
}

View LockCountdownView::progressRing(double progress, QuorGlyphKind glyph, const std::string& value,
                                     const std::string& caption) {
  // NaN is caught first because std::clamp would pass it through. The floor of 0.001 leaves a
  // trace of arc at zero progress.
  const double shown = std::isnan(progress) ? 0.001 : std::clamp(progress, 0.001, 1.0);
  View track =
      Circle().stroke(wPrimaryColor().opacity(0.2), StrokeStyle{.width = 4.5, .cap = LineCap::butt}).padding(3);
  View arc = Circle().trim(0, shown).stroke(wPrimaryColor(), StrokeStyle{.width = 4.5, .cap = LineCap::round});
  // Only the arc is turned, by a quarter turn back, as the track is a full circle. It is also the
  // part marked accentable, so the track stays out of the accent group.
  arc.padding(3).rotationEffect(-90).widgetAccentable();
  return ZStack({std::move(track), std::move(arc), ringLabel(glyph, value, caption)});
}

View LockCountdownView::face() const {
  const Face shown = faceOf(topic());
  if (const auto* live = std::get_if<LiveRing>(&shown)) {
    View ring = TimerProgressRing(live->start, live->end, live->direction, 4.5).widgetAccentable();
    return ZStack({std::move(ring), timerLabel(live->glyph, live->until, live->caption)});
  }
  if (const auto* fixed = std::get_if<FixedRing>(&shown))
    return progressRing(fixed->progress, fixed->glyph, fixed->value, fixed->caption);
  // The two ring shapes have been ruled out, so this std::get finds its alternative and does not
  // throw.
  return QuorGlyph(std::get<GlyphOnly>(shown).glyph, 1.9).padding(15).widgetAccentable();
}

std::string LockCountdownView::url() const {
  // Kept in a local because the pointers taken below point into it.
  const LockTopic shown = topic();
  if (std::holds_alternative<LockTopic::Friends>(shown.state)) return "quorvel://free";
  if (const auto* meetup = std::get_if<LockTopic::Meetup>(&shown.state)) return "quorvel://meetup/" + meetup->meetup.id;
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&shown.state)) return "quorvel://exam/" + exam->exam.id;
  // Classes, running or coming up, and a topic with nothing to show all lead here.
  return "quorvel://today";
}

View LockCountdownView::body() const { return LockAccessory(ZStack({AccessoryWidgetBackground(), face()}), url()); }

// The family goes unused, as the face is the same for whichever one is passed.
View LockCountdownWidget(const QuorConfigEntry& entry, WidgetFamily) {
  return LockCountdownView{.entry = entry.quor, .kind = configurationOf<CountdownConfig>(entry.config).kind.value}
      .body();
}

}  // namespace quorvel
