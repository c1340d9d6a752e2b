#pragma once
// The state of one showing of the exam scan sheet and the operations of its phases,
// shared by the files of the sheet: the frame (scan_exams_sheet.cpp), the page input
// (exam_scan_input.cpp), staging, reading and failure (exam_scan_staging.cpp), the
// review (exam_scan_review.cpp) and the save (exam_scan_save.cpp). A value of handles
// to the view state, copied into every closure; everything runs on the main queue.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/app_model.h"
#include "app/model/weak_app_model.h"
#include "model/exam.h"
#include "model/exam_matcher.h"
#include "platform/ui/view/view_state.h"
#include "platform/ui/view/views.h"
#include "screens/15-exams/exam_page.h"
#include "screens/15-exams/exam_scan_controller.h"

namespace quorvel {

struct ScanExamsSheetState {
  enum class Phase { source, staging, processing, review, failed };

  // One subject of the review: the exams of one subject key, in exam order.
  struct Subject {
    std::string key;
    std::vector<Exam> exams;
  };

  static constexpr int pageLimit = 8;

  WeakAppModel model;
  bool wide = false;
  ExamScanEntry entry = ExamScanEntry::newScan;
  State<Phase> phase;
  State<std::vector<ExamPage>> pages;
  // PDFs and pictures being prepared; `busy` while any is.
  State<int> preparing;
  State<std::string> notice;
  State<std::string> inputError;
  State<std::string> failure;
  std::shared_ptr<ExamScanController> controller;
  State<bool> dropping;
  State<bool> showFiles;
  // The camera of the photo input; its own picture library stays closed, the file
  // import above takes pictures and PDFs alike.
  State<bool> showCamera;
  State<bool> showLibrary;
  State<std::vector<Exam>> found;
  State<std::map<std::string, ExamMatcher::Match>> suggestions;
  State<std::map<std::string, std::string>> links;
  State<std::set<std::string>> selected;
  State<std::string> search;
  State<bool> showOthers;
  State<bool> configured;

  bool busy() const { return preparing.get() > 0; }
  bool hasTimetable() const { return !model->matchExamSubject().empty(); }

  // Frame (scan_exams_sheet.cpp).
  void configureOnce() const;
  void phaseChanged(Phase next) const;

  // Page input (exam_scan_input.cpp).
  View sourceSection() const;
  View wideSource() const;
  void chooseFiles() const;
  void importFinished(const FileImportResult& result) const;
  void filesDropped(const std::vector<std::filesystem::path>& files) const;
  void dropFailed() const;
  void takePendingFiles() const;
  void addFiles(const std::vector<PickedFile>& files) const;
  void addPictures(const std::vector<ImageRef>& pictures) const;
  // Pages made from pictures join the staged ones as far as there is room; none made is
  // told in words.
  void stagePages(const std::vector<ExamPage>& made) const;
  std::size_t roomLeft() const;
  // In the model's task set: the sheet's work ends with the model, not with a view.
  void startWork(Awaitable<void> work) const;

  // Staging, reading and failure (exam_scan_staging.cpp).
  View stagingContent() const;
  View footer() const;
  void removePage(const std::string& id) const;
  void startReading() const;
  void retry() const;
  void cancel() const;

  // Review (exam_scan_review.cpp).
  void loadReview(std::vector<Exam> exams) const;
  View reviewContent() const;
  std::optional<std::string> classFor(const std::string& key) const;
  std::vector<Subject> subjects() const;

  // Save (exam_scan_save.cpp).
  View reviewFooter() const;
  std::string reviewButtonTitle() const;
  void saveReviewed() const;
};

// Reads the staged pages when the phase is `processing`, and moves on to the review or
// the failure unless the task was cancelled first.
Awaitable<void> runExamScan(ScanExamsSheetState sheet);

// The subject of an exam in the review: code "|" subject, lower-cased, trimmed of
// spaces and tabs.
std::string examSubjectKey(const Exam& exam);
// By subject key, each list in the order given.
std::map<std::string, std::vector<Exam>> examGroups(const std::vector<Exam>& exams);

}  // namespace quorvel
