#pragma once
// The four first steps of the getting-started tutorial, in the order the card lists
// them, searches for the next open one and counts them. Whether a step is done is never
// stored: the app model derives it from the stores (`AppModel::isTutorialStepDone`).
//
//   for (TutorialStep step : allTutorialSteps) if (!model.isTutorialStepDone(step)) ...

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

// (The second case is `friend` where the tutorial is described; that is a C++ keyword.)
enum class TutorialStep { schedule, friend_, exams, card };

inline constexpr std::array<TutorialStep, 4> allTutorialSteps = {TutorialStep::schedule, TutorialStep::friend_,
                                                                 TutorialStep::exams, TutorialStep::card};

// "schedule", "friend", "exams", "card".
std::string_view rawValue(TutorialStep step);
// Exactly the four raw values; none for any other text.
std::optional<TutorialStep> tutorialStep(std::string_view rawValue);

// "Add your schedule", "Invite a friend", ...
std::string_view title(TutorialStep step);
// The line under the title while the step is open.
std::string_view detail(TutorialStep step);
// The symbol while the step is open; a done step shows "checkmark".
std::string_view symbolName(TutorialStep step);

}  // namespace quorvel
