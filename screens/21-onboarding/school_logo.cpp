/*
 * Draws a logo from a picture file when there is one and from the school's initials otherwise. The
 * view looks the file up in a map shared by all logos; on a miss it shows the initials and
 * attaches a task that reads the file, stores the result and sets the view's state, which brings
 * the picture in. A stored empty result also counts as found, so a file without a usable picture
 * is not read again.
 */
#include "screens/21-onboarding/school_logo.h"

#include <map>

#include "platform/bundle/bundle.h"
#include "platform/image/picture_work.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// The shipped pictures read so far, by file: each is read once, off the main queue, and
// a file that is no picture is remembered as none. Main queue only.
std::map<std::filesystem::path, ImageRef>& readPictures() {
  static std::map<std::filesystem::path, ImageRef> pictures;
  return pictures;
}

Awaitable<void> readShippedPicture(std::filesystem::path file, State<ImageRef> shown) {
  auto& read = readPictures();
  if (!read.contains(file)) {
    ImageRef picture = co_await pictureFromFile(file);
    // Another logo may have read the same file during the wait. emplace() then keeps the picture
    // already stored, and both logos show that one.
    read.emplace(file, std::move(picture));
  }
  shown.set(read.at(file));
}

View pictureFace(const SchoolInfo& school, const ImageRef& picture, double size) {
  // The padding comes before the backdrop, so the colour also fills the margin: at size 50 that is
  // 7 on each side.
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
  // Neighbouring separators leave empty pieces, which must not count as words. "Instituto Superior
  // Técnico" gives "IS", "Iscte" gives "ISC", and a name without letters or numbers gives an empty
  // text.
  for (std::string& word : text::componentsSeparatedByNonAlphanumerics(school->name))
    if (!word.empty()) words.push_back(std::move(word));
  if (words.empty()) return "";
  if (words.size() == 1) return text::uppercased(text::graphemePrefix(words[0], 3));
  return text::uppercased(text::graphemePrefix(words[0], 1) + text::graphemePrefix(words[1], 1));
}

View SchoolLogo(const std::optional<SchoolInfo>& school, double size) {
  return Component([school, size](ViewContext& context) {
    const std::optional<std::filesystem::path> file =
        school ? Bundle::main().url("school-" + school->slug, "png") : std::nullopt;
    // The initials show until the picture has been read; one read before shows at once.
    const auto known = file ? readPictures().find(*file) : readPictures().end();
    // The file is part of the state's name, so a view that is given another school does not go on
    // showing the previous picture.
    const State<ImageRef> shown = context.state("picture-" + (file ? file->string() : ""),
                                                known != readPictures().end() ? known->second : ImageRef{});
    const ImageRef& picture = shown.get();
    // A picture implies a file, and a file implies a school, so the school has a value wherever it
    // is dereferenced here.
    View face = picture ? pictureFace(*school, picture, size) : initialsFace(school, size);
    const Shape square = Shape::roundedRectangle(size * 0.26);
    face.frame({.width = size, .height = size})
        .clipShape(square)
        .border(Theme::borderColor(), 1, square)
        .accessibilityHidden();
    if (file && known == readPictures().end())
      face.task(file->string(), [file = *file, shown] { return readShippedPicture(file, shown); });
    return face;
  });
}

}  // namespace quorvel
