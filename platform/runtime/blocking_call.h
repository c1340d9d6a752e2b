#pragma once
// Marks work that holds its thread for long: decoding or encoding a picture, reading a
// file. While the main queue runs its work, the page waits for every such call, so a
// debug build ends the program at one made there, naming it; the work belongs on the
// worker pool. A call the main queue still makes on purpose says so with
// `ScopedAllowBlocking`, which is as visible to a search as it is to a reader.
//
//   ImageRef Image::decode(std::string_view bytes) {
//     const ScopedBlockingCall blocking("decoding a picture");
//     ...
//   }

#include <cstddef>

namespace quorvel {

class ScopedBlockingCall {
public:
  explicit ScopedBlockingCall(const char* what);
  ScopedBlockingCall(const ScopedBlockingCall&) = delete;
  ScopedBlockingCall& operator=(const ScopedBlockingCall&) = delete;
};

// Lets the blocking calls under it run on the main queue: for the few that still do, each
// with a FIXME that says why it was left.
class ScopedAllowBlocking {
public:
  ScopedAllowBlocking();
  ~ScopedAllowBlocking();
  ScopedAllowBlocking(const ScopedAllowBlocking&) = delete;
  ScopedAllowBlocking& operator=(const ScopedAllowBlocking&) = delete;
};

// True where a blocking call would hold up the main queue: on its thread while it runs its
// work (`MainQueue::WorkScope`) and no `ScopedAllowBlocking` is open. Every build answers it;
// only a debug build acts on it.
bool blockingHoldsUpTheMainQueue();

// Blocking calls made so far in the main queue's work, allowed or not, in every build: a
// test reads it before and after the work it checks, which must leave it as it was.
std::size_t blockingCallsInMainQueueWork();

}  // namespace quorvel
