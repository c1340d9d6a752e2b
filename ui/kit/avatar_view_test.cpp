/*
 * Renders avatars in a view tester and checks the resolved nodes: initials without a photo, an
 * image node with one, and the ring as a stroked shape. The photo test writes a real file into the
 * app group folder, so it runs through the friend photo store as well. The address function is
 * also tested by itself, without a view.
 */
#include "ui/kit/avatar_view.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/image/image.h"
#include "services/friends/friend_avatar_store.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

class AvatarViewTest : public KitTest {
protected:
  // Searches the resolved nodes rather than the accessible ones, so it also finds the avatar's
  // text, which shownTexts leaves out.
  static std::vector<const ResolvedNode*> ofKind(ViewTester& tester, NodeKind kind) {
    return resolvedNodes(tester, [kind](const Node& node) { return node.kind == kind; });
  }
};

TEST_F(AvatarViewTest, InitialsAreAThirdOfTheSizeOnTheFriendsTint) {
  struct Case {
    double size;
    double fontSize;
  };
  // 13.6, 8.16, 8.5 (halves away from zero) and 17.
  const Case cases[] = {{40, 14}, {24, 8}, {25, 9}, {50, 17}};
  // Three names, yet the avatar shows two initials: "Ana Maria Silva" becomes "AM".
  const Account ana{.id = "friend-initials", .name = "Ana Maria Silva", .color = SubjectColor::sage};
  for (const Case& testCase : cases) {
    ViewTester tester([&](ViewContext&) { return AvatarView(ana, testCase.size, AvatarRing::none); });
    const auto texts = ofKind(tester, NodeKind::text);
    // Stops the test here when there is no text, because front() on an empty vector is undefined.
    ASSERT_EQ(texts.size(), 1u);
    const Node& initials = *texts.front()->node;
    EXPECT_EQ(initials.text, "AM");
    EXPECT_EQ(initials.style.font->size, testCase.fontSize) << testCase.size;
    EXPECT_EQ(initials.style.font->fontWeight, FontWeight::semibold);
    EXPECT_EQ(initials.style.placement().width, testCase.size);
    EXPECT_EQ(initials.style.placement().height, testCase.size);
    ASSERT_TRUE(initials.style.background);
    EXPECT_EQ(*initials.style.background, Fill(color(SubjectColor::sage, 0.2)));
    EXPECT_EQ(initials.style.outline().backgroundShape, Shape::circle());
    EXPECT_TRUE(ofKind(tester, NodeKind::image).empty());
    EXPECT_TRUE(tester.shownTexts().empty()) << "the avatar is hidden from accessibility";
  }
}

TEST_F(AvatarViewTest, APhotoInTheCacheReplacesTheInitials) {
  const Account ben{.id = "friend:photo", .name = "Ben", .color = SubjectColor::rose};
  // A grey picture 2 wide and 3 high takes six bytes, one for each pixel.
  const ImageRef pixel = Image::fromGrayPixels(2, 3, std::string(6, '\x80'));
  // The file has to be in place before the tester is built, since the test expects the photo at
  // once and does not wait for initials to be replaced.
  ASSERT_TRUE(
      container::writeFileAtomically(appGroupFolderURL() / friendAvatarFileName(ben.id), *pixel->jpegData(0.9)));
  ViewTester tester([&](ViewContext&) { return AvatarView(ben, 40, AvatarRing::none); });
  EXPECT_TRUE(ofKind(tester, NodeKind::text).empty());
  const auto images = ofKind(tester, NodeKind::image);
  ASSERT_EQ(images.size(), 1u);
  const auto* photo = images.front()->node->payloadAs<ImagePayload>();
  // Asks the store for the revision instead of assuming one, so the check holds whether or not the
  // store has a revision for this friend.
  EXPECT_EQ(photo->url, friendPhotoAddress(ben.id, FriendAvatarStore::shared().revision(ben.id)));
  // Checks the start of the address without friendPhotoAddress, which the line above uses on both
  // sides of the comparison.
  EXPECT_TRUE(photo->url.starts_with(views::appGroupImageURL(friendAvatarFileName(ben.id)) + "?"));
  EXPECT_EQ(photo->mode, ContentMode::fill);
  EXPECT_EQ(images.front()->node->style.rare().clipShape, Shape::circle());
}

TEST_F(AvatarViewTest, AReplacedPhotoHasANewAddress) {
  EXPECT_NE(friendPhotoAddress("friend:photo", "2025-03-10T10:00:00Z"),
            friendPhotoAddress("friend:photo", "2025-03-11T09:00:00Z"));
  // An unchanged revision must keep its address, or each render would point the page at a
  // seemingly new photo.
  EXPECT_EQ(friendPhotoAddress("friend:photo", "r1"), friendPhotoAddress("friend:photo", "r1"));
}

TEST_F(AvatarViewTest, TheRingReachesFourPointsOutInTheAccentWithoutTakingRoom) {
  // The theme is shared, so the accent is set here to make the ring colour compared at the end a
  // known one.
  Theme::shared().setAccent(AccentID::sky);
  // The lower-case name shows that the initials keep the case they were written in: "cleo" gives
  // "c".
  const Account cleo{.id = "friend-ring", .name = "cleo", .color = SubjectColor::amber};
  for (const AvatarRing ring : {AvatarRing::accent, AvatarRing::none}) {
    ViewTester tester([&](ViewContext&) { return AvatarView(cleo, 40, ring); });
    // The tinted circle behind the initials is part of the text's style and not a shape node, so a
    // stroked shape here can be counted as the ring.
    const auto rings = resolvedNodes(tester, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->strokeFill;
    });
    EXPECT_EQ(ofKind(tester, NodeKind::text).front()->node->text, "c");
    if (ring == AvatarRing::none) {
      EXPECT_TRUE(rings.empty());
      continue;
    }
    ASSERT_EQ(rings.size(), 1u);
    const Node& outline = *rings.front()->node;
    // The ring reaches 4 points out on each side. With its 2-point stroke drawn inside that edge,
    // it covers the band from 4 down to 2 points outside the avatar.
    EXPECT_EQ(outline.style.padding, (EdgeInsets{-4, -4, -4, -4}));
    const auto* shape = outline.payloadAs<ShapePayload>();
    EXPECT_TRUE(shape->strokeInside);
    EXPECT_EQ(shape->stroke.width, 2);
    EXPECT_EQ(*shape->strokeFill, Fill(DynamicColor(Color::hex(0x4EA1E6))));
  }
}

}  // namespace
}  // namespace quorvel
