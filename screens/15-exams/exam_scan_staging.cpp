// The staging, processing and failed phases of the exam scan sheet, and its footer.

#include "platform/runtime/task.h"
#include "platform/ui/view/memory_images.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/15-exams/scan_exams_state.h"
#include "stores/scan_consent.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using Phase = ScanExamsSheetState::Phase;

std::string pagesWord(std::size_t count) { return count == 1 ? "page" : "pages"; }

// The number is the tile's place in the grid, while removal and view identity go by page.id.
// Removing the first of three pages renumbers the other two as 1 and 2, and their buttons still
// remove the same pages.
View pageTile(const ScanExamsSheetState& sheet, const ExamPage& page, std::size_t number) {
  View picture = BitmapImage(page.thumbnail, ContentMode::fit);
  picture.frame({.maxWidth = infinity})
      .background(Color::white())
      .clipShape(Shape::roundedRectangle(10))
      .overlay(RoundedRectangle(10).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  View numberText = Text(std::to_string(number));
  numberText.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .foregroundStyle(Color::white())
      .frame({.width = 20, .height = 20})
      .background(Color::black().opacity(0.6), Shape::circle())
      .padding(6);
  picture.overlay(std::move(numberText), Alignment::bottomLeading());
  // The visible circle is 24 points wide. The outer 44 point frame becomes part of the button's
  // label and gives the finger a larger target without a larger mark.
  View mark = views::Image("xmark");
  mark.font(Font::system(11, FontWeight::bold))
      .foregroundStyle(Color::white())
      .frame({.width = 24, .height = 24})
      .background(Color::black().opacity(0.65), Shape::circle())
      .frame({.width = 44, .height = 44});
  View remove = Button(std::move(mark), [sheet, id = page.id] { sheet.removePage(id); });
  remove.accessibilityLabel("Remove page " + std::to_string(number));
  View tile = ZStack(Alignment::topTrailing(), {std::move(picture), std::move(remove)});
  tile.id(page.id);
  return tile;
}

View addButton(const ScanExamsSheetState& sheet) {
  // The limit is cast to the unsigned type of size() so that both sides compare alike. A full list
  // changes the label and disables the button; being busy disables it but leaves the label as it
  // is.
  const bool full = sheet.pages.get().size() >= static_cast<std::size_t>(ScanExamsSheetState::pageLimit);
  View label = HStack(8, VerticalAlignment::center,
                      {views::Image("doc.text"), Text(full ? "Page limit reached" : "Add files or pictures")});
  label.font(Font::system(TextStyle::body).weight(FontWeight::semibold))
      .foregroundStyle(Theme::foregroundColor())
      .frame({.maxWidth = infinity, .minHeight = 48})
      .background(Theme::surfaceColor(), Shape::capsule())
      .overlay(Capsule().strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  View button = Button(std::move(label), [sheet] { sheet.showFiles.set(true); });
  button.disabled(full || sheet.busy());
  return HStack(8, VerticalAlignment::center, {std::move(button)});
}

View accentButton(std::string title, std::function<void()> action, bool disabled = false) {
  View button = buttonStyle(Button(std::move(title), std::move(action)), GlassAccentButtonStyle{.minHeight = 54});
  button.disabled(disabled);
  return button;
}

View cancelButton(const ScanExamsSheetState& sheet) {
  return buttonStyle(Button("Cancel", [sheet] { sheet.cancel(); }),
                     TextButtonStyle{.color = Theme::foregroundColor(), .fullWidth = true});
}

}  // namespace

// The notice and the input error are independent, so both can stand above the tiles, told apart by
// colour. The add button stays in place while pages are prepared, and the progress row is appended
// below it.
View ScanExamsSheetState::stagingContent() const {
  const std::vector<ExamPage>& staged = pages.get();
  View title = Text(std::to_string(staged.size()) + " " + pagesWord(staged.size()) + " ready");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View hint = Text("Check that the dates are readable. Remove any page that is not part of the calendar.");
  hint.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor());
  Views items{std::move(title), std::move(hint)};
  if (!notice.get().empty()) {
    View text = Text(notice.get());
    text.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
    items.push_back(std::move(text));
  }
  if (!inputError.get().empty()) {
    View text = Text(inputError.get());
    text.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::destructiveColor());
    items.push_back(std::move(text));
  }
  Views tiles;
  // The index is passed on as index + 1, so the tiles count from 1 while the list counts from 0.
  for (std::size_t index = 0; index < staged.size(); ++index)
    tiles.push_back(pageTile(*this, staged[index], index + 1));
  items.push_back(LazyVGrid({GridColumn{.kind = GridColumn::Kind::adaptive, .minimum = 104, .maximum = 160}},
                            std::move(tiles), 10));
  items.push_back(addButton(*this));
  if (busy()) {
    View text = Text("Preparing your pages");
    text.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
    items.push_back(HStack(10, VerticalAlignment::center, {ProgressView(), std::move(text)}));
  }
  return VStack(12, HorizontalAlignment::leading, std::move(items));
}

View ScanExamsSheetState::footer() const {
  // The button closures run after this call has returned, so they capture a copy of the sheet and
  // not this.
  const ScanExamsSheetState sheet = *this;
  Views items;
  // Three phases return straight from the switch: source and processing have no footer, and review
  // brings its own. Staging and failed fill items and share the stack at the end.
  switch (phase.get()) {
    case Phase::source:
    case Phase::processing: return EmptyView();
    case Phase::staging: {
      const std::size_t count = pages.get().size();
      // With one page staged the title is "Read 1 page". Reading is blocked with no pages, and
      // also while busy, when the list may still be growing.
      items.push_back(accentButton(
          "Read " + std::to_string(count) + " " + pagesWord(count), [sheet] { sheet.startReading(); },
          count == 0 || busy()));
      break;
    }
    case Phase::review: return reviewFooter();
    case Phase::failed:
      items.push_back(accentButton("Try again", [sheet] { sheet.retry(); }));
      if (wide) items.push_back(cancelButton(*this));
      break;
  }
  return VStack(6, HorizontalAlignment::center, std::move(items));
}

// The list is changed as a copy and published with one set, inside the animation, so the tile's
// removal and a possible phase change move together. An id that is not in the list removes
// nothing.
void ScanExamsSheetState::removePage(const std::string& id) const {
  withAnimation(Animation::spring(0.5, 0.85), [&] {
    std::vector<ExamPage> staged = pages.get();
    std::erase_if(staged, [&](const ExamPage& page) { return page.id == id; });
    // Emptiness is read before the move, because a moved-from vector no longer tells whether pages
    // were left.
    const bool empty = staged.empty();
    pages.set(std::move(staged));
    if (empty) phase.set(Phase::source);
  });
}

// Nothing is read here. The method records the consent and then sets the phase that runExamScan
// requires before it starts, so the consent is in place by the time a scan can run.
void ScanExamsSheetState::startReading() const {
  model->scanConsent.grant(ScanConsent::Kind::exams);
  phase.set(Phase::processing);
  model->setPanelWork("scan-exams", AppModel::PanelWork::reading);
}

// The pages survive a failed scan, so a retry goes back to staging with them and the user starts
// the reading again from there. With no pages it goes back to choosing a source.
void ScanExamsSheetState::retry() const { phase.set(pages.get().empty() ? Phase::source : Phase::staging); }

void ScanExamsSheetState::cancel() const { PlanSheetShell::close(*model); }

// The sheet comes by value, so it lives in the coroutine's frame and stays usable after the
// awaits. Called in a phase other than processing, the coroutine ends without touching any state.
Awaitable<void> runExamScan(ScanExamsSheetState sheet) {
  if (sheet.phase.get() != Phase::processing) co_return;
  // This copy of the shared pointer keeps the controller alive until the coroutine ends, even if
  // its other holders let go during the scan.
  std::shared_ptr<ExamScanController> controller = sheet.controller;
  // The reading uses the model's services until it ends.
  const std::shared_ptr<AppModel> owner = sheet.model.lock();
  if (!owner) co_return;
  std::optional<std::vector<Exam>> exams = co_await controller->scan(sheet.pages.get(), *owner);
  // The check sits between the scan and the first state write, so a run that stops here leaves the
  // review data, the failure text and the phase as they were.
  co_await checkCancellation();
  if (exams) {
    // The exams are loaded before the phase changes, so the review phase starts with its data in
    // place. An empty list still counts as a result and leads to review; nullopt is what means
    // failure.
    sheet.loadReview(std::move(*exams));
    sheet.phase.set(Phase::review);
    co_return;
  }
  // The controller's own message wins, and the default text fills in when it left none. As above,
  // the text is set before the phase that goes with it.
  sheet.failure.set(controller->failure.get().value_or(std::string(examScanDefaultFailure)));
  sheet.phase.set(Phase::failed);
}

}  // namespace quorvel
