/*
 * Checks the parser from both sides: well-formed input, drag and device messages have to land in
 * the right fields, and malformed ones have to give no event together with an exact error text.
 */
#include "platform/ui/ui_event.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UiEventTest, ParsesEachKindOfEvent) {
  std::string error;
  auto input = parseUiEvent(R"({"type":"input","seq":7,"id":"r/b/tf2","value":"12a"})", error);
  ASSERT_TRUE(input) << error;
  EXPECT_EQ(input->kind, UiEventKind::input);
  EXPECT_EQ(input->sequence, 7u);
  EXPECT_EQ(input->target, "r/b/tf2");
  EXPECT_EQ(input->value, "12a");

  // The start ("sx", "sy") and the translation ("x", "y") carry four different numbers, so a
  // mix-up between the two points would show.
  auto drag = parseUiEvent(R"({"type":"drag","seq":8,"id":"r","sx":1,"sy":2,"x":30.5,"y":-4,"ended":true})", error);
  ASSERT_TRUE(drag) << error;
  EXPECT_EQ(drag->translation, (Point{30.5, -4}));
  EXPECT_EQ(drag->start, (Point{1, 2}));
  EXPECT_TRUE(drag->ended);

  auto device = parseUiEvent(R"({"type":"device","seq":1,"w":1280,"h":800,"pointer":true,"dark":true})", error);
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->size, (Size{1280, 800}));
  EXPECT_TRUE(device->hasPointer);
  EXPECT_TRUE(device->dark);
}

TEST(UiEventTest, RefusesMalformedMessagesSayingWhy) {
  struct Case {
    const char* message;
    const char* error;
  };
  // The parser stops at its first failure, checking object, type, sequence, target and then the
  // other fields. Each message is therefore valid up to the check it aims at.
  const Case cases[] = {
      {"not json", "the message is not a JSON object"},
      {"[1,2]", "the message is not a JSON object"},
      {R"({"type":"explode","seq":1})", "unknown event type \"explode\""},
      {R"({"type":"tap","id":"r"})", "the event has no sequence number"},
      {R"({"type":"tap","seq":-3,"id":"r"})", "the event has no sequence number"},
      {R"({"type":"tap","seq":1})", "a tap event names no view"},
      {R"({"type":"input","seq":1,"id":"r","value":5})", "\"value\" is not a string"},
      {R"({"type":"geometry","seq":1,"id":"r","w":"wide"})", "\"w\" is not a number"},
      {R"({"type":"toggle","seq":1,"id":"r","flag":"yes"})", "\"flag\" is not true or false"},
      {R"({"type":"device","seq":1,"w":0,"h":800})", "a device report needs a positive width and height"},
      {R"({"type":7,"seq":1})", "\"type\" is not a string"},
  };
  for (const Case& testCase : cases) {
    // A fresh string for each case keeps a text left by an earlier one from matching.
    std::string error;
    EXPECT_FALSE(parseUiEvent(testCase.message, error)) << testCase.message;
    EXPECT_EQ(error, testCase.error) << testCase.message;
  }
}

}  // namespace
}  // namespace quorvel
