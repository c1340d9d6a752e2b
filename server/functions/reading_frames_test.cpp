// The frames between a gateway and its reader process: what is sent comes out
// whole, and a frame cut short or garbled is refused rather than misread.
#include "server/functions/reading_frames.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel::server {
namespace {

using namespace std::chrono_literals;

// Sends each value through its encoder and decoder and compares the whole struct. The samples
// include a zero byte inside a picture, an empty picture between two others and an empty answer
// text, which hold up only because lengths, not terminators, mark where a text ends.
TEST(ReadingFrames, RequestsAndAnswersComeOutAsTheyWentIn) {
  const std::vector<ReadingRequest> requests{
      {"schedule", {"/9j/4AAQ"}, ""},
      {"event", {std::string("\0\xff\n", 3)}, "2025-03-10"},
      {"exams", {"first page", "", "third page"}, ""},
  };
  for (const ReadingRequest& request : requests) {
    const std::string frame = requestFrame(7, 1500us, request);
    ASSERT_EQ(payloadLength(frame), frame.size() - frameHeadSize) << request.kind;
    const ReceivedRequest received = decodeRequest(payloadOf(frame));
    EXPECT_EQ(received.id, 7u) << request.kind;
    EXPECT_EQ(received.waited, 1500us) << request.kind;
    EXPECT_EQ(received.request, request) << request.kind;
  }
  for (const ReadingAnswer& answer : {ReadingAnswer{ReadingOutcome::Read, R"({"classes":[]})"},
                                      ReadingAnswer{ReadingOutcome::Unreadable, "The picture is not Base64 text"},
                                      ReadingAnswer{ReadingOutcome::TimedOut, ""}}) {
    const std::string frame = answerFrame(42, answer);
    ASSERT_EQ(payloadLength(frame), frame.size() - frameHeadSize);
    EXPECT_EQ(decodeAnswer(payloadOf(frame)), std::make_pair(std::uint64_t{42}, answer));
  }
}

TEST(ReadingFrames, AFrameCutShortOrGarbledIsRefused) {
  const std::string request = requestFrame(1, 0us, {"exams", {"page one", "page two"}, ""});
  // Cuts of 1 and 5 bytes both fall inside the last picture, "page two", which is eight bytes
  // long. The last cut leaves a single payload byte, so not even the id can be read.
  for (size_t cut : {size_t{1}, size_t{5}, request.size() - frameHeadSize - 1}) {
    const std::string_view payload = payloadOf(request);
    EXPECT_THROW(decodeRequest(payload.substr(0, payload.size() - cut)), std::invalid_argument) << cut;
  }
  EXPECT_THROW(decodeRequest(std::string(payloadOf(request)) + "x"), std::invalid_argument);
  std::string answer = answerFrame(1, {ReadingOutcome::Failed, "broken"});
  // This is the first byte of the outcome, after the frame's length and the id. Setting it to 9
  // makes the number larger than Failed in either byte order.
  answer[frameHeadSize + sizeof(std::uint64_t)] = 9;  // an outcome there is none of
  EXPECT_THROW(decodeAnswer(payloadOf(answer)), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::server
