/*
 * Runs both parsers on literal messages and compares the fields, or the exact error text, with
 * what is expected. The refusals are tables with one broken message per row, so a changed wording
 * or order of checks shows up here. Binary messages come from a small helper that writes the
 * header length itself.
 */
#include "platform/ui/host/ui_event.h"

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

  // Start (sx, sy) and translation (x, y) get different values, so reading one pair for the other
  // would fail, and -4 shows that a negative movement is kept.
  auto drag = parseUiEvent(R"({"type":"drag","seq":8,"id":"r","sx":1,"sy":2,"x":30.5,"y":-4,"ended":true})", error);
  ASSERT_TRUE(drag) << error;
  EXPECT_EQ(drag->translation, (Point{30.5, -4}));
  EXPECT_EQ(drag->start, (Point{1, 2}));
  EXPECT_TRUE(drag->ended);

  auto frame = parseUiEvent(R"({"type":"frame","seq":9,"id":"r/b","fx":120.5,"fy":-40,"w":520,"h":48})", error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->kind, UiEventKind::frame);
  EXPECT_EQ(frame->origin, (Point{120.5, -40}));
  EXPECT_EQ(frame->size, (Size{520, 48}));

  auto device = parseUiEvent(R"({"type":"device","seq":1,"w":1280,"h":800,"pointer":true,"dark":true})", error);
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->size, (Size{1280, 800}));
  EXPECT_TRUE(device->hasPointer);
  EXPECT_TRUE(device->dark);
  EXPECT_TRUE(device->languages.empty());

  // The 7 is dropped without refusing the report, and the two strings keep their order.
  auto withLanguages =
      parseUiEvent(R"({"type":"device","seq":2,"w":390,"h":844,"languages":["pt-PT",7,"en-GB"]})", error);
  ASSERT_TRUE(withLanguages) << error;
  EXPECT_EQ(withLanguages->languages, (std::vector<std::string>{"pt-PT", "en-GB"}));
}

TEST(UiEventTest, RefusesMalformedMessagesSayingWhy) {
  struct Case {
    const char* message;
    const char* error;
  };
  // The expected text belongs to the first check that fails: the type comes first, then the
  // sequence number, the view and the other fields. A type of 7 already fails as text, before any
  // lookup by name.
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
    // A fresh string for each row keeps the text of one row from passing for that of the next.
    std::string error;
    EXPECT_FALSE(parseUiEvent(testCase.message, error)) << testCase.message;
    EXPECT_EQ(error, testCase.error) << testCase.message;
  }
}

TEST(UiEventTest, APinchNeedsAPositiveScale) {
  std::string error;
  auto pinch = parseUiEvent(R"({"type":"magnify","seq":3,"id":"r/b","scale":1.5,"ended":true})", error);
  ASSERT_TRUE(pinch) << error;
  EXPECT_EQ(pinch->kind, UiEventKind::magnify);
  EXPECT_EQ(pinch->scale, 1.5);
  EXPECT_TRUE(pinch->ended);
  EXPECT_FALSE(parseUiEvent(R"({"type":"magnify","seq":4,"id":"r/b","scale":0})", error));
  EXPECT_EQ(error, "a pinch needs a positive scale");
}

// A binary files message as the page builds it.
std::string filesMessage(const std::string& header, const std::string& bytes) {
  std::string message(4, '\0');
  // Big-endian, as the parser reads it; each cast keeps the low 8 bits of its shift. A header of
  // 258 bytes gives 0, 0, 1, 2.
  message[0] = static_cast<char>(header.size() >> 24);
  message[1] = static_cast<char>(header.size() >> 16);
  message[2] = static_cast<char>(header.size() >> 8);
  message[3] = static_cast<char>(header.size());
  return message + header + bytes;
}

TEST(UiEventTest, AFilesMessageCarriesEachFileWithItsBytes) {
  std::string error;
  // The file bytes follow each other with no separator, so only the sizes split them: 3 gives PNG
  // and the next 2 give PD.
  auto event = parseFileUpload(
      filesMessage(
          R"({"type":"files","seq":9,"id":"r/files1","files":[{"name":"a.png","type":"image/png","size":3},{"name":"b.pdf","type":"application/pdf","size":2}]})",
          "PNGPD"),
      error);
  ASSERT_TRUE(event) << error;
  EXPECT_EQ(event->kind, UiEventKind::files);
  EXPECT_EQ(event->target, "r/files1");
  ASSERT_EQ(event->files.size(), 2u);
  EXPECT_EQ(event->files[0].name, "a.png");
  EXPECT_EQ(event->files[0].contentType, "image/png");
  EXPECT_EQ(event->files[0].bytes, "PNG");
  EXPECT_EQ(event->files[1].bytes, "PD");
}

TEST(UiEventTest, RefusesFilesMessagesThatDoNotAddUp) {
  // A well-formed header that promises 3 bytes; rows below pair it with two, with four, and with a
  // message cut off early.
  const std::string oneFile = R"({"type":"files","seq":1,"id":"r","files":[{"name":"a","type":"image/png","size":3}]})";
  struct Case {
    std::string message;
    const char* error;
  };
  // The cut to 20 bytes leaves 16 after the length, fewer than the header needs. The row without
  // an id lists a file that fits, so the missing view is what stops it. The last row is one byte
  // over 25 MiB (26214400 + 1): it passes the rough check on the whole message, which leaves room
  // for the header, and fails the exact one.
  const Case cases[] = {
      {"ab", "the file message has no header"},
      {filesMessage(oneFile, "abc").substr(0, 20), "the file message is shorter than its header says"},
      {filesMessage("nope", ""), "the message is not a JSON object"},
      {filesMessage(R"({"type":"tap","seq":1,"id":"r"})", ""), "a binary message that is not a files message"},
      {filesMessage(R"({"type":"files","seq":1,"id":"r","files":[]})", ""), "the files message lists no files"},
      {filesMessage(R"({"type":"files","seq":1,"files":[{"size":1}]})", "a"), "a files event names no view"},
      {filesMessage(oneFile, "ab"), "the file message is shorter than its files"},
      {filesMessage(oneFile, "abcd"), "the file message is longer than its files"},
      {filesMessage(R"({"type":"files","seq":1,"id":"r","files":[{"name":"a"}]})", ""), "a file entry has no size"},
      {filesMessage(R"({"type":"files","seq":1,"id":"r","files":[{"name":"a","size":26214401}]})",
                    std::string(26214401, 'x')),
       "the files are larger than the limit"},
  };
  for (const Case& testCase : cases) {
    std::string error;
    EXPECT_FALSE(parseFileUpload(testCase.message, error)) << testCase.error;
    EXPECT_EQ(error, testCase.error);
  }
  std::string error;
  // Sent as text, the kind is refused although its type, number and id are all in order.
  EXPECT_FALSE(parseUiEvent(R"({"type":"files","seq":1,"id":"r"})", error));
  EXPECT_EQ(error, "files come in binary messages");
}

}  // namespace
}  // namespace quorvel
