#pragma once
// The onboarding flow's view state and the operations its steps share: the step machine
// (`advance`, `back`), the sign-in requests, the school save and the final save. The
// handles stay valid for the tasks that outlive the flow, whose results then change
// state nobody shows. Internal to the flow and its steps.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/app_model.h"
#include "app/model/weak_app_model.h"
#include "model/class_item.h"
#include "model/school_info.h"
#include "platform/foundation/date.h"
#include "platform/image/image.h"
#include "platform/ui/view/view_state.h"
#include "platform/ui/view/views.h"
#include "screens/14-photo-input/scan_controller.h"
#include "stores/onboarding_state.h"

namespace quorvel {

struct AlertInfo {
  std::string title;
  std::string message;
  friend bool operator==(const AlertInfo&, const AlertInfo&) = default;
};

inline constexpr int schoolStep = 3;
inline constexpr int timetableStep = 6;
inline constexpr double resendSeconds = 60;

struct OnboardingFlowState {
  WeakAppModel model;
  State<int> step;
  State<bool> forward;
  State<std::string> email;
  State<std::string> name;
  State<std::optional<std::string>> schoolSlug;
  State<bool> savingSchool;
  State<bool> showSchoolRequest;
  State<std::string> code;
  State<bool> sending;
  State<bool> verifying;
  State<std::optional<std::string>> emailError;
  State<std::optional<std::string>> codeError;
  State<std::optional<AlertInfo>> alertInfo;
  std::shared_ptr<ScanController> scan;
  State<std::optional<Date>> resendAt;
  State<Date> now;
  State<AboutAnswers> about;
  State<bool> aboutSkipped;
  // The timetable photo of step 6: while one is set, the reading page shows.
  State<ImageRef> photo;
  State<bool> showCamera;
  State<bool> showLibrary;
  State<bool> showFiles;
  // A dragged file hovers over the drop zone.
  State<bool> dropping;

  // `email` without spaces and tabs at either end, lower-cased: what is sent, shown and matched.
  std::string normalizedEmail() const;
  // The school step is never left backwards, nor the timetable step while a photo is read.
  bool canGoBack() const;
  // One run of the main loop later, with the page animation.
  void advance() const;
  void back() const;
  void moveTo(int target) const;
  void finish(std::vector<ClassItem> classes) const;

  void sendCode(bool resend) const;
  void verifyCode() const;
  // Whole seconds until a new code may be asked for, never below 0.
  long long remainingSeconds() const;

  void saveSchool(std::optional<std::string> slug) const;
  std::optional<std::string> schoolHint(const SchoolInfo& school) const;

  void leaveAbout(bool skip) const;
  // Drops are taken only on the timetable step's photo page.
  bool acceptsPhotoDrops() const;
  // Records the timetable consent, then shows the reading page for `picture`.
  void receivePhoto(ImageRef picture) const;

  // The alert of a suspended account, or the backend's sentence for the error.
  std::optional<AlertInfo> suspendedAlert(const std::exception_ptr& error) const;
};

View welcomePage(const OnboardingFlowState& flow);
View emailPage(const OnboardingFlowState& flow);
View codePage(const OnboardingFlowState& flow);
View schoolPage(const OnboardingFlowState& flow);
View namePage(const OnboardingFlowState& flow);
View aboutPage(const OnboardingFlowState& flow);
View timetablePage(const OnboardingFlowState& flow);
View timetableReadingPage(const OnboardingFlowState& flow);

}  // namespace quorvel
