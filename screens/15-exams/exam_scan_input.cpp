// The source phase of the exam scan sheet and the making of its pages: the file import,
// the drop on the sheet, the files the app model hands over, pictures and PDFs.

#include <algorithm>

#include "platform/text/case_mapping.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/15-exams/scan_exams_state.h"
#include "stores/scan_consent.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using ExamPhase = ScanExamsSheetState::Phase;

// Files handed over by path (dropped, or from the app model), named as they are on disk.
std::vector<PickedFile> pickedFilesAt(const std::vector<std::filesystem::path>& paths) {
  // The name matters beyond display: isPDF decides by it.
  std::vector<PickedFile> files;
  for (const std::filesystem::path& path : paths)
    files.push_back({.name = path.filename().string(), .path = path.string()});
  return files;
}

// Choosing a source counts as accepting this text, so the camera button, chooseFiles, filesDropped
// and takePendingFiles each grant the exam consent.
constexpr const char* examConsentText =
    "By choosing an option and continuing, you accept that we use AI to read your exam calendar and add your exams to the "
    "app. Quorvel does not keep your pages.";
constexpr const char* sourceHeader = "Add your exam calendar as a PDF, or as photos with one picture per page.";

// Goes by the last extension in any case and does not open the file: "Plan.PDF" is a PDF,
// "plan.pdf.jpg" and a name without a dot are not.
bool isPDF(const PickedFile& file) {
  const std::size_t dot = file.name.rfind('.');
  return dot != std::string::npos && text::lowercased(file.name.substr(dot + 1)) == "pdf";
}

// Rethrows the error to learn its type, so the pointer must not be null. Errors other than the two
// named cases end in the general sentence.
std::string pdfFailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ExamInputError& failure) {
    if (failure.which == ExamInputError::Case::lockedPDF)
      return "This PDF is protected with a password. Open it, remove the password and try again.";
    if (failure.which == ExamInputError::Case::emptyPDF) return "This PDF has no pages.";
  } catch (...) {
  }
  return "This PDF could not be opened.";
}

// The pictures of a choice, decoded and made pages on the worker pool; they join the
// pages staged by then, and the files that are no picture are counted in words.
Awaitable<void> addPictureFiles(ScanExamsSheetState sheet, std::vector<PickedFile> files) {
  // The room is taken before the wait and only limits how many pages are made. Other pieces of
  // work may stage pages meanwhile, so stagePages measures it again.
  const ExamPageBuilder::PictureFiles read = co_await ExamPageBuilder::picturePages(std::move(files), sheet.roomLeft());
  // Answers the step up made in addFiles, and does not go below 0.
  sheet.preparing.set(std::max(sheet.preparing.get() - 1, 0));
  // Staging comes before the messages because stagePages clears the error text. With two good
  // pictures and one broken file, both pages are staged and the sentence about the broken file
  // still stands.
  if (read.pictures >= 1) sheet.stagePages(read.pages);
  if (read.unreadable == 1)
    sheet.inputError.set("One file could not be opened. It is not a picture or a PDF we can read.");
  if (read.unreadable > 1)
    sheet.inputError.set(std::to_string(read.unreadable) +
                         " files could not be opened. They are not pictures or PDFs we can read.");
}

// Photos of the camera, made pages on the worker pool.
Awaitable<void> addPhotos(ScanExamsSheetState sheet, std::vector<ImageRef> photos) {
  std::vector<ExamPage> made;
  const std::size_t room = sheet.roomLeft();
  // Photos beyond the room are not prepared at all: with room for two, only the first two of five
  // are tried. A photo that fails still uses up its turn.
  for (std::size_t index = 0; index < photos.size() && index < room; ++index) {
    std::optional<ExamPage> page = co_await ExamPage::prepare(photos[index]);
    if (page) made.push_back(std::move(*page));
  }
  sheet.preparing.set(std::max(sheet.preparing.get() - 1, 0));
  // If no photo could be used the list is empty, and stagePages shows the message for it.
  sheet.stagePages(made);
}

// One PDF of a choice, prepared on the worker pool; its pages join those staged by then.
Awaitable<void> addPDF(ScanExamsSheetState sheet, PickedFile file) {
  // Exactly one of these two is filled after the try block, so the count of running work is
  // lowered in one place for both outcomes.
  std::optional<ExamPageBuilder::PDFPages> read;
  std::exception_ptr failure;
  try {
    read = co_await ExamPageBuilder::pdfPages(std::move(file));
  } catch (...) {
    failure = std::current_exception();
  }
  sheet.preparing.set(std::max(sheet.preparing.get() - 1, 0));
  if (!read) {
    sheet.inputError.set(pdfFailureText(failure));
    co_return;
  }
  // Read only after the wait, with no further wait before the list is written back. Pages that
  // other work staged in between are therefore kept.
  std::vector<ExamPage> pages = sheet.pages.get();
  // The inner minimum keeps the unsigned subtraction from wrapping if the list is ever above the
  // limit. With a limit of 8, five staged pages leave room for 3, so a PDF of 6 gives its first 3.
  const std::size_t room =
      ScanExamsSheetState::pageLimit - std::min<std::size_t>(pages.size(), ScanExamsSheetState::pageLimit);
  const std::size_t taken = std::min(room, read->pages.size());
  pages.insert(pages.end(), read->pages.begin(), read->pages.begin() + static_cast<std::ptrdiff_t>(taken));
  // Pages cut off by the limit are reported before pages skipped as no calendar, as there is one
  // notice only. A PDF taken whole clears the notice of an earlier one.
  if (taken < read->pages.size()) {
    sheet.notice.set("Only 8 pages can be read at once.");
  } else if (read->skipped >= 1) {
    sheet.notice.set("This PDF has " + std::to_string(read->totalPages) + " pages. We kept the " +
                     std::to_string(read->pages.size()) + " that look like a calendar.");
  } else {
    sheet.notice.set("");
  }
  // Noted before the list is moved away.
  const bool staged = !pages.empty();
  sheet.pages.set(std::move(pages));
  // A reading started meanwhile keeps its phase; the pages wait in the staging list.
  const ExamPhase phase = sheet.phase.get();
  // With nothing staged the sheet returns to the choice of a source, so an empty staging list is
  // not shown.
  if (phase == ExamPhase::source || phase == ExamPhase::staging)
    sheet.phase.set(staged ? ExamPhase::staging : ExamPhase::source);
}

View sourceOption(const std::string& symbol, const std::string& title, const std::string& subtitle) {
  const DynamicColor accent = Theme::shared().accentColor();
  View icon = views::Image(symbol);
  icon.font(Font::system(17, FontWeight::semibold))
      .foregroundStyle(accent)
      .frame({.width = 36, .height = 36})
      .background(accent.opacity(0.16), Shape::roundedRectangle(9));
  View heading = Text(title);
  heading.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View detail = Text(subtitle);
  detail.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  View chevron = views::Image("chevron.right");
  chevron.font(Font::system(13, FontWeight::semibold)).foregroundStyle(Theme::mutedColor().opacity(0.7));
  View row = HStack(14, VerticalAlignment::center,
                    {std::move(icon), VStack(1, HorizontalAlignment::leading, {std::move(heading), std::move(detail)}),
                     Spacer(0), std::move(chevron)});
  row.foregroundStyle(Theme::foregroundColor()).padding(Edges::vertical, 4);
  return row;
}

// An error wins over the progress line, and both replace the consent text. One broken file is thus
// reported even while others are still being prepared.
View sourceFooter(const ScanExamsSheetState& sheet) {
  if (!sheet.inputError.get().empty()) {
    View error = Text(sheet.inputError.get());
    error.foregroundStyle(Theme::destructiveColor());
    return error;
  }
  if (sheet.busy()) {
    View text = Text("Preparing your pages");
    return HStack(8, VerticalAlignment::center, {ProgressView(), std::move(text)});
  }
  return Text(examConsentText);
}

}  // namespace

View ScanExamsSheetState::sourceSection() const {
  View header = Text(sourceHeader);
  header.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor()).padding(Edges::bottom, 6);
  // The button actions run after this method has returned, so they hold a copy of the sheet. The
  // copy works on the same state.
  const ScanExamsSheetState sheet = *this;
  View files = Button(sourceOption("doc.text", "Choose PDFs or pictures",
                                   "From your files or Photos, or drop them here. Every PDF page is read."),
                      [sheet] { sheet.chooseFiles(); });
  files.disabled(busy());
  View camera = Button(sourceOption("camera", "Take photos", "One photo per page of the calendar."), [sheet] {
    sheet.model->scanConsent.grant(ScanConsent::Kind::exams);
    sheet.showCamera.set(true);
  });
  camera.disabled(busy());
  View footer = sourceFooter(*this);
  footer.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  return Section(std::move(header), {std::move(files), std::move(camera)}, std::move(footer));
}

View ScanExamsSheetState::wideSource() const {
  View header = Text(sourceHeader);
  header.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor());
  // Set while files are held over the sheet: the zone takes a tint of the accent and its dashed
  // border grows from 1 to 2.
  const bool highlighted = dropping.get();
  const DynamicColor accent = Theme::shared().accentColor();
  View symbol = views::Image("square.and.arrow.down");
  symbol.font(Font::system(30, FontWeight::semibold)).foregroundStyle(accent);
  View title = Text("Drop your exam calendar here");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold)).foregroundStyle(Theme::foregroundColor());
  View subtitle = Text("PDFs or pictures, up to " + std::to_string(pageLimit) + " pages. Click to choose files.");
  subtitle.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  View zone = VStack(10, HorizontalAlignment::center, {std::move(symbol), std::move(title), std::move(subtitle)});
  zone.frame({.maxWidth = infinity, .minHeight = 220})
      .background(highlighted ? Fill(accent.opacity(0.12)) : Fill(Theme::surfaceColor()), Shape::roundedRectangle(20))
      .overlay(RoundedRectangle(20).strokeBorder(highlighted ? Fill(accent) : Fill(Theme::borderColor()),
                                                 StrokeStyle{.width = highlighted ? 2.0 : 1.0, .dash = {6, 4}}));
  const ScanExamsSheetState sheet = *this;
  // The whole drop zone is also a button, so a click opens the same file choice that the narrow
  // layout offers.
  View button = buttonStyle(Button(std::move(zone), [sheet] { sheet.chooseFiles(); }), PressStyle{});
  button.disabled(busy());
  View footer = sourceFooter(*this);
  footer.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  return VStack(12, HorizontalAlignment::leading, {std::move(header), std::move(button), std::move(footer)});
}

// Consent is given on opening the choice, so importFinished does not grant it again.
void ScanExamsSheetState::chooseFiles() const {
  model->scanConsent.grant(ScanConsent::Kind::exams);
  showFiles.set(true);
}

// Chosen files win over a failure. With neither, as after closing the choice, nothing changes.
void ScanExamsSheetState::importFinished(const FileImportResult& result) const {
  if (!result.files.empty()) {
    addFiles(result.files);
  } else if (!result.failure.empty()) {
    inputError.set("That file could not be opened. Try another one, or drop it on the window.");
  }
}

// A drop passes no button, so it grants the consent itself.
void ScanExamsSheetState::filesDropped(const std::vector<std::filesystem::path>& files) const {
  model->scanConsent.grant(ScanConsent::Kind::exams);
  addFiles(pickedFilesAt(files));
}

void ScanExamsSheetState::dropFailed() const {
  inputError.set("That file could not be opened. Try Add files, or another file.");
}

// The files are copied and cleared from the model before the phase is checked. A second call then
// finds nothing to add twice, and files that arrive during a reading or a review are dropped, not
// kept for later. Consent is granted only when they are used.
void ScanExamsSheetState::takePendingFiles() const {
  if (model->pendingExamFiles.get().empty()) return;
  const std::vector<std::filesystem::path> taken = model->pendingExamFiles.get();
  model->pendingExamFiles.set({});
  const ExamPhase current = phase.get();
  if (current != ExamPhase::source && current != ExamPhase::staging) return;
  model->scanConsent.grant(ScanConsent::Kind::exams);
  addFiles(pickedFilesAt(taken));
}

// Each PDF is a piece of work of its own, while all pictures share one, so that the unreadable
// ones can be counted in one sentence. Two PDFs and three pictures make three pieces. Pages are
// staged as the pieces finish, which need not be the order of the choice.
void ScanExamsSheetState::addFiles(const std::vector<PickedFile>& files) const {
  std::vector<PickedFile> pictures;
  for (const PickedFile& file : files) {
    if (!isPDF(file)) {
      pictures.push_back(file);
      continue;
    }
    // Raised before the work starts. If the work could finish first, its step down would stop at 0
    // and this step would stay counted for good.
    preparing.set(preparing.get() + 1);
    inputError.set("");
    startWork(addPDF(*this, file));
  }
  if (pictures.empty()) return;
  preparing.set(preparing.get() + 1);
  startWork(addPictureFiles(*this, std::move(pictures)));
}

void ScanExamsSheetState::addPictures(const std::vector<ImageRef>& pictures) const {
  preparing.set(preparing.get() + 1);
  startWork(addPhotos(*this, pictures));
}

// The coroutines take the sheet and their files by value, because they run on after the method
// that started them has returned.
void ScanExamsSheetState::startWork(Awaitable<void> work) const { model.start(std::move(work)); }

// An empty list only sets the error and leaves pages and phase as they are.
void ScanExamsSheetState::stagePages(const std::vector<ExamPage>& made) const {
  if (made.empty()) {
    inputError.set("That picture could not be used. Try another one.");
    return;
  }
  inputError.set("");
  std::vector<ExamPage> staged = pages.get();
  // Two pieces of work may each have seen room for 5 and made 5 pages. With a limit of 8 the first
  // adds all of them and the second only 3.
  const std::size_t taken = std::min(made.size(), roomLeft());
  staged.insert(staged.end(), made.begin(), made.begin() + static_cast<std::ptrdiff_t>(taken));
  pages.set(std::move(staged));
  phase.set(ExamPhase::staging);
}

// Compared before subtracting, since the unsigned difference would wrap to a huge number for a
// list above the limit.
std::size_t ScanExamsSheetState::roomLeft() const {
  const std::size_t staged = pages.get().size();
  return staged <= static_cast<std::size_t>(pageLimit) ? pageLimit - staged : 0;
}

}  // namespace quorvel
