#pragma once
// The page of the exams tab on every device: the "Exams" page header with its two
// buttons (scan an exam calendar, add an exam), the exams list in a centred column at
// most 900 pt wide, and a drop zone over the page that starts the exam-calendar scan
// with the PDFs or pictures dropped on it, while no sheet shows. It keeps no state; the
// app model comes from the environment.
//
//   case AppTab::exams: return MacExamsScreen();

#include "platform/ui/view/views.h"

namespace quorvel {

inline constexpr double macExamsColumnWidth = 900;

View MacExamsScreen();

}  // namespace quorvel
