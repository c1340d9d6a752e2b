/*
 * Builds the scan sheet around one ScanExamsSheetState, whose phase decides the content, the
 * height stage of the sheet and the work shown for its panel. Files from the picker, a drop or the
 * model, and pictures from the camera or the library, go to methods of that state. Entering the
 * processing phase changes the id of the task that runs the scan. Each change of phase comes back
 * through phaseChanged, which carries it into the app model.
 */
#include "screens/15-exams/scan_exams_sheet.h"

#include "app/model/app_model_key.h"
#include "model/exam_store.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/mac_file_drop.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/15-exams/exam_scan_loader.h"
#include "screens/15-exams/scan_exams_state.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using Phase = ScanExamsSheetState::Phase;

// A failure keeps the staging size, as it shows only a message and the footer, while the loader
// and the review take the full one. The return after the switch serves a value outside the
// enumeration.
AppModel::ExamSheetStage stageOf(Phase phase) {
  switch (phase) {
    case Phase::source: return AppModel::ExamSheetStage::source;
    case Phase::staging:
    case Phase::failed: return AppModel::ExamSheetStage::staging;
    case Phase::processing:
    case Phase::review: return AppModel::ExamSheetStage::full;
  }
  return AppModel::ExamSheetStage::source;
}

// Ready means that the reading is over, with exams or with a failure. Source and staging give no
// value, which removes the sheet's entry from the panel work, for example when "Try again" leads
// back to staging.
std::optional<AppModel::PanelWork> panelWorkOf(Phase phase) {
  if (phase == Phase::processing) return AppModel::PanelWork::reading;
  if (phase == Phase::review || phase == Phase::failed) return AppModel::PanelWork::ready;
  return std::nullopt;
}

View phaseContent(const ScanExamsSheetState& sheet) {
  switch (sheet.phase.get()) {
    case Phase::source: return VStack(12, HorizontalAlignment::leading, {sheet.wideSource()});
    case Phase::staging: return VStack(12, HorizontalAlignment::leading, {sheet.stagingContent()});
    case Phase::processing:
      return ExamScanLoader{.pages = sheet.pages.get(),
                            .phase = sheet.controller->phase.get(),
                            .found = sheet.controller->found.get(),
                            .steps = {"Uploading your pages", "Reading the calendar", "Checking every exam"},
                            .perPage = 2.6}
          .body();
    case Phase::review: return sheet.reviewContent();
    case Phase::failed: {
      View text = Text(sheet.failure.get());
      text.font(Font::system(TextStyle::body)).foregroundStyle(Theme::destructiveColor());
      return VStack(12, HorizontalAlignment::leading, {std::move(text)});
    }
  }
  return EmptyView();
}

// The source phase gets a list of its own and no footer, so the source case of phaseContent serves
// the wide layout only. In the other phases the footer is a bottom inset, which keeps it in view
// while the pages or exams scroll.
View compactLayout(const ScanExamsSheetState& sheet) {
  View content;
  if (sheet.phase.get() == Phase::source) {
    content = List({sheet.sourceSection()});
    content.scrollBounceBasedOnSize();
  } else {
    View column = VStack(12, HorizontalAlignment::leading, {phaseContent(sheet)});
    column.padding(EdgeInsets{.top = 8, .leading = 20, .bottom = 24, .trailing = 20})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    content = ScrollView(Axis::vertical, {std::move(column)});
    View footer = sheet.footer();
    footer.padding(EdgeInsets{.top = 8, .leading = 20, .bottom = 8, .trailing = 20});
    content.scrollIndicators(false).scrollDismissesKeyboard().safeAreaInset(Edge::bottom, std::move(footer));
  }
  // The title follows the entry and not the phase: a new scan keeps "Scan exam calendar" even
  // while its exams are reviewed.
  content.navigationTitle(sheet.entry == ExamScanEntry::newScan ? "Scan exam calendar" : "Your exams")
      .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([sheet] { sheet.cancel(); }));
  return NavigationStack(std::move(content));
}

// Here the footer stands below the scroll view in every phase, the source included. There is no
// navigation bar and so no close button; leaving the sheet is up to the footer.
View wideLayout(const ScanExamsSheetState& sheet) {
  View column = VStack(12, HorizontalAlignment::leading, {phaseContent(sheet)});
  column.padding(Edges::bottom, 8).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  View scroll = ScrollView(Axis::vertical, {std::move(column)});
  scroll.scrollIndicators(false).scrollDismissesKeyboard();
  View footer = sheet.footer();
  footer.padding(Edges::bottom, 8);
  View layout = VStack(12, HorizontalAlignment::center, {std::move(scroll), std::move(footer)});
  layout.padding(Edges::horizontal, 12);
  return layout;
}

}  // namespace

// The flag lets this run once per sheet, although the view may appear again. A second run would
// load the review anew and overwrite the choices made in it.
void ScanExamsSheetState::configureOnce() const {
  if (configured.get()) return;
  configured.set(true);
  // The stage is set directly because a new scan starts in the source phase and stays there, so no
  // change of phase would report it.
  model->examSheetStage.set(entry == ExamScanEntry::newScan ? AppModel::ExamSheetStage::source
                                                            : AppModel::ExamSheetStage::full);
  // The exams are loaded before the phase moves, so the review never shows without them.
  if (entry == ExamScanEntry::reviewPending) {
    loadReview(model->exams.pending());
    phase.set(Phase::review);
  }
}

// The stage and the panel work are both derived from the phase here, so a step that changes the
// phase need not touch either. The key must stay the same for the entry to be replaced or removed.
void ScanExamsSheetState::phaseChanged(Phase next) const {
  model->examSheetStage.set(stageOf(next));
  model->setPanelWork("scan-exams", panelWorkOf(next));
}

View ScanExamsSheet(ExamScanEntry entry) {
  return Component([entry](ViewContext& context) {
    // The struct is made anew on each build, but its fields are handles to state kept under the
    // given names. The closures below can therefore copy it and still read and write the current
    // values. Two fields must not share a name.
    const ScanExamsSheetState sheet{
        .model = WeakAppModel(appModel(context)),
        .wide = context.environment().isWide,
        .entry = entry,
        .phase = context.state("phase", Phase::source),
        .pages = context.state("pages", std::vector<ExamPage>{}),
        .preparing = context.state("preparing", 0),
        .notice = context.state("notice", std::string()),
        .inputError = context.state("inputError", std::string()),
        .failure = context.state("failure", std::string()),
        .controller = context.state("controller", std::make_shared<ExamScanController>()).get(),
        .dropping = context.state("dropping", false),
        .showFiles = context.state("showFiles", false),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .found = context.state("found", std::vector<Exam>{}),
        .suggestions = context.state("suggestions", std::map<std::string, ExamMatcher::Match>{}),
        .links = context.state("links", std::map<std::string, std::string>{}),
        .selected = context.state("selected", std::set<std::string>{}),
        .search = context.state("search", std::string()),
        .showOthers = context.state("showOthers", false),
        .configured = context.state("configured", false),
    };
    const Phase phase = sheet.phase.get();
    View view = sheet.wide ? wideLayout(sheet) : compactLayout(sheet);
    // Drops count only while pages are being gathered, and only below the page limit: with 7 pages
    // staged the zone is open, with 8 it is closed. A drop during the reading or the review would
    // change pages already sent.
    const bool takesInput = phase == Phase::source || phase == Phase::staging;
    // The set-up runs before the waiting files are taken, so they meet a sheet whose stage is
    // already chosen. Files that reach the model while the sheet is open are taken through the
    // change handler instead. The task's id is "idle" in every phase but processing, so going
    // between source and staging does not change it.
    view.onAppear([sheet] {
          sheet.configureOnce();
          sheet.takePendingFiles();
        })
        .onChange<Phase>(phase, [sheet](const Phase&, const Phase& next) { sheet.phaseChanged(next); })
        .fileImporter(sheet.showFiles.binding(), {FileType::pdf, FileType::image}, FileSelection::multiple,
                      [sheet](const FileImportResult& result) { sheet.importFinished(result); })
        .onChange<std::vector<std::filesystem::path>>(sheet.model->pendingExamFiles.get(),
                                                      [sheet](const auto&, const auto&) { sheet.takePendingFiles(); })
        .task(phase == Phase::processing ? "processing" : "idle", [sheet] { return runExamScan(sheet); });
    // In the source phase the sheet's own drop zone shows the drag; later the drop draws its highlight.
    view = MacFileDrop{
        .enabled = takesInput && sheet.pages.get().size() < static_cast<std::size_t>(ScanExamsSheetState::pageLimit),
        .label = "Drop PDFs or pictures",
        .externalTarget = phase == Phase::source ? std::optional(sheet.dropping.binding()) : std::nullopt,
        .onFail = [sheet] { sheet.dropFailed(); },
        .onURLs =
            [sheet](std::vector<std::filesystem::path> files) {
              sheet.filesDropped(files);
            }}.apply(std::move(view));
    // A photo arrives singly and is wrapped in a list of one, so it takes the same path as several
    // pictures.
    return PhotoInputModifier{.showCamera = sheet.showCamera.binding(),
                              .showLibrary = sheet.showLibrary.binding(),
                              .onImage = [sheet](ImageRef photo) { sheet.addPictures({std::move(photo)}); }}
        .apply(std::move(view));
  });
}

}  // namespace quorvel
