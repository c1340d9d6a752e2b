/*
 * Turns stored exams and friends into the sorted choices of a widget setting. Each query has one
 * static loader that reads the shared suite, and both of its asynchronous methods call it:
 * suggestions return the whole list, while resolving ids filters it. Nothing is kept between
 * calls, so an id chosen earlier no longer resolves once its exam or friend has left the stored
 * data.
 */
#include "intents/widget_entities.h"

#include <algorithm>
#include <unordered_set>

#include "model/friend_directory.h"
#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

template <class Entity>
std::vector<Entity> withIDs(const std::vector<Entity>& loaded, const std::vector<std::string>& ids) {
  std::vector<Entity> found;
  // Walks the loaded list, not the ids, so an id asked for twice adds nothing and an unknown one
  // is dropped.
  for (const Entity& entity : loaded)
    if (std::find(ids.begin(), ids.end(), entity.id) != ids.end()) found.push_back(entity);
  return found;
}

bool ascending(std::string_view first, std::string_view second) {
  return text::localizedCaseInsensitiveCompare(first, second) < 0;
}

}  // namespace

std::string subjectKey(const Exam& exam) {
  return text::trimmed(text::lowercased(exam.code + "|" + exam.subject), text::TrimSet::whitespace);
}

std::vector<ExamSubjectEntity> ExamSubjectQuery::loadSubjects() {
  std::vector<Exam> exams = loadStoredArray<Exam>("quorvel.exams.v1").value_or(std::vector<Exam>{});
  std::erase_if(exams, [](const Exam& exam) { return exam.status != Exam::Status::accepted; });
  // Sorting comes before the duplicates are dropped and is stable, so of "Algebra" and "algebra"
  // under one code the exam stored first gives the name.
  std::stable_sort(exams.begin(), exams.end(),
                   [](const Exam& first, const Exam& second) { return ascending(first.subject, second.subject); });
  std::vector<ExamSubjectEntity> subjects;
  std::unordered_set<std::string> seen;
  for (const Exam& exam : exams) {
    std::string key = subjectKey(exam);
    // insert copies the key into the set, so it can still be moved into the entity afterwards.
    if (seen.insert(key).second) subjects.push_back({.id = std::move(key), .name = exam.subject});
  }
  return subjects;
}

Awaitable<std::vector<ExamSubjectEntity>> ExamSubjectQuery::entities(std::vector<std::string> ids) const {
  co_return withIDs(loadSubjects(), ids);
}

Awaitable<std::vector<ExamSubjectEntity>> ExamSubjectQuery::suggestedEntities() const { co_return loadSubjects(); }

std::vector<FriendEntity> FriendQuery::loadFriends() {
  const std::optional<FriendsState> state = loadStored<FriendsState>("quorvel.friends.v1");
  if (!state) return {};
  std::vector<FriendEntity> friends;
  for (const std::string& id : state->friends)
    friends.push_back({.id = id, .name = FriendDirectory::shared().account(id).name});
  std::stable_sort(friends.begin(), friends.end(), [](const FriendEntity& first, const FriendEntity& second) {
    return ascending(first.name, second.name);
  });
  return friends;
}

Awaitable<std::vector<FriendEntity>> FriendQuery::entities(std::vector<std::string> ids) const {
  co_return withIDs(loadFriends(), ids);
}

Awaitable<std::vector<FriendEntity>> FriendQuery::suggestedEntities() const { co_return loadFriends(); }

}  // namespace quorvel
