#pragma once
// One tappable line of a school list: the logo, the name with the school's detail line
// under it, and a check mark while it is the current choice. One accessibility element,
// "name, detail line", a button that is also selected while chosen.
//
//   SchoolRow(school, school.slug == selected, [&] { onPick(school); })

#include <functional>

#include "model/school_info.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View SchoolRow(const SchoolInfo& school, bool selected, std::function<void()> action);

}  // namespace quorvel
