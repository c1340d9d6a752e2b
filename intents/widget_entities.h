#pragma once
// The items a widget setting picks from the student's own data: the subjects of accepted
// exams (for the Exams widget) and the friends (for the Friends and Free together
// widgets), with the queries that list and resolve them from the shared suite afresh on
// every call. A subject's identifier is its subject key, which the Exams widget matches.
//
//   std::vector<FriendEntity> offered = FriendQuery::loadFriends();
//   subjectKey(exam)   // "mat1|linear algebra"

#include <string>
#include <string_view>
#include <vector>

#include "model/exam.h"
#include "platform/intents/app_entity.h"

namespace quorvel {

struct ExamSubjectEntity {
  std::string id;    // the subject key
  std::string name;  // the exam's subject as stored
  friend bool operator==(const ExamSubjectEntity&, const ExamSubjectEntity&) = default;
};

struct FriendEntity {
  std::string id;    // the friend's account id
  std::string name;  // from the friend directory, "Friend" when it has none
  friend bool operator==(const FriendEntity&, const FriendEntity&) = default;
};

// Code, "|" and subject, lower-cased, without spaces and tabs at either end.
std::string subjectKey(const Exam& exam);

struct ExamSubjectQuery {
  // One entity per subject key of the accepted exams, sorted by subject (case ignored, stably).
  static std::vector<ExamSubjectEntity> loadSubjects();
  // The loaded entities whose id is one of `ids`, in the loaded order.
  Awaitable<std::vector<ExamSubjectEntity>> entities(std::vector<std::string> ids) const;
  Awaitable<std::vector<ExamSubjectEntity>> suggestedEntities() const;
};

struct FriendQuery {
  // One entity per id of the stored friends list, sorted by name (case ignored, stably).
  static std::vector<FriendEntity> loadFriends();
  Awaitable<std::vector<FriendEntity>> entities(std::vector<std::string> ids) const;
  Awaitable<std::vector<FriendEntity>> suggestedEntities() const;
};

template <>
struct AppEntity<ExamSubjectEntity> {
  static constexpr std::string_view typeTitle = "Subject";
  static std::string id(const ExamSubjectEntity& subject) { return subject.id; }
  static DisplayRepresentation display(const ExamSubjectEntity& subject) { return {.title = subject.name}; }
  using Query = ExamSubjectQuery;
};

template <>
struct AppEntity<FriendEntity> {
  static constexpr std::string_view typeTitle = "Friend";
  static std::string id(const FriendEntity& friendEntity) { return friendEntity.id; }
  static DisplayRepresentation display(const FriendEntity& friendEntity) { return {.title = friendEntity.name}; }
  using Query = FriendQuery;
};

}  // namespace quorvel
