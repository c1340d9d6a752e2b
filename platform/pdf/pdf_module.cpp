// Poppler behind `PdfDocument`, loaded by `pdf_document.cpp` on first use.
#include "platform/pdf/pdf_module.h"

#include <memory>
#include <mutex>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

namespace quorvel {

// Owns the poppler document behind the opaque handle. The type is complete only in the module, so
// users of the handle can only pass it back.
struct PdfModuleDocument {
  std::unique_ptr<poppler::document> document;
};

namespace {

// Poppler reports every damaged object on stderr; the caller learns of failures from
// the results instead.
void silencePoppler() {
  // The error function is global to poppler, and `call_once` keeps two threads that open their
  // first documents together from setting it at the same time.
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Sets `opening` on every path. Poppler reads the raw bytes in place, so they have to stay valid
// until `close`.
PdfModuleDocument* open(std::string_view bytes, PdfModuleOpening& opening) {
  silencePoppler();
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) {
    opening = PdfModuleOpening::unreadable;
    return nullptr;
  }
  // Poppler returns an object for a locked file as well, so a non-null result does not yet mean
  // that its pages can be read.
  if (document->is_locked()) {
    opening = PdfModuleOpening::locked;
    return nullptr;
  }
  opening = PdfModuleOpening::opened;
  // Ownership passes to the caller as a raw pointer, which `close` deletes.
  return new PdfModuleDocument{std::move(document)};
}

void close(PdfModuleDocument* document) { delete document; }

int pageCount(const PdfModuleDocument& document) { return document.document->pages(); }

std::string pageText(const PdfModuleDocument& document, int index) {
  std::unique_ptr<poppler::page> page(document.document->create_page(index));
  if (!page) return {};
  // The byte array has no terminating zero, so the string is built from its range.
  const poppler::byte_array utf8 = page->text().to_utf8();
  return std::string(utf8.begin(), utf8.end());
}

// Poppler gives the crop box before rotation, and landscape and seascape are the quarter turns. A
// box of 595 by 842 turned by 90 degrees is therefore reported as 842 by 595, while one turned by
// 180 keeps its sides.
bool pageSize(const PdfModuleDocument& document, int index, double& width, double& height) {
  std::unique_ptr<poppler::page> page(document.document->create_page(index));
  if (!page) return false;
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  if (box.width() <= 0 || box.height() <= 0) return false;
  const poppler::page::orientation_enum turn = page->orientation();
  const bool sideways = turn == poppler::page::landscape || turn == poppler::page::seascape;
  width = sideways ? box.height() : box.width();
  height = sideways ? box.width() : box.height();
  return true;
}

// Draws with poppler and repacks the result into rows of exactly `width` * 4 bytes. The outputs
// are set only after the drawing proved valid, so a false result leaves them as they were.
bool render(const PdfModuleDocument& document, int index, double dpi, int& width, int& height, std::string& rgba) {
  std::unique_ptr<poppler::page> page(document.document->create_page(index));
  if (!page) return false;
  poppler::page_renderer renderer;
  renderer.set_paper_color(0xFFFFFFFF);
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image drawn = renderer.render_page(page.get(), dpi, dpi);
  if (!drawn.is_valid() || drawn.width() < 1 || drawn.height() < 1) return false;
  width = drawn.width();
  height = drawn.height();
  // ARGB32 is B, G, R, A in memory on a little-endian machine; rows may be padded.
  rgba.assign(static_cast<std::size_t>(width) * height * 4, '\0');
  for (int row = 0; row < height; ++row) {
    // The source advances by its own row length and the target by `width` * 4; using one step for
    // both would shear the picture wherever rows are padded.
    const unsigned char* from = reinterpret_cast<const unsigned char*>(drawn.const_data()) +
                                static_cast<std::size_t>(row) * drawn.bytes_per_row();
    char* to = rgba.data() + static_cast<std::size_t>(row) * width * 4;
    for (int column = 0; column < width; ++column) {
      // Red and blue change places: an orange pixel stored as 00 80 FF FF is written as FF 80 00
      // FF.
      to[column * 4 + 0] = static_cast<char>(from[column * 4 + 2]);
      to[column * 4 + 1] = static_cast<char>(from[column * 4 + 1]);
      to[column * 4 + 2] = static_cast<char>(from[column * 4 + 0]);
      // The paper is opaque, so alpha is written as full and not copied.
      to[column * 4 + 3] = static_cast<char>(0xFF);
    }
  }
  return true;
}

}  // namespace

}  // namespace quorvel

// The table is static, so the pointer stays valid after the call for as long as the module is
// loaded. The C linkage keeps the name as the loader looks it up.
extern "C" const quorvel::PdfModule* quorvelPdfModule() {
  static const quorvel::PdfModule module{
      .open = quorvel::open,
      .close = quorvel::close,
      .pageCount = quorvel::pageCount,
      .pageText = quorvel::pageText,
      .pageSize = quorvel::pageSize,
      .render = quorvel::render,
  };
  return &module;
}
