#pragma once
// Files, pictures or PDFs dropped onto a view from the desktop, handed over as the
// paths of their private temporary copies, in the order they were dropped. While a drag
// is over the view it draws a dashed accent highlight with `label`, unless the caller
// takes the hover state into `externalTarget` and draws its own (a `MacDropZone`). It
// never reads what it hands over: whether a file is usable is the caller's business. A
// drop that yields no file calls `onFail`, or without one shows the toast "That file
// could not be opened. Try the Choose button instead." for 4.5 s. While `enabled` is
// false it neither highlights nor takes a drop.
//
//   page = MacFileDrop{.enabled = !model.sheet.get(), .label = "Drop PDFs or pictures of your exam calendar",
//                      .onURLs = [&](std::vector<std::filesystem::path> files) { scan(files);
//                      }}.apply(std::move(page));

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

inline constexpr std::string_view fileDropFailureText = "That file could not be opened. Try the Choose button instead.";

struct MacFileDrop {
  bool enabled = false;
  std::string label;
  std::optional<Binding<bool>> externalTarget{};
  std::function<void()> onFail{};
  std::function<void(std::vector<std::filesystem::path>)> onURLs{};

  View apply(View content) const;
};

}  // namespace quorvel
