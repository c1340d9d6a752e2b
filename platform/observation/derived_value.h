#pragma once
// A value computed from observed ones and kept until one of them changes, for a render
// that would otherwise compute it afresh each time (a key made from a year of classes).
// Reading it records what its computation read, so a render that reads it is redrawn
// whenever the value would come out otherwise. What it reads must outlive it.
//
//   DerivedValue<std::string> planKey([&model] { return keyOf(model.schedule.classes()); });
//   const std::string& key = planKey.get();

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/observation/observed.h"

namespace quorvel {

template <class T>
class DerivedValue {
public:
  explicit DerivedValue(std::function<T()> compute) : compute(std::move(compute)) {}
  DerivedValue(const DerivedValue&) = delete;
  DerivedValue& operator=(const DerivedValue&) = delete;

  const T& get() const {
    // Compared rather than watched: an observer told of a change before this value would
    // otherwise still read the old one.
    if (!value || changedSinceComputed()) {
      TrackingScope reads;
      value = compute();
      reads.end();
      sources.clear();
      for (const Observable* source : reads.reads()) sources.emplace_back(source, source->changeCount());
    }
    if (TrackingScope* reader = TrackingScope::current())
      for (const auto& [source, changes] : sources) reader->record(source);
    return *value;
  }

private:
  bool changedSinceComputed() const {
    for (const auto& [source, changes] : sources)
      if (source->changeCount() != changes) return true;
    return false;
  }

  std::function<T()> compute;
  mutable std::optional<T> value;
  mutable std::vector<std::pair<const Observable*, std::uint64_t>> sources;
};

}  // namespace quorvel
