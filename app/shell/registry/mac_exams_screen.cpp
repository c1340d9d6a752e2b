#include "app/shell/screen_registry.h"

#include "screens/15-exams/exams_page.h"

namespace quorvel {

// FIXME: the desktop exams page, with its header, its scan button and its file drop,
// takes this place; until then the exams tab shows the exams page alone.
View MacExamsScreen() {
  using namespace views;
  View page = ScrollView(Axis::vertical, {ExamsPage()});
  page.scrollIndicators(false);
  return page;
}

}  // namespace quorvel
