/*
 * Checks that case mapping keeps to the root locale on a Turkish device, and that capitalising the
 * first character or each word leaves spacing and composition as they were.
 */
#include "platform/text/case_mapping.h"

#include <gtest/gtest.h>

#include "platform/time/device_settings.h"

namespace quorvel::text {
namespace {

TEST(CaseMappingTest, UsesTheRootLocaleWhateverTheDevice) {
  // Turkish rules would turn "i" into "İ" and "I" into "ı", so the next two expectations fail if
  // the device's locale leaks in.
  setDeviceTimeZoneAndLocale("Europe/Istanbul", "tr_TR");
  EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");
  EXPECT_EQ(lowercased("ISTANBUL"), "istanbul");
  EXPECT_EQ(uppercased("straße"), "STRASSE");
  // The sigma that ends the word becomes "ς" and the one that starts it "σ", so the mapping has to
  // see the neighbouring letters.
  EXPECT_EQ(lowercased("ÀÉÎ ΣΑΣ"), "àéî σας");
  EXPECT_EQ(uppercased("ação"), "AÇÃO");
  EXPECT_EQ(uppercased("mon"), "MON");
  EXPECT_EQ(lowercased("E8B1-4F2A"), "e8b1-4f2a");
  setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
}

TEST(CaseMappingTest, FirstCharacterUpperCased) {
  EXPECT_EQ(uppercasingFirstCharacter("coral"), "Coral");
  EXPECT_EQ(uppercasingFirstCharacter("today"), "Today");
  EXPECT_EQ(uppercasingFirstCharacter("école de arte"), "École de arte");
  // The grapheme is "e" with its combining accent; upper-casing changes the letter and does not
  // compose the pair.
  EXPECT_EQ(uppercasingFirstCharacter("e\u0301cole"), "E\u0301cole");
  EXPECT_EQ(uppercasingFirstCharacter("ßx"), "SSx");
  EXPECT_EQ(uppercasingFirstCharacter(""), "");
}

TEST(CaseMappingTest, TitleCase) {
  EXPECT_EQ(titlecased("MARIA DA SILVA"), "Maria Da Silva");
  EXPECT_EQ(titlecased("JOÃO O'NEIL-SÁNCHEZ"), "João O'neil-Sánchez");
  EXPECT_EQ(titlecased("ÉLODIE  ÇAKIR"), "Élodie  Çakir");
  EXPECT_EQ(titlecased("ana maria"), "Ana Maria");
  EXPECT_EQ(titlecased("12345"), "12345");
  EXPECT_EQ(titlecased(""), "");
}

}  // namespace
}  // namespace quorvel::text
