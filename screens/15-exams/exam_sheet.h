#pragma once
// Creates, edits, takes over from a scanned calendar ("Add to my exams") or deletes one
// exam. The form edits a working copy; the exam store is written only by a save, the
// take-over or a delete, and the sheet then closes. The sheet of `AppSheet::Exam`; the
// app model comes from the environment.
//
//   ExamSheet(payload.exam, payload.isNew)

#include <string>
#include <vector>

#include "model/exam.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View ExamSheet(Exam exam, bool isNew);

// The end an exam gets when none is typed: two hours after `start`, at most 23:59.
std::string defaultExamEnd(const std::string& start);
// The "Your class" options: the timetable's subjects, with a class subject no longer in
// it first.
std::vector<std::string> examClassOptions(std::vector<std::string> subjects,
                                          const std::optional<std::string>& classSubject);

}  // namespace quorvel
