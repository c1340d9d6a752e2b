#pragma once
// One meetup in a sheet: when and where, who organised it and who is invited with
// their answers, the student's own answer, the meetup's reminders and device calendar
// switch, its note and the entry to its chat; people rows offer block, unblock and
// report. Built from the meetup id and always read from the meetup store, so every
// answer, refresh and live change shows at once. Narrow: its own navigation with the
// chat pushed inside; wide: no chrome, the chat in place of the content.
//
//   InvitationDetailSheet(meetup.id)

#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View InvitationDetailSheet(std::string meetupID);

// "Today" or "Tomorrow" for a start on the current or the next day, else none.
std::optional<std::string> relativeDayWord(Date date, Date now);

// A detail row: the symbol ("person.fill" when none) on an accent tile, the title, the value.
View InfoRow(std::optional<std::string> symbol, std::string title, View value);

}  // namespace quorvel
