/*
 * Puts the exams list into a scroll view, a drop zone and a navigation stack, from the inside out,
 * and turns the header buttons and a file drop into sheets of the app model. A drop and the scan
 * button present the same sheet; the drop differs in that it first leaves its files in the model,
 * where the sheet collects them.
 */
#include "screens/15-exams/mac_exams_screen.h"

#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "platform/time/calendar.h"
#include "screens/14-photo-input/mac_file_drop.h"
#include "screens/15-exams/exams_page.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/mac_page_header.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View headerButtons(AppModel& model) {
  return HStack(8, VerticalAlignment::center, {
      GlassIconButton("doc.viewfinder", "Scan exam calendar", 44, HoverTitle::slidesOut,
                      [&model] { model.presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}); }),
      GlassIconButton("plus", "Add an exam", 44, HoverTitle::slidesOut,
                      [&model] {
                        // The day is worked out at the tap, so a page left open past midnight
                        // still dates a new exam today.
                        const Date today = Calendar::current().startOfDay(model.clock->date());
                        model.presentSheet(AppSheet{AppSheet::Exam{.exam = Exam::newManual(today), .isNew = true}});
                      }),
  });
}

}  // namespace

View MacExamsScreen() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    View column = ExamsPage();
    // The inner frame caps the column and the outer one fills the width around it. In a window of
    // 1200 pt the column takes 900 and leaves 150 on either side.
    column.frame({.maxWidth = macExamsColumnWidth}).frame({.maxWidth = infinity});
    View scroll = ScrollView(Axis::vertical, {std::move(column)});
    scroll.scrollIndicators(false);
    View page = MacFileDrop{
        .enabled = !model.sheet.get().has_value(),
        .label = "Drop PDFs or pictures of your exam calendar",
        .onURLs = [&model](std::vector<std::filesystem::path> files) {
          // The files must be in the model before the sheet is presented, because the sheet takes
          // them when it appears.
          model.pendingExamFiles.set(std::move(files));
          model.presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}});
        }}.apply(std::move(scroll));
    page.frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Theme::backgroundColor())
        .safeAreaInset(Edge::top, MacPageHeader("Exams", headerButtons(model)), 0)
        .navigationBarHidden(true);
    return NavigationStack(std::move(page));
  });
}

}  // namespace quorvel
