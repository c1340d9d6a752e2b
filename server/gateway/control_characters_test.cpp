/*
 * Puts each text through both functions and compares the escaped and the stripped result. The
 * table pairs control characters with close neighbours that must stay, such as C2 85 with C2 A0,
 * and ends on a character cut short.
 */
#include "server/gateway/control_characters.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(ControlCharacters, EscapedTextStaysOneUnambiguousLine) {
  struct Case {
    std::string text;
    std::string escaped;
    std::string stripped;
  };
  // The text with a null byte is given its length, 8, since a string built from the bare literal
  // would end at the null.
  for (const Case& item : std::vector<Case>{
           {"plain café", "plain café", "plain café"},
           {"a\r\n[outbox] sign-in code for x", "a\\r\\n[outbox] sign-in code for x", "a[outbox] sign-in code for x"},
           {"tab\there", "tab\\there", "tabhere"},
           {"\x1b[2Jbell\x07 del\x7f", "\\u001b[2Jbell\\u0007 del\\u007f", "[2Jbell del"},
           {"next\xc2\x85line \xc2\xa0kept", "next\\u0085line \xc2\xa0kept", "nextline \xc2\xa0kept"},
           {"sep\xe2\x80\xa8par\xe2\x80\xa9 dash\xe2\x80\x94", "sep\\u2028par\\u2029 dash\xe2\x80\x94",
            "seppar dash\xe2\x80\x94"},
           {"forged \\n stays", "forged \\\\n stays", "forged \\n stays"},
           {std::string("nul\0byte", 8), "nul\\u0000byte", "nulbyte"},
           {"cut \xc2", "cut \xc2", "cut \xc2"},
       }) {
    EXPECT_EQ(escapeControlCharacters(item.text), item.escaped) << item.text;
    EXPECT_EQ(withoutControlCharacters(item.text), item.stripped) << item.text;
    // Holds whatever the table expects: no raw line break is left.
    EXPECT_EQ(escapeControlCharacters(item.text).find_first_of("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace quorvel::server
