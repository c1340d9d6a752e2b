/*
 * Reads each message back with a JSON parser instead of comparing raw text, so neither the order
 * of keys nor the style of escaping matters. One test sends single strings through the escaping;
 * the other changes one frame step by step between messages.
 */
#include "platform/ui/host/frame_message.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

TEST(FrameMessageTest, TextsBecomeJsonStringsThatReadBackAsThemselvesOrWithInvalidBytesReplaced) {
  struct Case {
    std::string text;
    std::string readBack;
  };
  const std::string replacement = "\xEF\xBF\xBD";
  // Each invalid byte gets its own replacement: C0 cannot start a sequence and AF is then a stray
  // continuation byte, which makes two, while the encoded surrogate ED A0 80 makes three.
  for (const Case& item : std::vector<Case>{
           {"<div class=\"h\">Maths</div>", "<div class=\"h\">Maths</div>"},
           {"a\\b\n\r\t\x01\x1f end", "a\\b\n\r\t\x01\x1f end"},
           {"Química · 日本語 · \xF0\x9F\x8E\x93", "Química · 日本語 · \xF0\x9F\x8E\x93"},
           {"cut \xC3", "cut " + replacement},
           {"lone \x80 byte", "lone " + replacement + " byte"},
           {"overlong \xC0\xAF", "overlong " + replacement + replacement},
           {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
           {"", ""},
       }) {
    // The leading x shows that the text is appended to what is there; it is cut off again before
    // parsing.
    std::string out = "x";
    appendJsonString(out, item.text);
    ASSERT_EQ(out.front(), 'x');
    EXPECT_EQ(nlohmann::json::parse(out.substr(1)).get<std::string>(), item.readBack) << item.text;
  }
}

TEST(FrameMessageTest, AFrameCarriesItsPageOrItsDeltaAndItsCommands) {
  RenderedPage page{.app = "<p>whole</p>", .layer = "", .scheme = "dark"};
  RenderedPage delta{.app = "<p data-keep></p>", .layer = "<i>layer</i>", .scheme = "dark"};
  ViewFrame frame;
  frame.number = 7;
  frame.acknowledged = 3;
  frame.page = &page;
  frame.commands.push_back({"copy", "text \"quoted\"", {}, false});
  nlohmann::json read = nlohmann::json::parse(frameMessage(frame));
  EXPECT_EQ(read["type"], "frame");
  EXPECT_EQ(read["n"], 7);
  EXPECT_EQ(read["ack"], 3);
  EXPECT_EQ(read["app"], "<p>whole</p>");
  EXPECT_EQ(read["scheme"], "dark");
  EXPECT_EQ(read["commands"][0]["target"], "text \"quoted\"");

  // The page is still set, so this shows that the delta wins when both are present.
  frame.delta = &delta;
  frame.commands.clear();
  read = nlohmann::json::parse(frameMessage(frame));
  EXPECT_EQ(read["app"], "<p data-keep></p>");
  EXPECT_EQ(read["layer"], "<i>layer</i>");
  EXPECT_FALSE(read.contains("commands"));

  // With neither page nor delta the message is still valid JSON, just without the page's text.
  frame.page = frame.delta = nullptr;
  read = nlohmann::json::parse(frameMessage(frame));
  EXPECT_FALSE(read.contains("app"));
}

}  // namespace
}  // namespace quorvel
