#pragma once
// One dated class or event as the occurrence engine hands it out, with why it is
// skipped, whether a per-day change altered it, and which day of a multi-day event it
// shows. Never stored.

#include <optional>
#include <string>

#include "model/class_item.h"
#include "model/event_segment.h"
#include "platform/foundation/date.h"

namespace quorvel {

// Why the student is not expected at an occurrence; a day off carries the range's label.
struct SkipReason {
  enum class Kind { skipped, cancelled, optional, dayOff };

  Kind kind = Kind::skipped;
  std::string label;  // only for a day off

  static SkipReason skipped() { return {Kind::skipped, {}}; }
  static SkipReason cancelled() { return {Kind::cancelled, {}}; }
  static SkipReason optional() { return {Kind::optional, {}}; }
  static SkipReason dayOff(std::string label) { return {Kind::dayOff, std::move(label)}; }

  friend bool operator==(const SkipReason&, const SkipReason&) = default;
};

struct Occurrence {
  ClassItem item;  // as it takes place that day, or the item made from an event
  Date date;       // the date the engine was asked for, unchanged
  bool skipped = false;
  std::optional<SkipReason> reason;
  bool modified = false;
  std::optional<ClassItem> base;       // a class exactly as stored; absent for an event
  std::optional<std::string> eventID;  // the event's id as stored; absent for a class
  EventSegment segment = EventSegment::whole;

  // Lower-cased item id, "|", day key: "abc|2025-03-10".
  std::string id() const;

  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

}  // namespace quorvel
