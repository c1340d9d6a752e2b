// Phoenix frames as both serializers write and read them, names and texts
// that JSON must escape included.

#include "server/gateway/phoenix_frame.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using nlohmann::json;

TEST(PhoenixFrame, EachSerializerWritesTheFrameAsItsClientsReadIt) {
  // The topic carries quotes, a backslash, non-ASCII letters and a line break, so text pasted in
  // without escaping would not parse. ref is null while joinRef is "3", so swapping the two would
  // show in either serializer.
  const PhoenixFrame frame{"realtime:\"quoted\" \\ ünïcode\n", "postgres_changes",
                           json{{"data", {{"record", {{"notes", "a \"b\"\tc"}}}}}, {"ids", {7, 8}}}, nullptr, "3"};
  struct Case {
    PhoenixSerializer serializer;
    json expected;
  };
  for (const Case& test : std::vector<Case>{
           {PhoenixSerializer::v1,
            {{"topic", frame.topic},
             {"event", frame.event},
             {"payload", frame.payload},
             {"ref", nullptr},
             {"join_ref", "3"}}},
           {PhoenixSerializer::v2, json::array({"3", nullptr, frame.topic, frame.event, frame.payload})},
       }) {
    const std::string text = frame.text(test.serializer);
    // Compares parsed values, so the order of members in the v1 object does not matter here.
    EXPECT_EQ(json::parse(text), test.expected) << text;
    auto read = PhoenixFrame::parse(text, test.serializer);
    // Stops the test on an empty result, since the checks below dereference it.
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->topic, frame.topic);
    EXPECT_EQ(read->payload, frame.payload);
    EXPECT_EQ(read->joinRef, "3");
  }
}

}  // namespace
}  // namespace quorvel::server
