#pragma once
// What a piece of work read, with how often each value had changed then: whoever keeps
// the work's result asks whether any of them changed since, and passes the reads on to
// the scope reading the kept result, which then depends on them as if it had read them.
//
//   KeptReads reads;
//   TrackingScope scope;  ...  scope.end();
//   reads.take(scope);
//   if (!reads.changed()) reads.recordInto(TrackingScope::current());

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/observation/observed.h"

namespace quorvel {

class KeptReads {
public:
  // Replaces what is kept with what `scope` recorded, as the values stand now.
  void take(const TrackingScope& scope) {
    sources.clear();
    for (const Observable* source : scope.reads())
      sources.push_back({source, source->lifetime(), source->changeCount()});
  }
  // Whether a value read has changed or is gone since `take`.
  bool changed() const {
    for (const Source& source : sources)
      if (source.lifetime.expired() || source.observable->changeCount() != source.changes) return true;
    return false;
  }
  void recordInto(TrackingScope* reader) const {
    if (!reader) return;
    for (const Source& source : sources) reader->record(source.observable);
  }

private:
  struct Source {
    const Observable* observable;
    std::weak_ptr<const void> lifetime;
    std::uint64_t changes;
  };
  std::vector<Source> sources;
};

}  // namespace quorvel
