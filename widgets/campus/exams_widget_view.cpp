/*
 * Turns a widget entry and its configuration into the exams view. ExamsWidget reads the
 * configuration and builds an ExamsWidgetView inside the widget root; body then picks the scan
 * invitation, the empty state or the layout of the family. shownExams is the filter the coming
 * exams pass through, and body hands its list on only when it is not empty, so a layout can count
 * on a first exam that is also the next one. The methods are const and compute their lists anew at
 * each call.
 */
#include "widgets/campus/exams_widget_view.h"

#include <algorithm>

#include "intents/widget_entities.h"
#include "model/day_key.h"
#include "platform/intents/intent_parameter.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

std::string examDateText(const Exam& exam, std::string_view style) {
  const std::optional<Date> day = dayFormatter().parse(exam.date);
  return day ? DateFormat::skeleton(style).format(*day) : exam.date;
}

std::optional<std::string> examDetail(const Exam& exam) {
  std::string text;
  // An end without a start is ignored, so the text is then the room alone or nothing.
  if (exam.start) text = exam.end ? *exam.start + "\u2013" + *exam.end : *exam.start;
  if (!exam.room.empty()) text += (text.empty() ? "" : " \u00B7 ") + exam.room;
  if (text.empty()) return std::nullopt;
  return text;
}

ExamsWidgetView::Hero ExamsWidgetView::hero(const Exam& exam) const {
  // Asked first because a running exam also counts as today and would otherwise show its start.
  if (entry.isRunning(exam))
    return {.text = "Now", .unit = exam.end ? std::optional("till " + *exam.end) : std::nullopt};
  const int days = entry.daysUntil(exam);
  // Below 1 takes in zero and anything negative, so no count of days under one is ever printed.
  if (days < 1) return exam.start ? Hero{.text = *exam.start, .unit = "today"} : Hero{.text = "Today"};
  return {.text = std::to_string(days), .unit = days == 1 ? "day" : "days"};
}

View ExamsWidgetView::heroCountdown(const Exam& exam, double size) const {
  Hero shown = hero(exam);
  return WHero(std::move(shown.text), std::move(shown.unit), size);
}

bool ExamsWidgetView::subjectChosen(const Exam& exam) const {
  // No choice and an empty choice both mean every subject.
  if (!config.subjects.value || config.subjects.value->empty()) return true;
  const std::string key = subjectKey(exam);
  return std::ranges::any_of(*config.subjects.value,
                             [&key](const ExamSubjectEntity& subject) { return subject.id == key; });
}

std::vector<Exam> ExamsWidgetView::shownExams() const {
  std::vector<Exam> shown;
  // The order of upcomingExams is kept, and its first match becomes the next exam. Day 30 is still
  // within the limited range, day 31 is not.
  for (const Exam& exam : entry.upcomingExams())
    if (subjectChosen(exam) && (config.range.value == WExamRange::all || entry.daysUntil(exam) <= 30))
      shown.push_back(exam);
  return shown;
}

std::vector<Exam> ExamsWidgetView::latestResults() const {
  const std::string today = dayFormatter().format(entry.selectedDayDate());
  std::vector<Exam> results;
  // The days are compared as text, which relies on the day format sorting in date order. An exam
  // of the entry's own day is left out even when graded.
  for (const Exam& exam : entry.data->exams)
    if (subjectChosen(exam) && exam.date < today && exam.grade && !exam.grade->empty()) results.push_back(exam);
  // There is no sort here: the latest come first only if the stored exams run from early to late.
  std::ranges::reverse(results);
  return results;
}

int ExamsWidgetView::thisWeekCount() const {
  const std::vector<Exam> shown = shownExams();
  return static_cast<int>(std::ranges::count_if(shown, [this](const Exam& exam) { return entry.daysUntil(exam) < 7; }));
}

View ExamsWidgetView::emptyState() const {
  const bool chosen = config.subjects.value && !config.subjects.value->empty();
  Views parts{WInvite(QuorGlyphKind::done, chosen ? "No more exams of these subjects" : "No exams coming up",
                      config.range.value == WExamRange::all ? "All done for now." : "Nothing in the next 30 days.",
                      std::nullopt, std::nullopt, InviteSize::compact)};
  // The small family has no room for the column; elsewhere it appears only with grades switched on
  // and at least one result.
  if (family != WidgetFamily::systemSmall && config.grades.value && !latestResults().empty())
    parts.push_back(resultsColumn());
  return HStack(14, VerticalAlignment::center, std::move(parts));
}

View ExamsWidgetView::body() const {
  const bool small = family == WidgetFamily::systemSmall;
  // Tests the stored exams, not the shown ones: this tells a user who has yet to scan from one
  // whose exams are past or filtered out, who gets emptyState.
  if (entry.data->exams.empty())
    return WInvite(QuorGlyphKind::snapExams, "Every exam, counted down",
                   small ? "Scan your exam calendar."
                         : "Scan your exam calendar (photos or a PDF) and we find the exams of your subjects.",
                   WAction::scanExams, "Scan exam calendar", small ? InviteSize::compact : InviteSize::regular);
  const std::vector<Exam> shown = shownExams();
  if (shown.empty()) return emptyState();
  if (small) return smallLayout(shown.front(), shown);
  if (family == WidgetFamily::systemMedium) return mediumLayout(shown.front(), shown);
  // Every family other than small and medium ends up here.
  return largeLayout(shown.front(), shown);
}

View ExamsWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  ExamsConfig config = configurationOf<ExamsConfig>(entry.config);
  // The chosen subjects are kept by their keys, which is all the widget compares.
  for (const auto& [name, value] : configurationArguments(entry.config)) {
    // Without an argument of this name, the value read by configurationOf stays as it is.
    if (name != config.subjects.name) continue;
    std::vector<ExamSubjectEntity> subjects;
    // Only the id is filled in, so nothing in the view may rely on a chosen subject's other
    // fields.
    for (std::string& id : intent_detail::commaSeparated(value)) subjects.push_back({.id = std::move(id)});
    config.subjects.value = std::move(subjects);
  }
  // The closures hold copies, since `entry` is a reference that may be gone when they run. The
  // accent is worked out in the inner one, where the environment is known.
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "exams", [quor = entry.quor, config, family] {
    return Component([quor, config, family](ViewContext& context) {
      return ExamsWidgetView{
          .family = family, .accent = wAccent(context.environment()), .entry = quor, .config = config}
          .body();
    });
  });
}

}  // namespace quorvel
