/*
 * Keeps what the stores show equal to a base state with the changes still waiting in the outbox
 * replayed on top. The base is either the stores' own content or a fresh list of exams from the
 * backend. The steps are the same in both cases: build a PlannerState, lay the waiting entries
 * over it, then write it back, leaving classes and exams alone when they did not change. Exam ids
 * are compared in lower case throughout.
 */
#include "app/model/app_model.h"

#include <algorithm>
#include <set>

#include "app/model/planner_change.h"
#include "app/model/write_outbox.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/text/case_mapping.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

// Works on its own copy, so the caller's order is untouched; comparing two sorted copies tells
// whether the classes differ in more than order.
std::vector<ClassItem> sortedByID(std::vector<ClassItem> classes) {
  std::stable_sort(classes.begin(), classes.end(),
                   [](const ClassItem& first, const ClassItem& second) { return first.id < second.id; });
  return classes;
}

// Order and repetitions do not count.
bool sameExams(const std::vector<Exam>& first, const std::vector<Exam>& second) {
  const auto containsAll = [](const std::vector<Exam>& list, const std::vector<Exam>& wanted) {
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](const Exam& exam) { return std::find(list.begin(), list.end(), exam) != list.end(); });
  };
  // Both directions are needed: {a} is contained in {a, b}, yet the lists differ. Exams are
  // compared whole, so a changed room counts as a difference too.
  return containsAll(first, second) && containsAll(second, first);
}

std::set<std::string> lowercasedIDs(const std::vector<Exam>& exams) {
  std::set<std::string> ids;
  for (const Exam& exam : exams) ids.insert(text::lowercased(exam.id));
  return ids;
}

}  // namespace

PlannerState AppModel::shownPlanner() const {
  return {.classes = schedule.classes(),
          .overrides = schedule.overrides.items(),
          .events = schedule.overrides.events(),
          .ranges = schedule.overrides.ranges(),
          .term = schedule.overrides.term(),
          .exams = exams.items()};
}

// Replays entries in the order the outbox gives them, so the last change of an id decides: an
// upsert followed by a delete leaves the item out. Entries of the other queue are skipped.
void AppModel::layPendingOver(PlannerState& state, const std::string& account, WriteQueueKind kind) {
  for (const WriteOutbox::Entry& entry : outbox.entries(account))
    if (entry.change.queue() == kind) applyChange(entry.change, state);
}

void AppModel::showSchedule(PlannerState shown) {
  // A mere change of order does not replace the classes, so the order already shown stays.
  if (sortedByID(shown.classes) != sortedByID(schedule.classes())) schedule.setClasses(std::move(shown.classes));
  schedule.overrides.setItems(std::move(shown.overrides));
  schedule.overrides.setEvents(std::move(shown.events));
  schedule.overrides.setRanges(std::move(shown.ranges));
  schedule.overrides.setTerm(std::move(shown.term));
}

void AppModel::showPendingWrites() {
  const std::optional<std::string> owner = onboarding.owner();
  // Without an owner there is no account whose entries could be read, and without entries the
  // stores already show the right state.
  if (!owner || outbox.entries(*owner).empty()) return;
  PlannerState shown = shownPlanner();
  layPendingOver(shown, *owner, WriteQueueKind::schedule);
  layPendingOver(shown, *owner, WriteQueueKind::exams);
  // Passed as a copy, because the exams in shown are still needed on the next line.
  showSchedule(shown);
  if (!sameExams(shown.exams, exams.items())) exams.setItems(std::move(shown.exams));
}

std::set<std::string> AppModel::pendingExamIDs(const std::string& account) {
  std::set<std::string> ids;
  for (const WriteOutbox::Entry& entry : outbox.entries(account)) {
    // Deletions count as pending as well as uploads; otherwise an exam waiting to be deleted would
    // be taken for one that only the device holds.
    if (const auto* upload = std::get_if<PlannerChange::UpsertExams>(&entry.change.value))
      for (const Exam& exam : upload->exams) ids.insert(text::lowercased(exam.id));
    if (const auto* removal = std::get_if<PlannerChange::DeleteExams>(&entry.change.value))
      for (const std::string& id : removal->ids) ids.insert(text::lowercased(id));
  }
  return ids;
}

// The backend's exams, then the device's exams it never held, then the changes still
// waiting on top. An exam the backend held and no longer holds, with no change of this
// device waiting, was deleted on another device.
void AppModel::showFetchedExams(const std::vector<Exam>& fetched, const std::string& account) {
  const std::set<std::string> fetchedIDs = lowercasedIDs(fetched);
  const std::set<std::string> pendingIDs = pendingExamIDs(account);
  PlannerState shown{.exams = fetched};
  for (const Exam& local : exams.items()) {
    const std::string id = text::lowercased(local.id);
    // Example with nothing pending: local {a, b, c}, fetched {a}, uploaded {a, b}. The backend's a
    // is shown, b is dropped as deleted elsewhere, and c is kept as never uploaded. A pending id
    // is skipped here because the overlay below adds it back or leaves it out.
    if (fetchedIDs.contains(id) || pendingIDs.contains(id) || exams.uploadedIDs().contains(id)) continue;
    shown.exams.push_back(local);
  }
  layPendingOver(shown, account, WriteQueueKind::exams);
  if (!sameExams(shown.exams, exams.items())) exams.setItems(std::move(shown.exams));
  // Replaced only after the loop, which needs the record from before this fetch to tell a deleted
  // exam from a new one.
  exams.setUploadedIDs(fetchedIDs);
  uploadLocalOnlyExams();
}

}  // namespace quorvel
