/*
 * Holds the texts of the tutorial steps in one table that the accessors index by enum value.
 * Parsing a raw value searches through the same table, so reading and writing raw values cannot
 * drift apart.
 */
#include "app/model/tutorial_step.h"

namespace quorvel {

namespace {

struct StepTexts {
  std::string_view rawValue;
  std::string_view title;
  std::string_view detail;
  std::string_view symbolName;
};

const StepTexts& textsOf(TutorialStep step) {
  // The rows must stand in the order of the enum: exams has the value 2 and reads the third row.
  // Reordering one without the other would give steps each other's texts.
  static constexpr std::array<StepTexts, 4> texts = {{
      {"schedule", "Add your schedule", "Scan a photo and see what's next at a glance.", "calendar"},
      {"friend", "Invite a friend", "Add a friend by email and see when you're both free.", "person.badge.plus"},
      {"exams", "Add your exams", "Scan your exam calendar and keep every date in one place.", "doc.viewfinder"},
      {"card", "Add your student card", "Keep your card in the app and in a widget, ready when you need it.",
       "creditcard"},
  }};
  return texts[static_cast<std::size_t>(step)];
}

}  // namespace

std::string_view rawValue(TutorialStep step) { return textsOf(step).rawValue; }

std::optional<TutorialStep> tutorialStep(std::string_view raw) {
  // Compares whole strings exactly, so "Schedule" with a capital matches nothing.
  for (TutorialStep step : allTutorialSteps)
    if (rawValue(step) == raw) return step;
  return std::nullopt;
}

std::string_view title(TutorialStep step) { return textsOf(step).title; }
std::string_view detail(TutorialStep step) { return textsOf(step).detail; }
std::string_view symbolName(TutorialStep step) { return textsOf(step).symbolName; }

}  // namespace quorvel
