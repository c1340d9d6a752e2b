/*
 * Covers the way from classes to templates step by step: the comparison key, the grouping and
 * sorting, the agreement of texts, the choice of colour and the template of one group. The static
 * steps are called directly, so a failure points at one rule and not at the whole chain.
 */
#include "model/subject_template.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The defaults describe a plain coral class with no room, so a test names only what matters to it.
// The id "c" does not start with "event-", which keeps such a class from being skipped.
ClassItem classNamed(std::string subject, std::string room = "", SubjectColor color = SubjectColor::coral,
                     std::optional<std::string> customHex = std::nullopt, std::string id = "c") {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.room = std::move(room);
  item.color = color;
  item.customHex = std::move(customHex);
  return item;
}

std::vector<std::string> subjects(const std::vector<SubjectTemplate>& templates) {
  std::vector<std::string> list;
  for (const SubjectTemplate& made : templates) list.push_back(made.subject);
  return list;
}

TEST(SubjectKey, FoldsCaseAndAccentsAndCollapsesWhiteSpace) {
  EXPECT_EQ(subjectKey("Física II"), "fisica ii");
  EXPECT_EQ(subjectKey("fisica ii"), "fisica ii");
  EXPECT_EQ(subjectKey(" FISICA  II\n"), "fisica ii");
  EXPECT_EQ(subjectKey("Ｆísica\u3000II"), "ｆisica ii");  // width is not folded; the ideographic space is white space
  // Folding can lengthen a text: the sharp s becomes "ss".
  EXPECT_EQ(subjectKey("Straße"), "strasse");
  EXPECT_EQ(subjectKey(""), "");
}

TEST(SubjectTemplateSuggestions, GroupsSubjectsAndSortsThem) {
  EXPECT_TRUE(SubjectTemplate::suggestions({}).empty());
  EXPECT_TRUE(SubjectTemplate::suggestions({classNamed("  "), classNamed("\n")}).empty());
  // The subject is a usable one here; the id's prefix alone causes the skip.
  EXPECT_TRUE(SubjectTemplate::suggestions({classNamed("Trip", "", SubjectColor::coral, {}, "event-x")}).empty());

  // "Math" and "math  " share the key "math", and their rooms "A1" and "a1" share "a1", so four
  // classes give three templates and the maths one keeps its room.
  const auto templates = SubjectTemplate::suggestions(
      {classNamed("Math", "A1"), classNamed("math  ", "a1"), classNamed("Chemistry"), classNamed("biology")});
  // A comparison by bytes would put "biology" last, since capitals sort before small letters
  // there.
  EXPECT_EQ(subjects(templates), (std::vector<std::string>{"biology", "Chemistry", "Math"}));
  EXPECT_EQ(templates[2].room, "A1");
  EXPECT_EQ(templates[2].id(), "math");
}

TEST(SubjectTemplateAgreedText, KeepsOnlyWhatAllClassesAgreeOn) {
  EXPECT_EQ(SubjectTemplate::agreedText({"A1", "B2"}), "");
  // A blank value does not count as disagreement: it is left out before the comparison.
  EXPECT_EQ(SubjectTemplate::agreedText({"A1", " "}), "A1");
  EXPECT_EQ(SubjectTemplate::agreedText({" room á ", "ROOM A"}), "room á");
  EXPECT_EQ(SubjectTemplate::agreedText({}), "");
}

TEST(SubjectTemplateDominantColor, MajorityThenFirstSeenWithCustomColoursCaseBlind) {
  using Choice = std::pair<SubjectColor, std::optional<std::string>>;
  EXPECT_EQ(
      SubjectTemplate::dominantColor({classNamed("M", "", SubjectColor::coral), classNamed("M", "", SubjectColor::sky),
                                      classNamed("M", "", SubjectColor::coral)}),
      (Choice{SubjectColor::coral, std::nullopt}));
  // One class each is a tie, which the first class wins.
  EXPECT_EQ(SubjectTemplate::dominantColor(
                {classNamed("M", "", SubjectColor::sky), classNamed("M", "", SubjectColor::coral)}),
            (Choice{SubjectColor::sky, std::nullopt}));
  // The two custom colours differ only in case, so they count as one choice with two votes against
  // one for sky. The result carries the spelling of the first of them.
  EXPECT_EQ(SubjectTemplate::dominantColor({classNamed("M", "", SubjectColor::sky),
                                            classNamed("M", "", SubjectColor::coral, "#ff6b4a"),
                                            classNamed("M", "", SubjectColor::coral, "#FF6B4A")}),
            (Choice{SubjectColor::coral, "#ff6b4a"}));
  // An empty custom colour is the same choice as none.
  EXPECT_EQ(SubjectTemplate::dominantColor({classNamed("M", "", SubjectColor::sage, ""),
                                            classNamed("M", "", SubjectColor::rose),
                                            classNamed("M", "", SubjectColor::sage)}),
            (Choice{SubjectColor::sage, ""}));
}

// Two classes of one subject that agree only in part. The teachers differ in letter case alone, so
// the first spelling stays; "Lab" and "Lecture" differ, so the type is empty; the second class
// does not skip, so neither does the template.
TEST(SubjectTemplateFromGroup, SkipsByDefaultOnlyWhenEveryClassDoes) {
  ClassItem first = classNamed(" Physics ");
  first.skipByDefault = true;
  first.teacher = "Dr. Lee";
  first.type = "Lab";
  ClassItem second = classNamed("physics");
  second.teacher = "dr. lee";
  second.type = "Lecture";
  const SubjectTemplate made = SubjectTemplate::fromGroup({first, second});
  // The values follow the declaration order of the members: subject, colour, custom colour, room,
  // type, teacher, skip.
  EXPECT_EQ(made, (SubjectTemplate{"Physics", SubjectColor::coral, std::nullopt, "", "", "Dr. Lee", false}));
  EXPECT_TRUE(SubjectTemplate::fromGroup({first}).skipByDefault);
}

}  // namespace
}  // namespace quorvel
