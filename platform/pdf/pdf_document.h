#pragma once
// A PDF file opened from its bytes with poppler: its page count, the text of a page and
// a page drawn as a picture on white. A document that cannot be parsed, or that is locked
// with a password, is refused when it is opened. One document is used by one thread at a
// time; the exam pages open and draw theirs on the worker pool. Poppler is a module the
// first document loads; when it cannot be loaded every document is unreadable.
//
//   PdfDocument document(bytes);                       // throws PdfOpenFailure
//   for (int index = 0; index < document.pageCount(); ++index) text(document.pageText(index));
//   ImageRef picture = document.render(0, 1800.0 / document.pageSize(0)->longerSide());

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/image/image.h"

namespace quorvel {

struct PdfModuleDocument;

struct PdfOpenFailure : std::runtime_error {
  enum class Reason { unreadable, locked };
  explicit PdfOpenFailure(Reason reason);
  Reason reason;
};

// The size of a page's crop box in points, turned by the page's rotation.
struct PdfPageSize {
  double width = 0;
  double height = 0;
  double longerSide() const { return width > height ? width : height; }
};

class PdfDocument {
public:
  // Throws `PdfOpenFailure`: `unreadable` for bytes that are no PDF, `locked` for a
  // document that needs a password to open.
  explicit PdfDocument(std::string_view bytes);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int pageCount() const;
  // The page's text in reading order, UTF-8; empty for a missing page or one without text.
  std::string pageText(int index) const;
  // None for a missing page or a crop box without area.
  std::optional<PdfPageSize> pageSize(int index) const;
  // The crop box drawn upright on white at `scale` pixels per point, exactly
  // round(width × scale) by round(height × scale) pixels; null when it cannot be drawn.
  ImageRef render(int index, double scale) const;

private:
  std::string data;
  PdfModuleDocument* document = nullptr;
};

}  // namespace quorvel
