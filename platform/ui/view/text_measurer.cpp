/*
 * Turns a text and a font into a width in points by shaping the text once with HarfBuzz and
 * scaling the stored advance to the size asked for. The first call to shared() loads the three
 * font files, and a file that cannot be read makes it throw. Calls to width() then pick one of the
 * faces, look the text up in that face's own cache and shape only on a miss. The faces share one
 * shaping buffer, and width() asserts that it runs on the main queue.
 */
#include "platform/ui/view/text_measurer.h"

#include <hb.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

// The files behind the page's @font-face rules: regular up to weight 500, bold from 600.
constexpr const char* regularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* monoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// What shaping a text gave, in font units: widths scale with the size, so one shaping
// serves every size a layout tries.
struct Shaped {
  double advance = 0;
  unsigned glyphs = 0;
};

// Lets find() take a string_view without building a std::string; the map needs the transparent
// std::equal_to<> as well for this.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Texts measured are the words of names on screen; a bound keeps a long session's typing
// from growing it without end.
constexpr std::size_t shapedLimit = 4096;

struct LoadedFont {
  hb_font_t* font = nullptr;
  unsigned unitsPerEm = 1000;
  std::unordered_map<std::string, Shaped, TransparentHash, std::equal_to<>> shaped;

  explicit LoadedFont(const char* path) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path);
    if (!blob) throw std::runtime_error(std::string("the page font ") + path + " cannot be read");
    // The face keeps its own reference to the blob, and the font one to the face, so the local
    // references are dropped once handed on.
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    unitsPerEm = hb_face_get_upem(face);
    font = hb_font_create(face);
    hb_face_destroy(face);
  }
  ~LoadedFont() { hb_font_destroy(font); }
  LoadedFont(const LoadedFont&) = delete;
  LoadedFont& operator=(const LoadedFont&) = delete;
};

Shaped shape(hb_buffer_t* buffer, hb_font_t* font, std::string_view text) {
  hb_buffer_reset(buffer);
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  Shaped shaped{.glyphs = count};
  for (unsigned index = 0; index < count; ++index) shaped.advance += positions[index].x_advance;
  return shaped;
}

}  // namespace

struct TextMeasurer::Faces {
  LoadedFont regular{regularFile};
  LoadedFont bold{boldFile};
  LoadedFont mono{monoFile};
  hb_buffer_t* buffer = hb_buffer_create();
  ~Faces() { hb_buffer_destroy(buffer); }
};

TextMeasurer& TextMeasurer::shared() {
  static TextMeasurer measurer;
  return measurer;
}

TextMeasurer::TextMeasurer() : faces(std::make_unique<Faces>()) {}
TextMeasurer::~TextMeasurer() = default;

double TextMeasurer::width(std::string_view text, const Font& font, double tracking) {
  assertOnMainQueue();
  // The monospaced design is tested first, so a bold monospaced font still measures with the one
  // mono file.
  LoadedFont& loaded = font.design == FontDesign::monospaced ? faces->mono
                       : cssWeight(font.fontWeight) >= 600   ? faces->bold
                                                             : faces->regular;
  auto found = loaded.shaped.find(text);
  if (found == loaded.shaped.end()) {
    // At the bound this face's whole cache goes, which invalidates found; the emplace below sets
    // it again.
    if (loaded.shaped.size() >= shapedLimit) loaded.shaped.clear();
    found = loaded.shaped.emplace(std::string(text), shape(faces->buffer, loaded.font, text)).first;
  }
  const Shaped& shaped = found->second;
  // With 2048 units per em, an advance of 4096 at size 15 is 30 points; tracking of 0.5 over 4
  // glyphs adds 2.
  return shaped.advance * font.size / loaded.unitsPerEm + tracking * shaped.glyphs;
}

}  // namespace quorvel
