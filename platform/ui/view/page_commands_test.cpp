// The page's device services reached from closures, and pictures shown from memory.
#include <gtest/gtest.h>

#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/view_node.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

TEST(PageCommandsTest, ClosuresSendTheClipboardWakeLockAndHapticCommandsInOrder) {
  ViewTester tester([](ViewContext& context) {
    // The handle is captured by value because the closures run after this builder has returned.
    PageCommands page = context.pageCommands();
    return VStack({
        Button("Copy", [page] { page.copyString("20231234"); }),
        Button("Keep on", [page] { page.setIdleTimerDisabled(true); }),
        Button("Let dim", [page] { page.setIdleTimerDisabled(false); }),
        Button("Buzz", [page] { page.lightImpact(); }),
        Button("Tap", [page] { page.softImpact(); }),
        Button("Cheer", [page] { page.successNotification(); }),
    });
  });
  for (const char* title : {"Copy", "Keep on", "Let dim", "Buzz", "Tap", "Cheer"}) tester.tap(ViewTester::text(title));
  // One command for each tap, in tap order. Comparing the whole list also catches an extra
  // command.
  const std::vector<ViewCommands::Command> expected = {
      {"copy", "20231234", {}, false}, {"idleTimer", "disabled", {}, false}, {"idleTimer", "enabled", {}, false},
      {"haptic", "light", {}, false},  {"haptic", "soft", {}, false},        {"haptic", "success", {}, false},
  };
  EXPECT_EQ(tester.commands(), expected);
}

TEST(PageCommandsTest, AHandleOutlivingItsSessionSendsNothing) {
  // Declared outside the inner block so the handle survives the tester, which is destroyed where
  // that block ends.
  std::optional<PageCommands> kept;
  {
    ViewTester tester([&](ViewContext& context) {
      kept = context.pageCommands();
      return Text("Card");
    });
  }
  // Stops the test here if the builder never ran, as the next line would otherwise use an empty
  // optional.
  ASSERT_TRUE(kept);
  kept->copyString("gone");  // must not touch the ended session
}

TEST(MemoryImagesTest, APictureKeepsOneAddressWhileHeldAndLosesItWhenReleased) {
  ImageRef first = Image::decode(testing::patternBitmap(40, 20));
  // Decoded from the same arguments as the first, so the different address expected below comes
  // from being a separate object, not from its content.
  ImageRef second = Image::decode(testing::patternBitmap(40, 20));
  const std::string firstURL = memoryImageURL(first);
  EXPECT_TRUE(firstURL.starts_with("memory-image/"));
  EXPECT_EQ(memoryImageURL(first), firstURL);
  EXPECT_NE(memoryImageURL(second), firstURL);
  EXPECT_EQ(memoryImage(firstURL), first);
  EXPECT_EQ(memoryImageURL(nullptr), "");

  // Drops the test's own reference; the registry's weak one cannot keep the picture, though the
  // address text still exists.
  first.reset();
  EXPECT_EQ(memoryImage(firstURL), nullptr) << "a released picture is not served";
  // In turn: no digits, a character that is not a digit, a foreign prefix, and more digits than
  // the parser accepts.
  for (const char* bad : {"memory-image/", "memory-image/x1", "app-group/a.jpg", "memory-image/99999999999999999999"})
    EXPECT_EQ(memoryImage(bad), nullptr) << bad;
}

TEST(MemoryImagesTest, TheViewNamesThePicturesAddress) {
  ImageRef photo = Image::decode(testing::patternBitmap(30, 30));
  ViewTester tester([&](ViewContext&) { return BitmapImage(photo, ContentMode::fill).accessibilityLabel("Photo"); });
  const auto* payload = tester.find(ViewTester::label("Photo")).node->payloadAs<ImagePayload>();
  ASSERT_NE(payload, nullptr);
  // The photo is still held, so asking again returns the address the view was built with instead
  // of a new one.
  EXPECT_EQ(payload->url, memoryImageURL(photo));
  EXPECT_EQ(payload->mode, ContentMode::fill);
}

}  // namespace
}  // namespace quorvel
