#pragma once
// The rows, stripes, invitation card, action capsule and glyphs the planning widgets draw
// their lists and empty states with, until the widget kit offers its own.
//
//   planning::WItemRow(item, now, 13, /*timeColumn=*/true, /*showPlace=*/true, /*accessory=*/true)
//   planning::WInvite(planning::Glyph::snapTimetable, "Your day, at a glance", "…", WAction::scanSchedule, "Snap timetable", true)

#include <optional>
#include <string>

#include "intents/w_action.h"
#include "platform/ui/view/views.h"
#include "widgets/data/w_item.h"

namespace quorvel::planning {

enum class Glyph { snapTimetable, calendar, exam, meet, moon };

// A glyph of the widgets, as tall as the frame it is given, in the current foreground.
View QuorGlyph(Glyph kind, double weight);
// The thin colour bar of an item, faint when `faded`.
View WItemStripe(const WItem& item, double height, bool faded);
// One item of a list: its stripe, title and place, the times in a column when asked, and
// its badge at the end when `accessory` is on. An item over by `now` is faint, a skipped
// or cancelled one struck through.
View WItemRow(const WItem& item, std::optional<int> now, double size, bool timeColumn, bool showPlace, bool accessory);
// A link in the accent that runs `action`: its short title, or `text`.
View WActionCapsule(WAction action, std::optional<std::string> text, double height);
// The card of an empty widget that asks the student to add something, with the action's capsule.
View WInvite(Glyph glyph, std::string title, std::string subtitle, std::optional<WAction> action, std::optional<std::string> actionText,
             bool compact);

}  // namespace quorvel::planning
