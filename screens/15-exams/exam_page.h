#pragma once
// One page of an exam calendar as the exam reading function takes it: a JPEG of at most
// 2,400,000 bytes with a thumbnail for the page tiles. Photos become one page each; a PDF
// gives its pages (for a long one, those that look like a calendar, at most 8). Both are
// decoded, drawn and encoded on the worker pool. The calendar's event scan prepares its
// picture the same way.
//
//   std::optional<ExamPage> page = co_await ExamPage::prepare(photo);
//   ExamPageBuilder::PictureFiles read = co_await ExamPageBuilder::picturePages(files, room);
//   ExamPageBuilder::PDFPages read = co_await ExamPageBuilder::pdfPages(file);   // throws ExamInputError

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/view.h"

namespace quorvel {

struct ExamPage {
  std::string id;
  std::string jpeg;
  ImageRef thumbnail;

  // None when no step of the size ladder brings the picture within the byte limit. On
  // the caller's thread, which is never the main queue's (it encodes).
  static std::optional<ExamPage> make(const ImageRef& image);
  // `make` on the worker pool.
  static Awaitable<std::optional<ExamPage>> prepare(ImageRef image);

  friend bool operator==(const ExamPage&, const ExamPage&) = default;
};

inline constexpr std::size_t examPageByteLimit = 2'400'000;
inline constexpr int examThumbnailEdge = 260;
// (longest side in pixels, JPEG quality), tried in this order.
inline constexpr std::array<std::pair<int, double>, 4> examPageLadder{
    {{1800, 0.82}, {1600, 0.75}, {1400, 0.70}, {1200, 0.65}}};

struct ExamInputError : std::runtime_error {
  enum class Case { unreadablePDF, lockedPDF, emptyPDF };
  explicit ExamInputError(Case which);
  Case which;
};

namespace ExamPageBuilder {

inline constexpr int pageCap = 8;
// A page with this many day-and-month dates counts as a calendar page.
inline constexpr int calendarMatches = 3;

struct PDFPages {
  std::vector<ExamPage> pages;
  int totalPages = 0;
  int skipped = 0;
};

// The pictures among chosen or dropped files, as pages.
struct PictureFiles {
  std::vector<ExamPage> pages;
  // Files that are pictures, whether they became pages or not.
  int pictures = 0;
  // Files that could not be read or are no picture.
  int unreadable = 0;
};

// Every file read and decoded, and the first `room` pictures made pages, on the worker pool.
Awaitable<PictureFiles> picturePages(std::vector<PickedFile> files, std::size_t room);

// Whether a page's text holds enough dates such as 12/05, 3-jun or 14.06.
bool isCalendarPage(const std::string& text);
// The pages of the file, chosen, drawn and encoded on the worker pool; throws ExamInputError.
Awaitable<PDFPages> pdfPages(PickedFile file);

}  // namespace ExamPageBuilder

}  // namespace quorvel
