#pragma once
// A school's logo as a small rounded square: the picture the app ships for the school
// (the resource "school-<slug>.png"), fitted on a white backdrop (a near-black one for
// the schools whose pictures are drawn for it), else the school's initials on an
// accent-tinted square. Every measure is a fraction of `size`. Hidden from
// accessibility: the view around it names the school.
//
//   SchoolLogo(model.schools.school(slug), 52)

#include <optional>
#include <set>
#include <string>

#include "model/school_info.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View SchoolLogo(const std::optional<SchoolInfo>& school, double size);

// "?" without a school; one word gives its first three characters, more words the first
// character of the first two; upper-cased. Words are runs of letters and numbers.
std::string schoolInitials(const std::optional<SchoolInfo>& school);

// The slugs whose pictures sit on the near-black backdrop.
const std::set<std::string>& darkLogoSlugs();

}  // namespace quorvel
