/*
 * Feeds literal XML to the parser and checks the resulting JSON. One document covers the supported
 * kinds of value, a table of bad inputs covers the refusals, and the last case covers external
 * entities.
 */
#include "platform/foundation/property_list.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(PropertyListTest, ReadsTheKindsOfValueIntoJson) {
  const std::optional<nlohmann::json> plist = parsePropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Entitlements</key>
  <dict>
    <key>aps-environment</key><string>development</string>
    <key>get-task-allow</key><true/>
  </dict>
  <key>ProvisionedDevices</key><array><string>a</string><string>b &amp; c</string></array>
  <key>TimeToLive</key><integer>365</integer>
  <key>Ratio</key><real>0.5</real>
  <key>DeveloperCertificates</key><array><data>AAEC</data></array>
  <key>CreationDate</key><date>2025-01-01T00:00:00Z</date>
  <key>Beta</key><false/>
</dict>
</plist>)");
  ASSERT_TRUE(plist);
  EXPECT_EQ((*plist)["Entitlements"]["aps-environment"], "development");
  EXPECT_EQ((*plist)["Entitlements"]["get-task-allow"], true);
  // The escaped ampersand must arrive as a plain character. The braces build a JSON array of two
  // strings.
  EXPECT_EQ((*plist)["ProvisionedDevices"], (nlohmann::json{"a", "b & c"}));
  EXPECT_EQ((*plist)["TimeToLive"], 365);
  EXPECT_EQ((*plist)["Ratio"], 0.5);
  // The array keeps a null in place of the data element, so positions do not shift.
  EXPECT_TRUE((*plist)["DeveloperCertificates"][0].is_null());
  EXPECT_TRUE((*plist)["CreationDate"].is_null());
  EXPECT_EQ((*plist)["Beta"], false);
}

TEST(PropertyListTest, AnythingElseGivesNone) {
  // The failures come from different stages: text that libxml2 cannot parse, such as the empty or
  // truncated input, a root other than plist, a plist with two values, and errors within the
  // value, such as a key without a partner or a non-numeric integer.
  for (const char* text : {"", "not xml", "<plist><dict><key>a</key></dict></plist>",
                           "<plist><dict><string>a</string><string>b</string></dict></plist>", "<dict></dict>",
                           "<plist><integer>x</integer></plist>", "<plist><string>a</string><string>b</string></plist>",
                           "<plist><unknown/></plist>", "<plist><dict><key>a</key><string>b</string>"})
    EXPECT_FALSE(parsePropertyList(text)) << text;
}

TEST(PropertyListTest, NoEntityIsExpanded) {
  const std::optional<nlohmann::json> plist = parsePropertyList(
      R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY secret SYSTEM "file:///etc/passwd">]><plist><string>&secret;</string></plist>)");
  // The document is still accepted; only the entity's content must stay out.
  ASSERT_TRUE(plist);
  // A loaded password file would show up through its "root" entry.
  EXPECT_EQ(plist->get<std::string>().find("root"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
