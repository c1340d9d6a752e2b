#include "ui/kit/bar_segmented.h"

#include <algorithm>

namespace quorvel {

namespace {

// The position of the first option with `value`; none without a value or such an option.
std::optional<std::size_t> firstWithValue(const std::vector<std::pair<std::int64_t, std::string>>& options,
                                          std::optional<std::int64_t> value) {
  if (!value) return std::nullopt;
  const auto found =
      std::find_if(options.begin(), options.end(), [&](const auto& option) { return option.first == *value; });
  if (found == options.end()) return std::nullopt;
  return static_cast<std::size_t>(found - options.begin());
}

}  // namespace

View BarSegmented(std::string label, std::vector<std::pair<std::int64_t, std::string>> options,
                  std::optional<std::int64_t> selection, SegmentLock lock, std::optional<std::int64_t> underline,
                  std::function<void(std::int64_t)> onSelect) {
  std::optional<std::string> underlineTitle;
  if (const std::optional<std::size_t> marked = firstWithValue(options, underline))
    underlineTitle = options[*marked].second;
  std::vector<PickerOption> segments;
  bool underlined = false;
  for (std::size_t index = 0; index < options.size(); ++index) {
    const bool marks = !underlined && underlineTitle == options[index].second;
    underlined = underlined || marks;
    segments.push_back({.value = std::to_string(index), .title = options[index].second, .underlined = marks});
  }
  const std::optional<std::size_t> selected = firstWithValue(options, selection);
  Binding<std::string> position([selected] { return selected ? std::to_string(*selected) : std::string(); },
                                [options, onSelect = std::move(onSelect)](std::string index) {
                                  if (onSelect) onSelect(options[std::stoul(index)].first);
                                });
  // The control fills the width its container offers, its segments sharing it equally, so a
  // bar of days sits over the columns of those days.
  return views::Picker(std::move(label), std::move(position), std::move(segments))
      .disabled(lock == SegmentLock::locked)
      .frame({.maxWidth = infinity});
}

}  // namespace quorvel
