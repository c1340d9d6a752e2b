#pragma once
// How a screen takes a picture from the student: the camera (full screen), the file
// importer (which also answers a request for the photo library; pictures only) and, when
// asked, pictures dropped on the view. Every picture is read, decoded and redrawn to at
// most 1600 pixels wide on the worker pool, in the app model's task set, then handed to
// `onImage` on the main queue; the same picture arriving again within
// 1.5 s is ignored. With `crop` the picture first goes through the avatar crop editor
// (full screen, 0.45 s after it arrived, so a closing camera or panel is gone first),
// and only the 512 × 512 square that "Choose" returns reaches `onImage`. A file that
// cannot be read or is no picture is reported as a toast (4.5 s) and to `onProblem`, in
// words.
//
//   content = PhotoInputModifier{.showCamera = camera, .showLibrary = library, .acceptsDrops = true,
//                                .onImage = [](ImageRef photo) { scan(photo); }}.apply(std::move(content));

#include <functional>
#include <optional>
#include <string>

#include "platform/image/image.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/views.h"

namespace quorvel {

inline constexpr std::string_view unreadablePictureText =
    "That picture could not be opened. Try another one, or drag it onto the window.";
inline constexpr std::string_view notAPictureText =
    "That file is not a picture we can read. PDFs can only be used in Exams.";

struct PhotoInputModifier {
  Binding<bool> showCamera;
  Binding<bool> showLibrary;
  // None: the modifier keeps a flag of its own.
  std::optional<Binding<bool>> showFiles{};
  bool crop = false;
  bool acceptsDrops = false;
  // Follows whether a drag is over the view, for a drop zone the caller draws.
  std::optional<Binding<bool>> dropTargeted{};
  // A picture arrived and is about to be delivered (also when the repeat guard then drops it).
  std::function<void()> onStart{};
  // A picture whose start came is not delivered: the repeat guard dropped it.
  std::function<void()> onFailure{};
  std::function<void(const std::string&)> onProblem{};
  std::function<void(ImageRef)> onImage{};

  View apply(View content) const;
};

// The bytes of a chosen or dropped file; none when it cannot be read. A blocking call:
// off the main queue only.
std::optional<std::string> readPickedFile(const PickedFile& file);

// A chosen, dropped or photographed file as a picture.
struct PickedPicture {
  enum class Problem { unreadable, notAPicture };
  // Null with a problem.
  ImageRef picture;
  std::optional<Problem> problem;
  // Of the file read, for the log.
  std::size_t byteCount = 0;
};

// Reads and decodes the file on the worker pool, redrawn there to at most `maximumWidth`
// pixels wide when one is given.
Awaitable<PickedPicture> readPicture(PickedFile file, std::optional<int> maximumWidth);

}  // namespace quorvel
