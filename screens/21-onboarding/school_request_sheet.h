#pragma once
// The small "Add your school" sheet for a school the list lacks: the student types its
// name and sends it (`request_school`). On success the sheet closes itself, then calls
// `onSent`, which decides how the presenter goes on; a failure keeps the sheet open with
// the name and a line saying so. The request is not tied to the sheet: closing it while
// one is in flight lets it finish, and `onSent` still runs when it succeeds.
//
//   .sheet(showRequest.binding(), [=] { return SchoolRequestSheet([=] { saveSchool(std::nullopt); }); },
//          schoolRequestSheetOptions())

#include <functional>

#include "platform/ui/view/views.h"

namespace quorvel {

View SchoolRequestSheet(std::function<void()> onSent);

// One resting height of 340 pt.
SheetOptions schoolRequestSheetOptions();

}  // namespace quorvel
