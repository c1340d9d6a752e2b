#pragma once
// One dated class or event of the planner, with the changes that apply to that one
// date: a header, the details, a sentence on its state and the buttons that skip,
// cancel, attend or restore it, or hand it on to the change-day, class, event and plan
// settings sheets. It shows the occurrence as the planner computes it now, so each
// action shows at once. The sheet of `AppSheet::Occurrence`; the app model comes from
// the environment.
//
//   OccurrenceSheet(payload.occurrence)

#include <string>
#include <string_view>

#include "model/occurrence.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View OccurrenceSheet(Occurrence occurrence);
// The buttons alone, without a container: the caller stacks them. With the cancel button
// shown, a last "Cancel" button that does nothing is added.
enum class CancelButton { shown, hidden };
View OccurrenceButtons(Occurrence occ, CancelButton showsCancel);

// The occurrence's state in one sentence, by its skip reason first.
std::string occurrenceExplanation(const Occurrence& occurrence);

// "Monday, March 10" in the user's locale: full weekday, day number, full month.
std::string longDateText(Date date);
// "Mon, Mar 10" of a day key in the user's locale; a text that is no day key comes back unchanged.
std::string shortDayLabel(std::string_view dayKey);

}  // namespace quorvel
