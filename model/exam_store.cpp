/*
 * Holds the exam list and the uploaded ids in two observed values, saves them to shared storage,
 * and derives the sorted, filtered lists that pages show. A write of the list raises `revision`
 * before it touches the list; `examOrder` compares that number with `orderRevision` and sorts
 * again when they differ, so code that changes the list must raise it too. Edits and merges save
 * first and call back afterwards, so a callback that reads the storage finds the new list there.
 */
#include "model/exam_store.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "model/day_key.h"
#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"

namespace quorvel {

namespace {

// A missing start sorts after every real "HH:mm".
constexpr std::string_view missingStart = "99:99";

// Plain Unicode order, letter case included: "Algebra" before "algebra".
bool inExamOrder(const Exam& first, const Exam& second) {
  // Day keys put the year first and are zero-padded, so comparing them as text compares the days:
  // "2025-01-20" comes before "2025-02-01".
  if (first.date != second.date) return first.date < second.date;
  const std::string_view firstStart = first.start ? std::string_view(*first.start) : missingStart;
  const std::string_view secondStart = second.start ? std::string_view(*second.start) : missingStart;
  if (const auto order = text::plainCompare(firstStart, secondStart); order != 0) return order < 0;
  // Exams equal in date, start and subject come before each other in neither direction, which
  // leaves them in stored order under the stable sort.
  return text::plainCompare(first.subject, second.subject) < 0;
}

// An exam made here is stored under its id in upper case until the backend's copy, in lower
// case, replaces it; a sheet or link that took the id before then still means the same exam.
bool sameID(std::string_view first, std::string_view second) {
  return text::lowercased(first) == text::lowercased(second);
}

// What makes a scanned exam the same as a stored one; untrimmed on purpose, as scans
// and the stored exams they came from are compared exactly.
std::string contentKey(const Exam& exam) {
  // Id, room, end, status and class subject stay out of the key, so a new scan of the same exam
  // matches although these differ. A missing start and an empty one give the same key.
  return text::lowercased(exam.code + "|" + exam.subject + "|" + exam.type + "|" + exam.date + "|" +
                          exam.start.value_or("") + "|" + exam.notes);
}

}  // namespace

// The two values load independently: a list that fails to decode does not stop the ids from
// loading. The list goes through `setItems` and is saved again; the ids are set without a save.
void ExamStore::loadSaved() {
  if (std::optional<std::vector<Exam>> loaded = loadStoredArray<Exam>(storageKey)) setItems(std::move(*loaded));
  if (std::optional<std::set<std::string>> uploaded = loadStored<std::set<std::string>>(uploadedKey))
    storedUploaded.set(std::move(*uploaded));
}

// Takes the ids as they come. They must already be in lower case, because `markNoLongerUploaded`
// erases the lower-case form and would miss any other spelling.
void ExamStore::setUploadedIDs(std::set<std::string> ids) {
  assertOnMainQueue();
  storedUploaded.set(std::move(ids));
  saveStored(storedUploaded.get(), uploadedKey);
}

void ExamStore::markUploaded(const std::vector<std::string>& ids) {
  // Works on a copy and hands it over whole, so a batch of ids costs one save, not one per id.
  std::set<std::string> uploaded = storedUploaded.get();
  for (const std::string& id : ids) uploaded.insert(text::lowercased(id));
  setUploadedIDs(std::move(uploaded));
}

void ExamStore::markNoLongerUploaded(const std::vector<std::string>& ids) {
  std::set<std::string> uploaded = storedUploaded.get();
  for (const std::string& id : ids) uploaded.erase(text::lowercased(id));
  setUploadedIDs(std::move(uploaded));
}

void ExamStore::setItems(std::vector<Exam> items) {
  assertOnMainQueue();
  // Raised before the list changes, so a sorted list read during the notification is not built
  // from positions in the old list. An equal list raises it too, which costs no more than one
  // extra sort.
  ++revision;
  storedItems.set(std::move(items));
  save();
}

std::optional<Exam> ExamStore::exam(std::string_view id) const {
  const std::vector<Exam>& exams = storedItems.get();
  const auto found = std::find_if(exams.begin(), exams.end(), [&](const Exam& exam) { return sameID(exam.id, id); });
  if (found == exams.end()) return std::nullopt;
  return *found;
}

void ExamStore::upsert(const Exam& exam) {
  assertOnMainQueue();
  const Exam stored = exam;  // `exam` may be an element of the list about to change
  ++revision;
  storedItems.mutate([&](std::vector<Exam>& exams) {
    const auto found = std::find_if(exams.begin(), exams.end(),
                                    [&](const Exam& candidate) { return sameID(candidate.id, stored.id); });
    // The whole exam is replaced, id included, so the stored id takes the letter case of the one
    // passed in.
    if (found != exams.end()) *found = stored;
    else exams.push_back(stored);
  });
  save();
  if (onUpsert) onUpsert({stored});
}

// Removes each stored exam whose id matches in any letter case, and reports the ids as they were
// stored, in stored order.
void ExamStore::remove(const std::vector<std::string>& ids) {
  assertOnMainQueue();
  std::set<std::string, std::less<>> wanted;
  for (const std::string& id : ids) wanted.insert(text::lowercased(id));
  const auto isWanted = [&](const Exam& exam) { return wanted.contains(text::lowercased(exam.id)); };
  // Collected before the erase, while the exams can still be read.
  std::vector<std::string> removed;
  for (const Exam& exam : storedItems.get())
    if (isWanted(exam)) removed.push_back(exam.id);
  if (removed.empty()) return;
  ++revision;
  storedItems.mutate([&](std::vector<Exam>& exams) { std::erase_if(exams, isWanted); });
  save();
  if (onRemove) onRemove(removed);
}

ExamMergeCounts ExamStore::mergeScanned(const std::vector<Exam>& exams) {
  assertOnMainQueue();
  // Merges into a copy, so observers, storage and callback see one finished change, or none if
  // nothing differs.
  std::vector<Exam> merged = storedItems.get();
  std::map<std::string, std::size_t> positionByKey;
  // When stored exams share a key, the later position overwrites the earlier one, and scans are
  // compared with that later exam.
  for (std::size_t position = 0; position < merged.size(); ++position)
    positionByKey[contentKey(merged[position])] = position;

  ExamMergeCounts counts;
  std::vector<Exam> changed;
  for (const Exam& scanned : exams) {
    const std::string key = contentKey(scanned);
    const auto found = positionByKey.find(key);
    if (found == positionByKey.end()) {
      merged.push_back(scanned);
      // Lets a repeat within the same batch meet the exam just added. Positions are kept rather
      // than pointers, because `push_back` may move the elements.
      positionByKey[key] = merged.size() - 1;
      changed.push_back(scanned);
      ++counts.added;
      continue;
    }
    Exam& stored = merged[found->second];
    // An acceptance takes the scan's class subject even when it has none. An exam already accepted
    // never goes back to pending here, and a class subject it has is kept.
    if (stored.status == Exam::Status::pending && scanned.status == Exam::Status::accepted) {
      stored.status = Exam::Status::accepted;
      stored.classSubject = scanned.classSubject;
    } else if (stored.status == Exam::Status::accepted && !stored.classSubject && scanned.classSubject) {
      stored.classSubject = scanned.classSubject;
    } else {
      ++counts.unchanged;
      continue;
    }
    // Copies the exam as it is now. A batch with a new pending exam and then its accepted twin
    // counts one added and one updated, and reports both states in that order.
    changed.push_back(stored);
    ++counts.updated;
  }

  if (!changed.empty()) {
    setItems(std::move(merged));
    if (onUpsert) onUpsert(changed);
  }
  return counts;
}

const std::vector<std::size_t>& ExamStore::examOrder() const {
  // `orderRevision` starts empty, which equals no number, so the first call sorts even at revision
  // 0.
  if (orderRevision == revision) return order;
  const std::vector<Exam>& items = storedItems.get();
  order.resize(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t first, std::size_t second) { return inExamOrder(items[first], items[second]); });
  orderRevision = revision;
  return order;
}

std::vector<Exam> ExamStore::withStatus(Exam::Status status, const std::function<bool(const Exam&)>& keep) const {
  // This read must stay although `examOrder` has one too: that function returns before its own
  // read when the order is current, and an observer would then not be tied to the list.
  const std::vector<Exam>& items = storedItems.get();
  std::vector<Exam> exams;
  for (const std::size_t position : examOrder())
    if (items[position].status == status && (!keep || keep(items[position]))) exams.push_back(items[position]);
  return exams;
}

std::vector<Exam> ExamStore::pending() const { return withStatus(Exam::Status::pending); }

std::vector<Exam> ExamStore::accepted() const { return withStatus(Exam::Status::accepted); }

std::vector<Exam> ExamStore::examsOn(Date date) const {
  const std::string key = dayFormatter().format(date);
  return withStatus(Exam::Status::accepted, [&](const Exam& exam) { return exam.date == key; });
}

// Compares days, not times, so an exam held earlier on the same day still counts as upcoming.
std::vector<Exam> ExamStore::upcoming(Date date) const {
  const std::string key = dayFormatter().format(date);
  return withStatus(Exam::Status::accepted, [&](const Exam& exam) { return exam.date >= key; });
}

std::vector<Exam> ExamStore::past(Date date) const {
  const std::string key = dayFormatter().format(date);
  std::vector<Exam> exams = withStatus(Exam::Status::accepted, [&](const Exam& exam) { return exam.date < key; });
  // Reverses the order within a day as well: an exam without a start comes before the timed ones
  // of its day.
  std::reverse(exams.begin(), exams.end());
  return exams;
}

void ExamStore::save() const { saveStoredArray(storedItems.get(), storageKey); }

}  // namespace quorvel
