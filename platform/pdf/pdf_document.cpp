#include "platform/pdf/pdf_document.h"

#include <cmath>
#include <mutex>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

namespace quorvel {

namespace {

// Poppler reports every damaged object on stderr; the caller learns of failures from
// the results instead.
void silencePoppler() {
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

int rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PdfOpenFailure::PdfOpenFailure(Reason reason)
    : std::runtime_error(reason == Reason::locked ? "the PDF is locked" : "the PDF cannot be read"), reason(reason) {}

PdfDocument::PdfDocument(std::string_view bytes) : data(bytes) {
  silencePoppler();
  document.reset(poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size())));
  if (!document) throw PdfOpenFailure(PdfOpenFailure::Reason::unreadable);
  if (document->is_locked()) throw PdfOpenFailure(PdfOpenFailure::Reason::locked);
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return document->pages(); }

std::string PdfDocument::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  std::unique_ptr<poppler::page> page(document->create_page(index));
  if (!page) return {};
  const poppler::byte_array utf8 = page->text().to_utf8();
  return std::string(utf8.begin(), utf8.end());
}

std::optional<PdfPageSize> PdfDocument::pageSize(int index) const {
  if (index < 0 || index >= pageCount()) return std::nullopt;
  std::unique_ptr<poppler::page> page(document->create_page(index));
  if (!page) return std::nullopt;
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  if (box.width() <= 0 || box.height() <= 0) return std::nullopt;
  const poppler::page::orientation_enum turn = page->orientation();
  const bool sideways = turn == poppler::page::landscape || turn == poppler::page::seascape;
  return sideways ? PdfPageSize{box.height(), box.width()} : PdfPageSize{box.width(), box.height()};
}

ImageRef PdfDocument::render(int index, double scale) const {
  const std::optional<PdfPageSize> size = pageSize(index);
  if (!size || scale <= 0) return nullptr;
  const int width = rounded(size->width * scale);
  const int height = rounded(size->height * scale);
  if (width < 1 || height < 1) return nullptr;
  std::unique_ptr<poppler::page> page(document->create_page(index));
  poppler::page_renderer renderer;
  renderer.set_paper_color(0xFFFFFFFF);
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image drawn = renderer.render_page(page.get(), 72 * scale, 72 * scale);
  if (!drawn.is_valid() || drawn.width() < 1 || drawn.height() < 1) return nullptr;
  // ARGB32 is B, G, R, A in memory on a little-endian machine; rows may be padded.
  std::string rgba(static_cast<std::size_t>(drawn.width()) * drawn.height() * 4, '\0');
  for (int row = 0; row < drawn.height(); ++row) {
    const unsigned char* from = reinterpret_cast<const unsigned char*>(drawn.const_data()) +
                                static_cast<std::size_t>(row) * drawn.bytes_per_row();
    char* to = rgba.data() + static_cast<std::size_t>(row) * drawn.width() * 4;
    for (int column = 0; column < drawn.width(); ++column) {
      to[column * 4 + 0] = static_cast<char>(from[column * 4 + 2]);
      to[column * 4 + 1] = static_cast<char>(from[column * 4 + 1]);
      to[column * 4 + 2] = static_cast<char>(from[column * 4 + 0]);
      to[column * 4 + 3] = static_cast<char>(0xFF);
    }
  }
  ImageRef picture = Image::fromRgbaPixels(drawn.width(), drawn.height(), rgba);
  if (!picture) return nullptr;
  // Poppler sizes the picture by its own rounding; the caller was promised its sizes.
  if (picture->width() != width || picture->height() != height) picture = picture->resized(width, height);
  return picture;
}

}  // namespace quorvel
