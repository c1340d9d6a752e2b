#pragma once
// The lock-screen countdown: the topic of its kind as one round face. Close to a class or a
// meetup, and while it runs, a ring that fills or empties by itself over the interval with
// a running timer in it; further away a fixed ring whose fill says how near it is, with a
// short value and caption; with nothing to show, the kind's glyph alone. Everything comes
// from the entry; the live parts move in the page between entries.
//
//   LockCountdownView{.entry = entry, .kind = WCountdownKind::automatic}.body()

#include <optional>
#include <string>
#include <variant>

#include "intents/shortcut_configurations.h"
#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"
#include "widgets/data/quor_entry.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/lock/lock_topic.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct LockCountdownView {
  // A ring over `start` ... `end` that moves by itself, around a timer to `until`.
  struct LiveRing {
    Date start;
    Date end;
    TimerDirection direction = TimerDirection::countsDown;
    Date until;
    QuorGlyphKind glyph = QuorGlyphKind::book;
    std::string caption;
    friend bool operator==(const LiveRing&, const LiveRing&) = default;
  };
  struct FixedRing {
    double progress = 0;
    QuorGlyphKind glyph = QuorGlyphKind::book;
    std::string value;
    std::string caption;
    friend bool operator==(const FixedRing&, const FixedRing&) = default;
  };
  struct GlyphOnly {
    QuorGlyphKind glyph = QuorGlyphKind::moon;
    friend bool operator==(const GlyphOnly&, const GlyphOnly&) = default;
  };
  using Face = std::variant<LiveRing, FixedRing, GlyphOnly>;

  QuorEntry entry;
  WCountdownKind kind = WCountdownKind::automatic;

  LockTopic topic() const;
  // What the face of a topic shows.
  Face faceOf(const LockTopic& topic) const;
  View face() const;
  // "quorvel://free", "quorvel://meetup/<id>", "quorvel://exam/<id>", else "quorvel://today".
  std::string url() const;
  View body() const;

  static View timerLabel(QuorGlyphKind glyph, Date until, const std::string& caption);
  static View progressRing(double progress, QuorGlyphKind glyph, const std::string& value, const std::string& caption);
  static View ringLabel(QuorGlyphKind glyph, const std::string& value, const std::string& caption);

private:
  // The date of minute `minute` of the entry's day.
  Date at(double minute) const;
  Face classFace(const LockTopic::NextClass& next) const;
  Face examFace(const LockTopic::NextExam& exam) const;
  Face meetupFace(const WMeetup& meetup) const;
};

// The countdown as the bundle draws it, with the kind its placement was set to.
View LockCountdownWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
