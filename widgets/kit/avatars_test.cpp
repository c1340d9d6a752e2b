/*
 * Checks the avatars by drawing them and inspecting the resolved nodes, and the thumbnails by
 * running the coroutine to its end. Photos are written under the file names the avatars look for,
 * so a test takes the same path as a friend's stored photo. The thumbnail cache belongs to the
 * process and outlives a test, so the tests keep to friend ids and file names of their own.
 */
#include "widgets/kit/avatars.h"

#include <filesystem>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/testing/run_task.h"
#include "services/friends/friend_avatar_store.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

using namespace views;

class AvatarsTest : public WidgetKitTest {
protected:
  // A grey photo of `width` × `height` pixels stored as the app stores a friend's.
  static void storePhoto(const std::string& fileName, int width, int height, char shade = '\x80') {
    // A uniform shade, mid grey unless told otherwise. A failed ASSERT_TRUE leaves this helper and
    // not the calling test, which goes on to its own checks.
    const ImageRef photo =
        Image::fromGrayPixels(width, height, std::string(static_cast<std::size_t>(width * height), shade));
    ASSERT_TRUE(container::writeFileAtomically(appGroupFolderURL() / fileName, *photo->jpegData(0.9)));
  }
  static std::vector<const ResolvedNode*> ofKind(ViewTester& tester, NodeKind kind) {
    return resolvedNodes(tester, [kind](const Node& node) { return node.kind == kind; });
  }
  static std::vector<Account> people(int count) {
    std::vector<Account> accounts;
    // The names "Person 0", "Person 1" and so on give initials that begin with P, by which the
    // stack test counts the avatars.
    for (int index = 0; index < count; ++index)
      accounts.push_back({.id = "friend-" + std::to_string(index), .name = "Person " + std::to_string(index)});
    return accounts;
  }
};

TEST_F(AvatarsTest, WithoutAPhotoTheInitialsAreAThirdOfTheSizeOnTheFriendsTint) {
  // The font is 0.34 of the size, rounded: 40 gives 13.6 and so 14, 28 gives 9.52 and so 10, and
  // 25 gives 8.5, which std::round takes away from zero to 9.
  const struct Case {
    double size;
    double font;
  } cases[] = {{40, 14}, {28, 10}, {25, 9}};
  const Account ana{.id = "ana", .name = " Ana  maria Silva ", .color = SubjectColor::sage};
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WAvatar(ana, testCase.size); });
    // The initials come from the first two words with their case kept; the surplus blanks count
    // for nothing.
    const Node& initials = *textNode(tester, "Am").node;
    EXPECT_EQ(initials.style.font, Font::system(testCase.font, FontWeight::semibold)) << testCase.size;
    EXPECT_EQ(initials.style.placement().width, testCase.size);
    EXPECT_EQ(*initials.style.foreground, Fill(Theme::foregroundColor()));
    EXPECT_EQ(shapes(tester)[0]->node->payloadAs<ShapePayload>()->fill, Fill(color(SubjectColor::sage, 0.2)));
  }
  // A name of blanks alone has no initials, yet its text node is still drawn.
  ViewTester nameless = drawn([] { return WAvatar(Account{.id = "nobody", .name = "   "}, 30); });
  EXPECT_TRUE(textNode(nameless, "").node->text.empty()) << "an empty name leaves the coloured disc alone";
}

TEST_F(AvatarsTest, APhotoUnderTheFriendsFileNameReplacesTheInitials) {
  const Account ben{.id = "abc:def:1", .name = "Ben", .color = SubjectColor::rose};
  // The colons of the id become underscores in the file name, so the avatar of "abc:def:1" has to
  // find this file.
  storePhoto("friend-abc_def_1.jpg", 400, 300);
  // Counted before drawing, so that a blocking read or decode within the render raises the number
  // and fails the check below.
  const std::size_t before = blockingCallsInMainQueueWork();
  ViewTester tester = drawn([&] { return WAvatar(ben, 28); });
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the photo was decoded in the render";
  EXPECT_TRUE(ofKind(tester, NodeKind::text).empty());
  const auto images = ofKind(tester, NodeKind::image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->node->payloadAs<ImagePayload>()->mode, ContentMode::fill);
  EXPECT_EQ(images[0]->node->style.rare().clipShape, Shape::circle());
  const ShapePayload& border = firstStroke(*tester.viewSession().tree().root);
  EXPECT_TRUE(border.strokeInside);
  EXPECT_EQ(border.stroke.width, 0.5);
  EXPECT_EQ(border.strokeFill, Fill(Theme::borderColor()));
}

TEST_F(AvatarsTest, APhotoKeepsItsGreysInTheAccentedLookFromSystemVersion18On) {
  const struct Case {
    int systemVersion;
    bool desaturated;
  } cases[] = {{17, false}, {18, true}, {26, true}};
  // One photo serves all three cases; 17 is the last version below the limit and leaves the
  // picture as it is.
  storePhoto("friend-eve.jpg", 120, 120);
  const Account eve{.id = "eve", .name = "Eve"};
  for (const Case& testCase : cases) {
    Environment environment;
    environment.widgetRenderingMode = WidgetRenderingMode::accented;
    environment.systemVersion = testCase.systemVersion;
    ViewTester tester([&](ViewContext&) { return WAvatar(eve, 28); }, environment);
    const auto images = ofKind(tester, NodeKind::image);
    ASSERT_EQ(images.size(), 1u) << testCase.systemVersion;
    EXPECT_EQ(images[0]->node->style.rare().widgetDesaturated, testCase.desaturated) << testCase.systemVersion;
  }
  // Without a photo file the avatar returns its initials before the desaturation is reached.
  ViewTester monogramOnly =
      drawn([] { return WAvatar(Account{.id = "nobody-photo", .name = "Fay"}, 28); }, WidgetRenderingMode::accented);
  EXPECT_TRUE(
      resolvedNodes(monogramOnly,
                    [](const Node& node) { return node.style.rareStyle && node.style.rareStyle->widgetDesaturated; })
          .empty())
      << "the initials are drawn like every other layer";
}

TEST_F(AvatarsTest, NoFileAnEmptyFileOrTextGiveNoThumbnail) {
  // A missing file has no modification date, so it gets no key and the coroutine ends before
  // reading. The empty file and the text do get one and yield no picture when decoded; that null
  // is not cached.
  EXPECT_EQ(runTask(avatarThumbnail("friend-missing.jpg", 84)), nullptr);
  ASSERT_TRUE(container::writeFileAtomically(appGroupFolderURL() / "friend-empty.jpg", ""));
  EXPECT_EQ(runTask(avatarThumbnail("friend-empty.jpg", 84)), nullptr);
  ASSERT_TRUE(container::writeFileAtomically(appGroupFolderURL() / "friend-text.jpg", "not a photo"));
  EXPECT_EQ(runTask(avatarThumbnail("friend-text.jpg", 84)), nullptr);
  // The id "text" leads to the text file stored above: the avatar gets a key and a task, but the
  // task sets null and the initials stay.
  ViewTester tester = drawn([] { return WAvatar(Account{.id = "text", .name = "Cleo"}, 28); });
  EXPECT_TRUE(ofKind(tester, NodeKind::image).empty());
  EXPECT_EQ(textNode(tester, "C").node->kind, NodeKind::text);
}

// A photo file of a friend is no picture to trust: what it claims is bounded before it is read.
TEST_F(AvatarsTest, HostilePhotoFilesGiveTheInitialsWithoutTheMainQueueDecodingThem) {
  const std::string whole = testing::patternBitmap(64, 48);
  // A strip 1 pixel wide and 4000 high, a bitmap forged to 32768 by 32768, and the first half of a
  // whole picture's bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"strip", testing::patternBitmap(1, 4000)},
      {"forged", testing::forgedBitmap(32768, 32768)},
      {"truncated", whole.substr(0, whole.size() / 2)},
  };
  // The files exist and have dates, so all three get as far as the decoding task instead of
  // stopping at the key.
  for (const auto& [id, bytes] : cases) {
    ASSERT_TRUE(container::writeFileAtomically(appGroupFolderURL() / friendAvatarFileName(id), bytes));
    const std::size_t before = blockingCallsInMainQueueWork();
    ViewTester tester = drawn([id = id] { return WAvatar(Account{.id = id, .name = "Cleo"}, 28); });
    EXPECT_EQ(blockingCallsInMainQueueWork(), before) << id;
    EXPECT_TRUE(ofKind(tester, NodeKind::image).empty()) << id;
    EXPECT_EQ(textNode(tester, "C").node->kind, NodeKind::text) << id;
  }
}

TEST_F(AvatarsTest, ThumbnailsAreDecodedSmallKeptAndDecodedAgainWhenTheAppReplacesThePhoto) {
  storePhoto("friend-dan.jpg", 400, 300);
  const ImageRef small = runTask(avatarThumbnail("friend-dan.jpg", 84));
  ASSERT_TRUE(small);
  // The longer side of 400 shrinks to 84 and the other keeps the ratio: 300 * 84 / 400 = 63.
  EXPECT_EQ(small->width(), 84);
  EXPECT_EQ(small->height(), 63);
  EXPECT_EQ(runTask(avatarThumbnail("friend-dan.jpg", 84)), small) << "kept: the file is not decoded again";
  // The size is part of the key, so asking for 240 misses the entry kept for 84.
  const ImageRef larger = runTask(avatarThumbnail("friend-dan.jpg", 240));
  EXPECT_EQ(larger->width(), 240);
  EXPECT_NE(larger, small);
  // A photo smaller than asked for is not enlarged.
  storePhoto("friend-tiny.jpg", 30, 20);
  EXPECT_EQ(runTask(avatarThumbnail("friend-tiny.jpg", 240))->width(), 30);

  storePhoto("friend-dan.jpg", 200, 200, '\x20');
  const std::filesystem::path file = appGroupFolderURL() / "friend-dan.jpg";
  // Two writes close together may carry the same date, which would leave the key unchanged. Moving
  // the date five seconds on makes it differ.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  const ImageRef replaced = runTask(avatarThumbnail("friend-dan.jpg", 84));
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced, small);
  // The square picture is 84 high where the replaced one was 63, so the height tells which file
  // was decoded.
  EXPECT_EQ(replaced->height(), 84);
}

TEST_F(AvatarsTest, TheCacheKeepsTheTwentyFourPhotosDrawnLast) {
  storePhoto("friend-many.jpg", 300, 300);
  // Size 48 and the sizes 49 to 71 make 24 entries from one file, exactly the limit.
  const ImageRef first = runTask(avatarThumbnail("friend-many.jpg", 48));
  for (int pixels = 49; pixels < 49 + 23; ++pixels) runTask(avatarThumbnail("friend-many.jpg", pixels));
  EXPECT_EQ(runTask(avatarThumbnail("friend-many.jpg", 48)), first) << "24 entries hold the first";
  // The hit above moved the first image to the front, so it takes all 24 new sizes, 100 to 123, to
  // push it out; 23 would leave it last in the list.
  for (int pixels = 100; pixels < 100 + 24; ++pixels) runTask(avatarThumbnail("friend-many.jpg", pixels));
  EXPECT_NE(runTask(avatarThumbnail("friend-many.jpg", 48)), first) << "24 newer entries pushed it out";
}

TEST_F(AvatarsTest, TheStackShowsAtMostMaxAvatarsAndCountsTheRest) {
  // More people than `max`, the same without a badge, exactly `max` people, which leaves nobody to
  // count, and a `max` of 0, which leaves the badge alone.
  const struct Case {
    int people;
    std::int64_t max;
    MoreBadge showMore;
    std::size_t avatars;
    std::string badge;
  } cases[] = {{5, 3, MoreBadge::shown, 3, "+2"},
               {5, 3, MoreBadge::hidden, 3, ""},
               {3, 3, MoreBadge::shown, 3, ""},
               {4, 0, MoreBadge::shown, 0, "+4"}};
  for (const Case& testCase : cases) {
    ViewTester tester =
        drawn([&] { return WAvatarStack(people(testCase.people), 20, testCase.max, testCase.showMore); });
    const auto rows = ofKind(tester, NodeKind::hstack);
    ASSERT_EQ(rows.size(), 1u);
    // The spacing is -0.3 times the size of 20.
    EXPECT_EQ(rows[0]->node->payloadAs<StackPayload>()->spacing, -6);
    const auto monograms = resolvedNodes(
        tester, [](const Node& node) { return node.kind == NodeKind::text && node.text.starts_with("P"); });
    EXPECT_EQ(monograms.size(), testCase.avatars) << testCase.people << " " << testCase.max;
    const auto badges = resolvedNodes(
        tester, [](const Node& node) { return node.kind == NodeKind::text && node.text.starts_with("+"); });
    EXPECT_EQ(badges.empty() ? "" : badges[0]->node->text, testCase.badge);
    // The avatars come first and the badge last, so the badge sits at index `avatars`; without a
    // badge no child has that index. The ring pads both alike, but the badge gets no stacking
    // order.
    for (std::size_t index = 0; index < rows[0]->children.size(); ++index) {
      const Node& child = *rows[0]->children[index].node;
      EXPECT_EQ(child.style.padding, (EdgeInsets{2, 2, 2, 2}));
      const bool isBadge = index == testCase.avatars;
      EXPECT_EQ(child.style.rare().zIndex,
                isBadge ? std::nullopt : std::optional<double>(10 - static_cast<double>(index)));
    }
  }
}

TEST_F(AvatarsTest, TheBadgeIsAThirdOfTheSizeOnTheElevatedColour) {
  ViewTester tester = drawn([&] { return WAvatarStack(people(4), 25, 1, MoreBadge::shown); });
  const Node& badge = *textNode(tester, "+3").node;
  // 0.32 * 25 is 8; unlike the initials' font, this one is not rounded.
  EXPECT_EQ(badge.style.font, Font::system(8, FontWeight::semibold));
  EXPECT_EQ(*badge.style.foreground, Fill(Theme::mutedColor()));
  EXPECT_EQ(badge.style.placement().width, 25);
}

}  // namespace
}  // namespace quorvel
