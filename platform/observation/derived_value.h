#pragma once
// A value computed from observed ones and kept until one of them changes, for a render
// that would otherwise compute it afresh each time (a key made from a year of classes).
// Reading it records what its computation read, so a render that reads it is redrawn
// whenever the value would come out otherwise.
//
//   DerivedValue<std::string> planKey([&model] { return keyOf(model.schedule.classes()); });
//   const std::string& key = planKey.get();

#include <functional>
#include <optional>
#include <utility>

#include "platform/observation/kept_reads.h"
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
    if (!value || sources.changed()) {
      TrackingScope reads;
      value = compute();
      reads.end();
      sources.take(reads);
    }
    sources.recordInto(TrackingScope::current());
    return *value;
  }

private:
  std::function<T()> compute;
  mutable std::optional<T> value;
  mutable KeptReads sources;
};

}  // namespace quorvel
