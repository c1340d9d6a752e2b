#pragma once
// Creates a weekly class or edits a stored one. The student gives one or more times,
// each with a set of weekdays, and saving writes one class per time and weekday: the
// first keeps the draft's id, the others get new ids, and nothing else is removed. In
// review mode (classes read from a photo) saving opens the next flagged class 0.45 s
// later. The sheet of `AppSheet::EditClass`; the app model and `isWide` come from the
// environment.
//
//   EditClassSheet(payload.item, payload.isNew, payload.reviewing)

#include "model/class_item.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View EditClassSheet(ClassItem item, bool isNew, bool reviewing);

// The hex text of a class colour: its custom colour upper-cased when that reads, else
// the palette colour's "#RRGGBB".
std::string initialHex(const ClassItem& item);

}  // namespace quorvel
