/*
 * Turns photos and PDF files into JPEG pages within the byte limit, going down a ladder of sizes
 * and qualities until one fits. ExamPage::make walks the ladder for a picture and drawnPage for a
 * PDF page. picturePages and pdfPages put file reading, decoding and encoding into one worker pool
 * job and await its result. For a PDF, chosenPages picks the page indices before anything is
 * drawn, and a file that gives no page ends in an ExamInputError.
 */
#include "screens/15-exams/exam_page.h"

#include <algorithm>
#include <functional>

#include "platform/foundation/uuid.h"
#include "platform/pdf/pdf_document.h"
#include "platform/runtime/worker_pool.h"
#include "platform/text/regex.h"
#include "screens/14-photo-input/photo_input.h"

namespace quorvel {

namespace {

// A drawn page before it gets its id, which is made back on the main queue.
struct PreparedPage {
  std::string jpeg;
  ImageRef thumbnail;
};

// totalPages counts the whole document and pages only those drawn; pdfPages takes the skipped
// count from the difference.
struct PreparedPDF {
  std::vector<PreparedPage> pages;
  int totalPages = 0;
};

std::vector<int> chosenPages(const PdfDocument& document) {
  const int count = document.pageCount();
  std::vector<int> chosen;
  // The text check runs only above the cap: a PDF of 8 pages or fewer is taken whole, whatever its
  // text says.
  if (count > ExamPageBuilder::pageCap) {
    for (int index = 0; index < count; ++index)
      if (ExamPageBuilder::isCalendarPage(document.pageText(index))) chosen.push_back(index);
  }
  // A long PDF without a single calendar page also comes here, so 12 plain pages give the first 8
  // rather than nothing.
  if (chosen.empty())
    for (int index = 0; index < count; ++index) chosen.push_back(index);
  if (chosen.size() > static_cast<std::size_t>(ExamPageBuilder::pageCap)) chosen.resize(ExamPageBuilder::pageCap);
  return chosen;
}

std::optional<PreparedPage> drawnPage(const PdfDocument& document, int index) {
  for (const auto& [edge, quality] : examPageLadder) {
    const std::optional<PdfPageSize> size = document.pageSize(index);
    if (!size) continue;
    // Each step draws the page afresh at a scale that brings its longer side to the edge, so a
    // small page is enlarged, unlike a photo.
    ImageRef picture = document.render(index, edge / size->longerSide());
    if (!picture) continue;
    std::optional<std::string> jpeg = picture->jpegData(quality);
    if (!jpeg || jpeg->size() > examPageByteLimit) continue;
    return PreparedPage{std::move(*jpeg), picture->scaledToEdge(examThumbnailEdge)};
  }
  return std::nullopt;
}

PreparedPDF preparedPDF(const std::string& bytes) {
  std::optional<PdfDocument> document;
  try {
    document.emplace(bytes);
  } catch (const PdfOpenFailure& failure) {
    throw ExamInputError(failure.reason == PdfOpenFailure::Reason::locked ? ExamInputError::Case::lockedPDF
                                                                          : ExamInputError::Case::unreadablePDF);
  }
  PreparedPDF prepared{.totalPages = document->pageCount()};
  if (prepared.totalPages < 1) throw ExamInputError(ExamInputError::Case::emptyPDF);
  for (int index : chosenPages(*document))
    if (std::optional<PreparedPage> page = drawnPage(*document, index)) prepared.pages.push_back(std::move(*page));
  // One page that cannot be drawn is left out quietly; only when all of the chosen ones fail does
  // the file count as unreadable.
  if (prepared.pages.empty()) throw ExamInputError(ExamInputError::Case::unreadablePDF);
  return prepared;
}

}  // namespace

std::optional<ExamPage> ExamPage::make(const ImageRef& image) {
  if (!image) return std::nullopt;
  for (const auto& [edge, quality] : examPageLadder) {
    const ImageRef scaled = image->scaledToEdge(edge);
    std::optional<std::string> jpeg = scaled ? scaled->jpegData(quality) : std::nullopt;
    if (!jpeg || jpeg->size() > examPageByteLimit) continue;
    // The thumbnail is scaled from the original picture, so it does not depend on which step of
    // the ladder fitted.
    ImageRef thumbnail = image->scaledToEdge(examThumbnailEdge);
    if (!thumbnail) return std::nullopt;
    return ExamPage{.id = makeUUID(), .jpeg = std::move(*jpeg), .thumbnail = std::move(thumbnail)};
  }
  return std::nullopt;
}

Awaitable<std::optional<ExamPage>> ExamPage::prepare(ImageRef image) {
  std::function<std::optional<ExamPage>()> making = [image = std::move(image)] { return make(image); };
  co_return co_await WorkerPool::shared().run(std::move(making));
}

ExamInputError::ExamInputError(Case which)
    : std::runtime_error(which == Case::lockedPDF  ? "locked PDF"
                         : which == Case::emptyPDF ? "empty PDF"
                                                   : "unreadable PDF"),
      which(which) {}

namespace ExamPageBuilder {

bool isCalendarPage(const std::string& text) {
  // The separator is required, with at most one space on either side: "3-jun" and "12 / 05" count,
  // "3 Jun" does not.
  static const text::Regex date(R"(\b\d{1,2}\s?[-/.]\s?(?:[A-Za-zçãéû]{3,9}|\d{1,2})\b)");
  return date.countMatches(text) >= calendarMatches;
}

Awaitable<PictureFiles> picturePages(std::vector<PickedFile> files, std::size_t room) {
  std::function<PictureFiles()> preparation = [files = std::move(files), room] {
    PictureFiles prepared;
    for (const PickedFile& file : files) {
      const std::optional<std::string> bytes = readPickedFile(file);
      const ImageRef picture = bytes ? Image::decode(*bytes) : nullptr;
      if (!picture) {
        ++prepared.unreadable;
        continue;
      }
      // The count goes up before the room is compared, so pictures beyond it are still counted.
      // With room for 2, a third picture makes pictures 3 but no page, and a picture that fails to
      // become a page has used its place.
      if (static_cast<std::size_t>(prepared.pictures++) >= room) continue;
      if (std::optional<ExamPage> page = ExamPage::make(picture)) prepared.pages.push_back(std::move(*page));
    }
    return prepared;
  };
  co_return co_await WorkerPool::shared().run(std::move(preparation));
}

Awaitable<PDFPages> pdfPages(PickedFile file) {
  std::function<PreparedPDF()> preparation = [file = std::move(file)] {
    const std::optional<std::string> bytes = readPickedFile(file);
    if (!bytes) throw ExamInputError(ExamInputError::Case::unreadablePDF);
    return preparedPDF(*bytes);
  };
  PreparedPDF prepared = co_await WorkerPool::shared().run(std::move(preparation));
  PDFPages result{.totalPages = prepared.totalPages};
  for (PreparedPage& page : prepared.pages)
    result.pages.push_back(
        ExamPage{.id = makeUUID(), .jpeg = std::move(page.jpeg), .thumbnail = std::move(page.thumbnail)});
  // Covers pages not chosen as well as pages that could not be drawn: 12 in all with 3 made gives
  // 9.
  result.skipped = std::max(result.totalPages - static_cast<int>(result.pages.size()), 0);
  co_return result;
}

}  // namespace ExamPageBuilder

}  // namespace quorvel
