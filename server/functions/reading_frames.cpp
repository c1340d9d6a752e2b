/*
 * Turns requests and answers into length-prefixed byte strings and back. Encoding appends the
 * fields to a payload and finally puts its length in front; decoding moves one cursor over the
 * payload in the same field order, so both halves of a pair must change together. Numbers take
 * eight bytes and texts carry their own length, except an answer's text, which runs to the end of
 * the payload.
 */
#include "server/functions/reading_frames.h"

#include <cstring>
#include <stdexcept>

namespace quorvel::server {

namespace {

// Both ends are the same program on the same machine: numbers go in its own byte order.
void putNumber(std::string& out, std::uint64_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

void putText(std::string& out, std::string_view text) {
  putNumber(out, text.size());
  out.append(text);
}

class PayloadReader {
public:
  explicit PayloadReader(std::string_view payload) : rest(payload) {}

  std::uint64_t number() {
    std::uint64_t value = 0;
    std::memcpy(&value, take(sizeof value).data(), sizeof value);
    return value;
  }
  std::string text() { return std::string(take(number())); }
  std::string_view remainder() { return take(rest.size()); }
  void expectEnd() const {
    if (!rest.empty()) throw std::invalid_argument("A reading frame has bytes past its end");
  }

private:
  // Moves the cursor for every read, so this one bounds check covers them all. It has to come
  // first: substr would quietly return fewer bytes, and the memcpy in number() would then copy
  // past them. The view points into the caller's payload and is valid only as long as that is.
  std::string_view take(std::uint64_t size) {
    if (size > rest.size()) throw std::invalid_argument("A reading frame ends early");
    std::string_view taken = rest.substr(0, size);
    rest.remove_prefix(size);
    return taken;
  }

  std::string_view rest;
};

std::string framed(std::string payload) {
  std::string frame;
  frame.reserve(frameHeadSize + payload.size());
  putNumber(frame, payload.size());
  return frame.append(payload);
}

}  // namespace

std::uint64_t payloadLength(std::string_view head) { return PayloadReader(head).number(); }

// Returns a view, so the frame must outlive it. A frame shorter than its head makes substr throw
// std::out_of_range.
std::string_view payloadOf(std::string_view frame) { return frame.substr(frameHeadSize); }

std::string requestFrame(std::uint64_t id, std::chrono::microseconds waited, const ReadingRequest& request) {
  std::string payload;
  std::size_t size = 4 * sizeof(std::uint64_t) + request.kind.size() + request.today.size();
  for (const std::string& picture : request.pictures) size += sizeof(std::uint64_t) + picture.size();
  payload.reserve(size);
  putNumber(payload, id);
  putNumber(payload, static_cast<std::uint64_t>(waited.count()));
  putText(payload, request.kind);
  putText(payload, request.today);
  putNumber(payload, request.pictures.size());
  for (const std::string& picture : request.pictures) putText(payload, picture);
  return framed(std::move(payload));
}

std::string answerFrame(std::uint64_t id, const ReadingAnswer& answer) {
  std::string payload;
  putNumber(payload, id);
  putNumber(payload, static_cast<std::uint64_t>(answer.outcome));
  payload.append(answer.text);
  return framed(std::move(payload));
}

ReceivedRequest decodeRequest(std::string_view payload) {
  PayloadReader reader(payload);
  ReceivedRequest received;
  received.id = reader.number();
  received.waited = std::chrono::microseconds(reader.number());
  received.request.kind = reader.text();
  received.request.today = reader.text();
  const std::uint64_t pictures = reader.number();
  // The count is not used to reserve memory. Each picture takes at least its eight length bytes,
  // so a count too large soon makes text() throw.
  for (std::uint64_t index = 0; index < pictures; ++index) received.request.pictures.push_back(reader.text());
  reader.expectEnd();
  return received;
}

std::pair<std::uint64_t, ReadingAnswer> decodeAnswer(std::string_view payload) {
  PayloadReader reader(payload);
  const std::uint64_t id = reader.number();
  const std::uint64_t outcome = reader.number();
  // Failed is the last enumerator, so 0 to 3 pass. An outcome added after it is refused until this
  // bound moves too.
  if (outcome > static_cast<std::uint64_t>(ReadingOutcome::Failed))
    throw std::invalid_argument("A reading answer has an unknown outcome " + std::to_string(outcome));
  return {id, ReadingAnswer{static_cast<ReadingOutcome>(outcome), std::string(reader.remainder())}};
}

}  // namespace quorvel::server
