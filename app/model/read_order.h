#pragma once
// Reads of one list from the backend, in the order they started. A reply is shown only
// when it is newer than what is shown: no read that started after it has been shown, and
// nothing was changed on the device since it left. So a periodic refresh sent just before
// an answer or a block never undoes it when its reply comes late, nor does it overwrite a
// newer reply that overtook it.
//
//   const std::uint64_t read = model->meetupReads.start();
//   rows = co_await ...;
//   if (rows && model->meetupReads.admit(read)) model->meetups.setItems(...);

#include <cstdint>

namespace quorvel {

class ReadOrder {
public:
  std::uint64_t start() { return ++started; }
  // Whether the reply of `read` is newer than what is shown; if so, it is what is shown from now on.
  bool admit(std::uint64_t read) {
    if (read <= shown) return false;
    shown = read;
    return true;
  }
  // A change made on the device, newer than every read under way.
  void changedHere() { shown = ++started; }

private:
  std::uint64_t started = 0;
  std::uint64_t shown = 0;
};

}  // namespace quorvel
