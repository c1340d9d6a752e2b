#pragma once
// The At-a-glance lock-screen widget: the topic of its kind, as a small block (a header of
// a glyph and an upper-case title over a main line and a detail line, or two item rows of
// a day) in the rectangular family, and as one line of text in the inline family. Lines
// that count towards a time hold a live timer, which moves in the page between entries.
//
//   LockGlanceView{.family = WidgetFamily::accessoryRectangular, .entry = entry, .kind = WGlanceKind::automatic}.body()

#include <optional>
#include <string>
#include <vector>

#include "intents/shortcut_configurations.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/lock/lock_topic.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct LockGlanceView {
  // A run of a line: a text, or a live timer to `timer`.
  struct Run {
    std::string text;
    std::optional<Date> timer;
    friend bool operator==(const Run&, const Run&) = default;
  };
  // The rectangular block of a topic, before it is drawn. `detail` empty: no detail line.
  struct Block {
    QuorGlyphKind glyph = QuorGlyphKind::calendar;
    // As written; the header shows it in upper case.
    std::string title;
    std::optional<std::string> main;
    std::vector<Run> detail;
    // Only for a day's items: at most two rows, in place of the main and detail lines.
    std::vector<WItem> rows;
    friend bool operator==(const Block&, const Block&) = default;
  };

  WidgetFamily family = WidgetFamily::accessoryRectangular;
  QuorEntry entry;
  WGlanceKind kind = WGlanceKind::automatic;

  // "quorvel://exam/<id>", "quorvel://meetup/<id>", "quorvel://free", "quorvel://calendar",
  // "quorvel://menu", else "quorvel://today".
  static std::string link(const LockTopic& topic);

  Block block(const LockTopic& topic) const;
  View rectangular(const LockTopic& topic) const;
  static View header(QuorGlyphKind glyph, const std::string& title);
  static View agendaRow(const WItem& item);

  // The inline line of a topic.
  std::vector<Run> inlineRuns(const LockTopic& topic) const;
  View inlineText(const LockTopic& topic) const;

  View body() const;

  // The date of clock time `time` ("HH:mm") on the entry's day.
  Date at(const std::string& time) const;

private:
  std::vector<Run> classDetail(const LockTopic::NextClass& next) const;
  std::vector<Run> meetupDetail(const WMeetup& meetup) const;
  std::vector<Run> inlineClassRuns(const LockTopic::NextClass& next) const;
};

// One text of the runs: the texts as they stand, each timer live.
View glanceRuns(const std::vector<LockGlanceView::Run>& runs);

// The widget as the bundle draws it, with the kind its placement was set to.
View LockGlanceWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
