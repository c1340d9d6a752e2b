#pragma once
// The poppler side of `PdfDocument`, in a shared object that `pdf_document.cpp` opens
// when the first PDF is opened, so poppler and its font, colour and crypto libraries
// stay out of the app's start. A document crosses as an opaque handle; the module
// answers one table under an unmangled name.

#include <string>
#include <string_view>

namespace quorvel {

struct PdfModuleDocument;

enum class PdfModuleOpening { opened, unreadable, locked };

struct PdfModule {
  // The document read from `bytes`, which must outlive it; null unless `opening` says opened.
  PdfModuleDocument* (*open)(std::string_view bytes, PdfModuleOpening& opening);
  void (*close)(PdfModuleDocument* document);
  int (*pageCount)(const PdfModuleDocument& document);
  // UTF-8 in reading order; empty for a page without text. `index` is a page of the document.
  std::string (*pageText)(const PdfModuleDocument& document, int index);
  // The crop box in points, turned by the page's rotation; false when it has no area.
  bool (*pageSize)(const PdfModuleDocument& document, int index, double& width, double& height);
  // The page on white at `dpi`, as R, G, B, A bytes row by row; false when it cannot be drawn.
  bool (*render)(const PdfModuleDocument& document, int index, double dpi, int& width, int& height, std::string& rgba);
};

}  // namespace quorvel

// The name the loader looks up.
extern "C" const quorvel::PdfModule* quorvelPdfModule();
