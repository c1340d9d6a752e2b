#pragma once
// The sheet that turns an exam calendar (PDF files or pictures) into exams: the pages
// are chosen or dropped (source), checked (staging), read by the exam scan controller
// while the loader shows it (processing), and the exams found are reviewed and saved
// (review), or the failure is shown (failed). Opened for `reviewPending` it goes straight
// to the review of the pending exams. The sheet of `AppSheet::ScanExams`; the app model
// and `isWide` come from the environment.
//
//   ScanExamsSheet(ExamScanEntry::newScan)

#include "app/model/app_sheet.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View ScanExamsSheet(ExamScanEntry entry);

}  // namespace quorvel
