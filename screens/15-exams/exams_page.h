#pragma once
// The list of the student's exams: the banner inviting a review of scanned exams whose
// subjects match the timetable, the upcoming exams by month, the past exams and the
// searchable other exams of a scanned calendar, both collapsible; an empty state when
// there is no exam at all. Every action opens a sheet; the page writes nothing. The host
// places it in its own scroll view; the app model comes from the environment.
//
//   ScrollView(Axis::vertical, {ExamsPage()})

#include <cstddef>

#include "platform/ui/view/views.h"

namespace quorvel {

// The other exams of a scanned calendar shown at most; the search reaches the rest.
inline constexpr std::size_t examsPageOthersLimit = 150;

View ExamsPage();

}  // namespace quorvel
