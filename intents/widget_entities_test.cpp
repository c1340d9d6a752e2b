// The subjects and friends that widget settings pick from, read afresh from the suite.
#include "intents/widget_entities.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Builds an exam that counts as accepted unless told otherwise. The id is joined first, since code
// and subject are moved from right after.
Exam exam(std::string code, std::string subject, Exam::Status status = Exam::Status::accepted) {
  Exam made;
  made.id = code + subject;
  made.code = std::move(code);
  made.subject = std::move(subject);
  made.date = "2026-06-01";
  made.status = status;
  return made;
}

class WidgetEntitiesTest : public testing::Test {
protected:
  static void storeExams(const std::vector<Exam>& exams) { saveStoredArray(exams, "quorvel.exams.v1"); }
  // Loads the list anew on each call, so a test can store other exams and ask again.
  static std::vector<std::pair<std::string, std::string>> subjects() {
    std::vector<std::pair<std::string, std::string>> listed;
    for (const ExamSubjectEntity& subject : ExamSubjectQuery::loadSubjects())
      listed.emplace_back(subject.id, subject.name);
    return listed;
  }

  TemporaryContainer container;
};

TEST_F(WidgetEntitiesTest, SubjectsAreTheAcceptedExamsOncePerKeyInCaseIgnoringOrder) {
  EXPECT_TRUE(subjects().empty());
  // Stored but not accepted, so it must not be offered.
  storeExams({exam("MAT1", "Algebra", Exam::Status::pending)});
  EXPECT_TRUE(subjects().empty());
  // The first two share the key mat1|algebra and yield one entry, named as the first is spelled.
  // MAT2 has a key of its own, so the same subject name is listed twice, in stored order.
  storeExams({exam("MAT1", "Algebra"), exam("MAT1", "algebra"), exam("MAT2", "Algebra"), exam("B", "beta"),
              exam("G", "gamma"), exam("A", "Alpha")});
  EXPECT_EQ(subjects(), (std::vector<std::pair<std::string, std::string>>{{"mat1|algebra", "Algebra"},
                                                                          {"mat2|algebra", "Algebra"},
                                                                          {"a|alpha", "Alpha"},
                                                                          {"b|beta", "beta"},
                                                                          {"g|gamma", "gamma"}}));
}

TEST_F(WidgetEntitiesTest, TheSubjectKeyStripsOnlyTheEndsOfTheJoinedText) {
  EXPECT_EQ(subjectKey(exam("MAT1", "Linear Algebra ")), "mat1|linear algebra");
  EXPECT_EQ(subjectKey(exam(" MAT1", "Algebra ")), "mat1|algebra");
  // Spaces next to the bar are inside the joined text when it is trimmed, so they stay in the key.
  EXPECT_EQ(subjectKey(exam("MAT1 ", " Algebra")), "mat1 | algebra");
  // The trim set covers spaces and tabs but not line breaks, so the newline at the end remains.
  EXPECT_EQ(subjectKey(exam("MAT1", "Algebra\n")), "mat1|algebra\n");
}

TEST_F(WidgetEntitiesTest, EntitiesForIdentifiersComeInTheListsOrderOnceEach) {
  storeExams({exam("B", "beta"), exam("A", "Alpha")});
  // The ids are out of order, one is unknown and one is repeated; the answer follows the sorted
  // list and has each match once.
  const std::vector<ExamSubjectEntity> found =
      runTask(ExamSubjectQuery{}.entities({"b|beta", "nothing", "a|alpha", "b|beta"}));
  EXPECT_EQ(found, (std::vector<ExamSubjectEntity>{{"a|alpha", "Alpha"}, {"b|beta", "beta"}}));
  EXPECT_EQ(runTask(ExamSubjectQuery{}.suggestedEntities()).size(), 2u);
}

TEST_F(WidgetEntitiesTest, FriendsAreNamedFromTheDirectorySortedAndKeptWhenUnknown) {
  EXPECT_TRUE(FriendQuery::loadFriends().empty());
  Account bea;
  bea.id = "b";
  bea.name = "bea";
  Account anna;
  anna.id = "a";
  anna.name = "Anna";
  // An account with an empty name, in contrast to z, which the directory does not know at all.
  Account nameless;
  nameless.id = "e";
  FriendDirectory::shared().update({bea, anna, nameless});
  // The id a is stored twice on purpose: unlike subjects, friends are not reduced to one entry per
  // id.
  saveStored(FriendsState{.friends = {"b", "z", "a", "e", "a"}}, "quorvel.friends.v1");
  std::vector<std::pair<std::string, std::string>> listed;
  for (const FriendEntity& entity : FriendQuery::loadFriends()) listed.emplace_back(entity.id, entity.name);
  // The empty name is kept and sorts first. The unknown z is sorted under its substitute name
  // "Friend", which puts it after "bea".
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                        {"e", ""}, {"a", "Anna"}, {"a", "Anna"}, {"b", "bea"}, {"z", "Friend"}}));
  EXPECT_EQ(runTask(FriendQuery{}.entities({"z"})), (std::vector<FriendEntity>{{"z", "Friend"}}));
}

}  // namespace
}  // namespace quorvel
