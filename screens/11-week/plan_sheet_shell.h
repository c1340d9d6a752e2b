#pragma once
// The frame of the planning sheets (change of one day, event, plan settings): their
// sections in a form, with the title, a close control and an optional confirm action.
// Compact: a navigation stack with the title and the two controls in the toolbar. Wide:
// the form alone, ending with a full-width confirm button. The app model and `isWide`
// come from the environment. Also what the sheets' fields share: the note's length limit
// and today's day key.
//
//   PlanSheetShell{.title = "Change this day", .onConfirm = [=] { save(); }, .content = sections}.body()

#include <functional>
#include <optional>
#include <string>

#include "app/model/app_model.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct PlanSheetShell {
  std::string title;
  // The wide layout's confirm button; "Save" when none.
  std::optional<std::string> confirmTitle{};
  // None: no confirm control at all.
  std::function<void()> onConfirm{};
  Views content;

  View body() const;

  // Closes the sheet on screen: forgets it (its parked copies and panel work), then
  // dismisses it. Every editing sheet closes this way.
  static void close(AppModel& model);
};

// The wide layout's last row: a full-width prominent button on a clear row.
View wideConfirmSection(const std::string& title, std::function<void()> action);

// The "Note for yourself" of a class or an event as typed, cut to its first 500 characters.
std::string limitedNote(std::string text);

// Today's day key ("2025-03-10") on the app clock, where a date field starts.
std::string todayKey();

}  // namespace quorvel
