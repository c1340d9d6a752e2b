/*
 * Checks both forms of objectName and the bucket rule against accepted and refused examples.
 */
#include "server/gateway/object_path.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(ObjectPath, AcceptsPlainNamesAndRefusesEscapes) {
  struct Case {
    std::string name;
    bool valid;
  };
  // The name with a zero byte is given its length, since the literal alone would end at "a", which
  // is valid. The 1100 characters exceed the limit of 1024.
  for (const Case& item : std::vector<Case>{
           {"0f8fad5b-d9cb-469f-a165-70867728950e/avatar.jpg", true},
           {"a/b/c.png", true},
           {"avatar.jpg", true},
           {"../cards/x/front.jpg", false},
           {"a/../b.jpg", false},
           {"a/./b.jpg", false},
           {"/a.jpg", false},
           {"a//b.jpg", false},
           {"a/", false},
           {"a\\..\\b", false},
           {std::string("a\0b", 3), false},
           {"", false},
           {std::string(1100, 'x'), false},
       })
    EXPECT_EQ(objectName(item.name).has_value(), item.valid) << item.name;
}

TEST(ObjectPath, SegmentsWithAnEncodedSlashAreRefused) {
  // The segment form does not split again, so the slash inside "../b" is itself a forbidden
  // character.
  EXPECT_FALSE(objectName(std::vector<std::string>{"a", "../b"}).has_value());
  EXPECT_EQ(objectName(std::vector<std::string>{"a", "b.jpg"}), "a/b.jpg");
}

TEST(ObjectPath, BucketNames) {
  EXPECT_TRUE(validBucketName("avatars"));
  EXPECT_TRUE(validBucketName("scan_pages-2"));
  EXPECT_FALSE(validBucketName("Avatars"));
  EXPECT_FALSE(validBucketName(".."));
  EXPECT_FALSE(validBucketName(""));
}

}  // namespace
}  // namespace quorvel::server
