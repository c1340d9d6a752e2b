#pragma once
// The kit's segmented picker for one of a few values of any comparable type: one
// segment per option, in order, told apart by position, so two options may share a
// label. A bound value that no option has selects no segment.
//
//   QuorSegmented<ThemePref>("Appearance", {{ThemePref::system, "System"}, {ThemePref::dark, "Dark"}},
//                            prefBinding, ControlSize::regular)

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

template <class Value>
View QuorSegmented(std::string label, std::vector<std::pair<Value, std::string>> options, Binding<Value> selection,
                   ControlSize size) {
  std::vector<PickerOption> segments;
  segments.reserve(options.size());
  for (std::size_t index = 0; index < options.size(); ++index)
    segments.push_back({.value = std::to_string(index), .title = options[index].second});
  // The picker's values are the segments' positions.
  Binding<std::string> position(
      [options, selection] {
        const Value chosen = selection.get();
        for (std::size_t index = 0; index < options.size(); ++index)
          if (options[index].first == chosen) return std::to_string(index);
        return std::string();
      },
      [options, selection](std::string index) { selection.set(options[std::stoul(index)].first); });
  return views::Picker(std::move(label), std::move(position), std::move(segments)).controlSize(size);
}

}  // namespace quorvel
