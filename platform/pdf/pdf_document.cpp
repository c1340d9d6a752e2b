/*
 * Checks page indexes and sizes, then passes the work through the module's function table to
 * poppler. The constructor gets the table and turns a failed opening into an exception, so the
 * methods use table and handle without testing them again. Drawing starts from the page size,
 * which fixes the pixel size the result must have.
 */
#include "platform/pdf/pdf_document.h"

#include <cmath>

#include "platform/pdf/pdf_module.h"
#include "platform/runtime/module_entry.h"

namespace quorvel {

namespace {

// The static is filled once per process, and a null result is kept as well: after a failed load no
// later document tries again.
const PdfModule* pdfModule() {
  static const auto* module = static_cast<const PdfModule*>(moduleTable(QUORVEL_PDF_MODULE, "quorvelPdfModule", "PDF"));
  return module;
}

int rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PdfOpenFailure::PdfOpenFailure(Reason reason)
    : std::runtime_error(reason == Reason::locked ? "the PDF is locked" : "the PDF cannot be read"), reason(reason) {}

PdfDocument::PdfDocument(std::string_view bytes) : data(bytes) {
  const PdfModule* module = pdfModule();
  if (!module) throw PdfOpenFailure(PdfOpenFailure::Reason::unreadable);
  PdfModuleOpening opening = PdfModuleOpening::unreadable;
  // The handle reads from the member copy, because the bytes must outlive it and the caller's view
  // may end after construction.
  document = module->open(data, opening);
  // A locked document has a null handle too, so this test comes before the null test.
  if (opening == PdfModuleOpening::locked) throw PdfOpenFailure(PdfOpenFailure::Reason::locked);
  if (!document) throw PdfOpenFailure(PdfOpenFailure::Reason::unreadable);
}

// A document exists only once the module was loaded.
PdfDocument::~PdfDocument() {
  if (document) pdfModule()->close(document);
}

int PdfDocument::pageCount() const { return pdfModule()->pageCount(*document); }

std::string PdfDocument::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  return pdfModule()->pageText(*document, index);
}

std::optional<PdfPageSize> PdfDocument::pageSize(int index) const {
  if (index < 0 || index >= pageCount()) return std::nullopt;
  PdfPageSize size;
  if (!pdfModule()->pageSize(*document, index, size.width, size.height)) return std::nullopt;
  return size;
}

ImageRef PdfDocument::render(int index, double scale) const {
  const std::optional<PdfPageSize> size = pageSize(index);
  if (!size || scale <= 0) return nullptr;
  const int width = rounded(size->width * scale);
  const int height = rounded(size->height * scale);
  // A tiny scale can round to nothing: 595 points at 0.0005 are 0.2975 pixels, which gives 0.
  if (width < 1 || height < 1) return nullptr;
  int drawnWidth = 0, drawnHeight = 0;
  std::string rgba;
  // A point is 1/72 inch, so a scale of 2 pixels per point means 144 dpi.
  if (!pdfModule()->render(*document, index, 72 * scale, drawnWidth, drawnHeight, rgba)) return nullptr;
  ImageRef picture = Image::fromRgbaPixels(drawnWidth, drawnHeight, rgba);
  if (!picture) return nullptr;
  // Poppler sizes the picture by its own rounding; the caller was promised its sizes.
  if (picture->width() != width || picture->height() != height) picture = picture->resized(width, height);
  return picture;
}

}  // namespace quorvel
