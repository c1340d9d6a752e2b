#include "screens/21-onboarding/school_logo.h"

#include <fstream>
#include <sstream>

#include "platform/bundle/bundle.h"
#include "platform/runtime/blocking_call.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/memory_images.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

ImageRef shippedPicture(const SchoolInfo& school) {
  const std::optional<std::filesystem::path> file = Bundle::main().url("school-" + school.slug, "png");
  if (!file) return nullptr;
  // FIXME: still on the main queue, once per school logo the bundle ships.
  const ScopedAllowBlocking allowed;
  std::ifstream input(*file, std::ios::binary);
  std::ostringstream bytes;
  bytes << input.rdbuf();
  return quorvel::Image::decode(bytes.str());
}

View pictureFace(const SchoolInfo& school, const ImageRef& picture, double size) {
  const Color backdrop = darkLogoSlugs().contains(school.slug) ? Color{0.1, 0.1, 0.1, 1} : Color::white();
  return BitmapImage(picture, ContentMode::fit).padding(size * 0.14).background(backdrop);
}

View initialsFace(const std::optional<SchoolInfo>& school, double size) {
  return Text(schoolInitials(school))
      .font(Font::system(size * 0.34, FontWeight::bold))
      .foregroundStyle(Theme::shared().accentColor())
      .frame({.width = size, .height = size})
      .background(Theme::shared().accentColor().opacity(0.14));
}

}  // namespace

const std::set<std::string>& darkLogoSlugs() {
  static const std::set<std::string> slugs = {"fa-ulisboa", "academia-militar"};
  return slugs;
}

std::string schoolInitials(const std::optional<SchoolInfo>& school) {
  if (!school) return "?";
  std::vector<std::string> words;
  for (std::string& word : text::componentsSeparatedByNonAlphanumerics(school->name))
    if (!word.empty()) words.push_back(std::move(word));
  if (words.empty()) return "";
  if (words.size() == 1) return text::uppercased(text::graphemePrefix(words[0], 3));
  return text::uppercased(text::graphemePrefix(words[0], 1) + text::graphemePrefix(words[1], 1));
}

View SchoolLogo(const std::optional<SchoolInfo>& school, double size) {
  const ImageRef picture = school ? shippedPicture(*school) : nullptr;
  View face = picture ? pictureFace(*school, picture, size) : initialsFace(school, size);
  const Shape square = Shape::roundedRectangle(size * 0.26);
  return face.frame({.width = size, .height = size})
      .clipShape(square)
      .border(Theme::borderColor(), 1, square)
      .accessibilityHidden();
}

}  // namespace quorvel
