#pragma once
// The progress of an exam scan: a fanned stack of the page pictures with the page in
// front cycling every `perPage` seconds, one dot per page, the checklist of the three
// steps and, in the last step, the number of exams found. A view of what the sheet
// passes; it keeps only which page is in front and the pictures decoded from the pages,
// which it decodes on the worker pool.
//
//   ExamScanLoader{.pages = pages, .phase = controller.phase.get(), .found = controller.found.get(),
//                  .steps = {"Uploading your pages", "Reading the calendar", "Checking every exam"}, .perPage
//                  = 2.6}.body()

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"
#include "screens/15-exams/exam_page.h"
#include "screens/15-exams/exam_scan_controller.h"

namespace quorvel {

struct ExamScanLoader {
  std::vector<ExamPage> pages;
  ExamScanPhase phase = ExamScanPhase::uploading;
  std::int64_t found = 0;
  std::vector<std::string> steps;
  double perPage = 2.6;

  View body() const;
};

// Where a page card of the stack lies: d = (index − current + count) mod count.
struct ExamLoaderCard {
  double scale = 1;
  double rotation = 0;
  double offsetX = 0;
  double offsetY = 0;
  double opacity = 1;
  static ExamLoaderCard atDepth(int depth);
};

// The card size of a picture of `aspect` (width over height): 240 high up to 11/12, else 220 wide.
Size examLoaderCardSize(double aspect);

}  // namespace quorvel
