#pragma once
// The picture readings of one gateway process, run in a reader process of its
// own: the text engine ends its process with abort() when one of its checks
// fails on a picture, and a reading's memory can run away. Such an end fails
// only the readings then in the reader process; the gateway serves on, and the
// next reading starts a new reader process. A reading that hangs fails alone at
// its due time: its reader process takes no more readings, and is ended once
// the others in it have answered or passed their own. It is a copy of this
// program (see reading_service.h) with at most `memoryLimit` bytes of address
// space (0: no limit), and it never outlives the gateway.
//
//   nlohmann::json reply = co_await readers.read({"schedule", {base64Picture}, ""});

#include "platform/foundation/json.h"
#include "server/functions/reading_frames.h"
#include "server/reader/scan_reader.h"

#include <boost/asio/awaitable.hpp>

#include <memory>
#include <stdexcept>

namespace quorvel::server {

// The reader process ended (a signal, or an exit) while the reading was in it.
struct ReaderProcessEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reading did not answer by its due time, its budget and a grace after it was
// handed in: stuck in the reader process, which was retired for it (and said so in the log).
struct ReadingOverdue : reader::ReadingTimedOut {};

class ReaderProcess {
public:
  ReaderProcess(std::size_t workers, std::size_t memoryLimit);
  ~ReaderProcess();
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  // Callable from any of the gateway's loops; resumes on the caller's. The reading's
  // time budget runs from this call. Throws reader::UnreadablePicture,
  // reader::ReadingTimedOut, ReadingOverdue, ReaderProcessEnded, or
  // std::runtime_error with the reading's own failure.
  boost::asio::awaitable<nlohmann::json> read(ReadingRequest request);

private:
  struct Link;
  std::unique_ptr<Link> link;
};

}  // namespace quorvel::server
