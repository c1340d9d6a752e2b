#pragma once
// The app's one observable list of exams, saved under "quorvel.exams.v1" on every
// change. Edits made by the student (and merged scans) report themselves through
// `onUpsert` and `onRemove`, which the app model turns into backend writes; assigning
// the whole list reports nothing, so downloaded exams are not echoed back. Only
// accepted exams appear in the day, upcoming and past lists. Beside the list it keeps
// the ids the account is known to hold (under "quorvel.examsuploaded.v1"), so a pull
// tells an exam deleted on another device from one that never reached the backend.
// Main queue only.
//
//   ExamStore exams;
//   exams.loadSaved();
//   exams.onUpsert = [weak](const std::vector<Exam>& changed) { ... };
//   for (const Exam& exam : exams.upcoming(now)) ...

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/exam.h"
#include "platform/foundation/date.h"
#include "platform/observation/observed.h"

namespace quorvel {

struct ExamMergeCounts {
  int added = 0;
  int updated = 0;
  int unchanged = 0;

  friend bool operator==(const ExamMergeCounts&, const ExamMergeCounts&) = default;
};

class ExamStore final {
public:
  static constexpr std::string_view storageKey = "quorvel.exams.v1";
  static constexpr std::string_view uploadedKey = "quorvel.examsuploaded.v1";

  // Empty, with no callbacks.
  ExamStore() = default;
  ExamStore(const ExamStore&) = delete;
  ExamStore& operator=(const ExamStore&) = delete;

  // Start-up: sets the saved list when it decodes (so it is written back at once);
  // otherwise stays empty and leaves the stored data alone. The uploaded ids likewise.
  void loadSaved();

  // Lower-case ids of the exams the backend held at the last fetch or took since.
  const std::set<std::string>& uploadedIDs() const { return storedUploaded.get(); }
  // Saved either way; no callback.
  void setUploadedIDs(std::set<std::string> ids);
  // Records what a write did: the ids (any case) are now held by the backend, or no longer.
  void markUploaded(const std::vector<std::string>& ids);
  void markNoLongerUploaded(const std::vector<std::string>& ids);

  // Observed read, in stored order.
  const std::vector<Exam>& items() const { return storedItems.get(); }
  // Observers are told only of a difference; the list is saved either way; no callback.
  void setItems(std::vector<Exam> items);

  // The first exam with exactly this id, whatever its status.
  std::optional<Exam> exam(std::string_view id) const;
  // Replaces the first exam with the same id in place, else appends; always reports.
  void upsert(const Exam& exam);
  // Nothing happens, and nothing is reported, when no exam has one of the ids.
  void remove(const std::vector<std::string>& ids);
  // Adds scanned exams not yet stored, accepts stored pending ones the student accepted
  // and fills in a missing class subject; exams are matched by their content.
  ExamMergeCounts mergeScanned(const std::vector<Exam>& exams);

  // In exam order: date, then start (none after every time), then subject.
  std::vector<Exam> pending() const;
  std::vector<Exam> accepted() const;
  // Accepted exams on, from, or before the day of `date`; `past` has the latest first.
  std::vector<Exam> examsOn(Date date) const;
  std::vector<Exam> upcoming(Date date) const;
  std::vector<Exam> past(Date date) const;

  std::function<void(const std::vector<Exam>&)> onUpsert;
  std::function<void(const std::vector<std::string>&)> onRemove;

private:
  void save() const;
  // In exam order, the ones of that status that `keep` (when given) lets through.
  std::vector<Exam> withStatus(Exam::Status status, const std::function<bool(const Exam&)>& keep = {}) const;
  // The positions of the stored exams in exam order. The lists are asked for on every
  // render of a page, so the order is sorted once per write of the list.
  const std::vector<std::size_t>& examOrder() const;

  Observed<std::vector<Exam>> storedItems;
  Observed<std::set<std::string>> storedUploaded;
  // Grows with every write of the list; `order` holds for `orderRevision`.
  std::uint64_t revision = 0;
  mutable std::optional<std::uint64_t> orderRevision;
  mutable std::vector<std::size_t> order;
};

}  // namespace quorvel
