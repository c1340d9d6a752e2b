#pragma once
// The Exams widget: the next exam with its countdown in days (or today, tomorrow, now),
// the exams after it and, when asked, the grades of the latest past exams, for every
// subject or the chosen ones, over the next 30 days or all coming up. With no exam stored
// it asks for the exam calendar to be scanned; with none left to show it says so.
//
//   ExamsWidgetView{.family = WidgetFamily::systemMedium, .accent = accent, .entry = entry, .config = config}.body()

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intents/campus_configurations.h"
#include "model/exam.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

// The locale's abbreviated weekday, day and abbreviated month ("Mon 24 Mar"), as a date skeleton.
inline constexpr std::string_view examDateStyle = "EEEdMMM";
// The exam's day in the date skeleton `style`; the stored text when it does not read as a day.
std::string examDateText(const Exam& exam, std::string_view style);
// "09:00–11:00 · A1", the time or the room alone, none without either.
std::optional<std::string> examDetail(const Exam& exam);

struct ExamsWidgetView {
  // The big countdown: "Now" till the end, the start today, "Today", or the days and their unit.
  struct Hero {
    std::string text;
    std::optional<std::string> unit;
    friend bool operator==(const Hero&, const Hero&) = default;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  DynamicColor accent = Color::hex(0xFF6B4A);
  QuorEntry entry;
  ExamsConfig config;

  Hero hero(const Exam& exam) const;
  View heroCountdown(const Exam& exam, double size) const;
  // The coming exams of the chosen subjects, within 30 days when so set.
  std::vector<Exam> shownExams() const;
  // The graded exams of the chosen subjects before the entry's day, the latest first.
  std::vector<Exam> latestResults() const;
  // Shown exams of the entry's day and the six after it.
  int thisWeekCount() const;

  View body() const;
  View smallLayout(const Exam& next, const std::vector<Exam>& shown) const;
  View mediumLayout(const Exam& next, const std::vector<Exam>& shown) const;
  View largeLayout(const Exam& next, const std::vector<Exam>& shown) const;
  View emptyState() const;
  View resultsColumn() const;

private:
  bool subjectChosen(const Exam& exam) const;
  View typeLine(const Exam& exam) const;
  View colourBar(const Exam& exam, double width, double height) const;
  View resultRow(const Exam& exam) const;
  enum class TypeLine { shown, leftOut };
  View smallVariant(const Exam& next, const std::vector<Exam>& shown, int lines, TypeLine type) const;
  View mediumRow(const Exam& exam) const;
  View largeContent(const Exam& next, const std::vector<Exam>& shown, std::size_t following) const;
  View nextExamCard(const Exam& next) const;
  View largeRow(const Exam& exam) const;
};

// The widget as the bundle draws it, in the widgets' root, opening the exams.
View ExamsWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
