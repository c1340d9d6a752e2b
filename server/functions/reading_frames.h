#pragma once
// What the gateway and its reader process send each other over their socket:
// frames of a byte length and that many bytes. A request is a reading asked for,
// with how long it already waited in the gateway; an answer is the reading's
// reply JSON or the reason it has none.
//
//   std::string frame = requestFrame(id, waited, {"schedule", {picture}, ""});
//   auto [id, answer] = decodeAnswer(payloadOf(frame));

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

// One scan's reading: its kind ("schedule", "event", "exams"), the pictures as
// the Base64 text the app sent (decoded in the reader process, where the work
// is), and for posters the day that anchors their dates.
struct ReadingRequest {
  std::string kind;
  std::vector<std::string> pictures;
  std::string today;
  bool operator==(const ReadingRequest&) const = default;
};

struct ReceivedRequest {
  std::uint64_t id = 0;
  std::chrono::microseconds waited{0};  // spent before the reader process got it, against its budget
  ReadingRequest request;
};

// `Read` carries the reply JSON, the others the reading's message.
enum class ReadingOutcome : std::uint8_t { Read, Unreadable, TimedOut, Failed };

struct ReadingAnswer {
  ReadingOutcome outcome = ReadingOutcome::Read;
  std::string text;
  bool operator==(const ReadingAnswer&) const = default;
};

// The byte length at the head of every frame.
constexpr std::size_t frameHeadSize = sizeof(std::uint64_t);
// The length a frame head announces.
std::uint64_t payloadLength(std::string_view head);
std::string_view payloadOf(std::string_view frame);

std::string requestFrame(std::uint64_t id, std::chrono::microseconds waited, const ReadingRequest& request);
std::string answerFrame(std::uint64_t id, const ReadingAnswer& answer);
// Throw std::invalid_argument for a payload that is not such a frame.
ReceivedRequest decodeRequest(std::string_view payload);
std::pair<std::uint64_t, ReadingAnswer> decodeAnswer(std::string_view payload);

}  // namespace quorvel::server
