#pragma once
// The widgets' own pictograms: one small drawing for each shortcut action and four more
// (book, cup, done, moon), drawn in a 24-unit square scaled to the square they are
// given, in the foreground style, with holes through which the background shows. The
// main lines are `weight` units wide.
//
//   QuorGlyph(QuorGlyphKind::snapEvent, 1.9).frame({.width = 28, .height = 28}).foregroundStyle(accent)

#include <array>
#include <optional>
#include <string_view>

#include "intents/w_action.h"
#include "platform/ui/view/drawing.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The first 18 follow the order of `WAction`.
enum class QuorGlyphKind {
  snapEvent,
  snapTimetable,
  snapExams,
  newEvent,
  newClass,
  meet,
  myCode,
  scanCode,
  card,
  presentCard,
  together,
  menu,
  calendar,
  exam,
  invite,
  timetable,
  today,
  friends,
  book,
  cup,
  done,
  moon,
};

inline constexpr std::array<QuorGlyphKind, 22> allQuorGlyphKinds = {
    QuorGlyphKind::snapEvent, QuorGlyphKind::snapTimetable, QuorGlyphKind::snapExams, QuorGlyphKind::newEvent,
    QuorGlyphKind::newClass,  QuorGlyphKind::meet,          QuorGlyphKind::myCode,    QuorGlyphKind::scanCode,
    QuorGlyphKind::card,      QuorGlyphKind::presentCard,   QuorGlyphKind::together,  QuorGlyphKind::menu,
    QuorGlyphKind::calendar,  QuorGlyphKind::exam,          QuorGlyphKind::invite,    QuorGlyphKind::timetable,
    QuorGlyphKind::today,     QuorGlyphKind::friends,       QuorGlyphKind::book,      QuorGlyphKind::cup,
    QuorGlyphKind::done,      QuorGlyphKind::moon,
};

// The case name.
std::string_view rawValue(QuorGlyphKind kind);
// Exactly the 22 case names; none for any other text.
std::optional<QuorGlyphKind> quorGlyphKindFromRaw(std::string_view raw);
// The picture of an action.
QuorGlyphKind glyphKind(WAction action);

// The picture in its 24 × 24 design box; `card` has none there (it is drawn by `CardGlyph`).
Drawing quorGlyphDrawing(QuorGlyphKind kind, double weight);

namespace views {

// Square, centred in what it is offered; hidden from accessibility.
View QuorGlyph(QuorGlyphKind kind, double weight);

}  // namespace views
}  // namespace quorvel
