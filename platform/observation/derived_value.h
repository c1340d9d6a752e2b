#pragma once
// A value computed from observed ones and kept until one of them changes, for a render
// that would otherwise compute it afresh each time (a key made from a year of classes).
// Reading it records what its computation read, so a render that reads it is redrawn
// whenever the value would come out otherwise. What it reads must outlive it.
//
//   DerivedValue<std::string> planKey([&model] { return keyOf(model.schedule.classes()); });
//   const std::string& key = planKey.get();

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

  const T& get() {
    if (!value) {
      TrackingScope reads;
      value = compute();
      reads.end();
      sources = reads.reads();
      watcher.watch(reads);
    }
    if (TrackingScope* reader = TrackingScope::current())
      for (const Observable* source : sources) reader->record(source);
    return *value;
  }

private:
  std::function<T()> compute;
  std::optional<T> value;
  std::vector<const Observable*> sources;
  ReadWatcher watcher{[this] { value.reset(); }};
};

}  // namespace quorvel
