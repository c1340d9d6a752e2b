/*
 * Builds the view of one exam and works out what its day allows: a days-left text, or a grade
 * control once it is over. The body parses the exam's date once and passes the day to gradableOn
 * and daysLeftOn, whose answers shape the status column, the padding and the control at the end.
 * The row and the grade control are separate buttons side by side, one opening the exam sheet and
 * the other the grade alert. Both alert states, draft and adding, belong to the body and are
 * shared with gradeControl.
 */
#include "screens/15-exams/exam_row.h"

#include <cstdint>
#include <map>
#include <memory>

#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "platform/time/calendar.h"
#include "platform/time/device_settings.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

struct Badge {
  std::string weekday;
  std::string day;
  std::string month;
};

Badge formattedBadge(const std::string& date) {
  const std::optional<Date> parsed = dayFormatter().parse(date);
  // A date that does not parse gives three empty texts, so the row still draws, with a blank
  // badge.
  if (!parsed) return {};
  static const DateFormat weekday = DateFormat::skeleton("EEE");
  static const DateFormat day = DateFormat::skeleton("d");
  static const DateFormat month = DateFormat::skeleton("MMM");
  return {weekday.format(*parsed), day.format(*parsed), month.format(*parsed)};
}

// A badge depends on its date text and the device's locale alone, and the lists redraw
// every row each minute: each date is formatted once per locale. Few dates hold exams; the
// bound only guards against a list that never repeats one. Main queue only, as rendering is.
const Badge& badgeOf(const std::string& date) {
  static std::map<std::string, Badge, std::less<>> badges;
  static std::uint64_t generation = deviceSettingsGeneration();
  // A change of device settings empties the whole cache, since every stored text was formatted
  // under the earlier ones.
  if (generation != deviceSettingsGeneration()) {
    generation = deviceSettingsGeneration();
    badges.clear();
  }
  if (const auto found = badges.find(date); found != badges.end()) return found->second;
  if (badges.size() >= 1024) badges.clear();
  // The reference points into the map and lasts until a later call clears it, so use it before
  // asking for another badge. dateBadge copies the texts out at once.
  return badges.emplace(date, formattedBadge(date)).first->second;
}

// The exam's day, parsed once for everything a row derives from it.
std::optional<Date> examDayOf(const Exam& exam) {
  const std::optional<Date> date = dayFormatter().parse(exam.date);
  if (!date) return std::nullopt;
  // Cut to the start of the day so that comparing with todayStart compares whole days.
  return Calendar::current().startOfDay(*date);
}

// `minutesNow` is asked only for an exam of today, so the row of another day's exam does
// not depend on the clock's minute and is not drawn again as it moves.
template <class MinutesNow>
bool gradableOn(const Exam& exam, const std::optional<Date>& examDay, Date todayStart, const MinutesNow& minutesNow) {
  // Exams that are not accepted never take a grade, however long ago they were.
  if (!examDay || exam.status != Exam::Status::accepted) return false;
  if (*examDay < todayStart) return true;
  if (*examDay > todayStart) return false;
  // The end decides when there is one: an exam from 09:00 to 11:00 can be graded from 11:00 on,
  // and one with only a start from its start.
  const std::optional<std::string>& time = exam.end ? exam.end : exam.start;
  // Without any time, an exam of today cannot be known to be over, so it has to wait for the next
  // day.
  if (!time) return false;
  return minutesNow() >= minutesSinceMidnight(*time);
}

std::optional<std::string> daysLeftOn(const std::optional<Date>& examDay, Date todayStart) {
  if (!examDay) return std::nullopt;
  // Both arguments are starts of days, so 0 means the same day: from the 10th to the 13th gives 3
  // and "in 3 days".
  const int days = Calendar::current().daysBetween(todayStart, *examDay);
  if (days < 0) return std::nullopt;
  if (days == 0) return "Today";
  if (days == 1) return "Tomorrow";
  return "in " + std::to_string(days) + " days";
}

std::string timeText(const Exam& exam) {
  if (!exam.start) return {};
  // An en dash joins the two, as in 09:00–11:00; a start alone stands by itself.
  return exam.end ? *exam.start + "\u2013" + *exam.end : *exam.start;
}

View caption(std::string text) {
  View view = Text(std::move(text));
  // The modifiers change the view in place, so the chain's result can be ignored and the view
  // itself returned.
  view.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .uppercased()
      .foregroundStyle(Theme::mutedColor());
  return view;
}

View dateBadge(const Exam& exam) {
  const Badge& badge = badgeOf(exam.date);
  View day = Text(badge.day);
  day.font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).monospacedDigit();
  View stack = VStack(0, HorizontalAlignment::center, {caption(badge.weekday), std::move(day), caption(badge.month)});
  // The fixed width keeps the bars and subjects of all rows in line, whatever the length of the
  // weekday and month.
  stack.frame({.width = 42});
  return stack;
}

View details(const Exam& exam) {
  View subject = Text(exam.subject);
  subject.font(Font::system(TextStyle::body).weight(FontWeight::medium))
      .lineLimit(2)
      .multilineTextAlignment(HorizontalAlignment::leading);
  // Only the details that exist are collected. An exam with no type, start or room adds no second
  // line, so no empty gap appears under the subject.
  Views parts;
  if (!exam.type.empty()) {
    View type = Text(exam.type);
    type.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::shared().accentColor());
    parts.push_back(std::move(type));
  }
  if (exam.start) {
    View time = Text(timeText(exam));
    time.font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
        .foregroundStyle(Theme::mutedColor())
        .monospacedDigit();
    parts.push_back(std::move(time));
  }
  if (!exam.room.empty()) {
    View room = Text(exam.room);
    room.font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
        .foregroundStyle(Theme::mutedColor())
        .lineLimit(1);
    parts.push_back(std::move(room));
  }
  Views lines{std::move(subject)};
  // On a phone the three side by side can be wider than the column: they wrap onto lines
  // of their own rather than squeeze each other until a word breaks inside itself.
  if (!parts.empty()) lines.push_back(WrapStack(6, 2, std::move(parts)));
  return VStack(2, HorizontalAlignment::leading, std::move(lines));
}

View statusColumn(const Exam& exam, const std::optional<std::string>& daysLeft, bool canGrade) {
  Views lines;
  // An exam that ended earlier today still has "Today" as its text; it gives way to the grade
  // control. "Check" does not depend on this and can stand beside either.
  if (daysLeft && !canGrade) {
    View text = Text(*daysLeft);
    text.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
    lines.push_back(std::move(text));
  }
  if (exam.flagged) {
    View check = Text("Check");
    check.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::shared().accentColor());
    lines.push_back(std::move(check));
  }
  return VStack(2, HorizontalAlignment::trailing, std::move(lines));
}

// The states are captured by value in the button actions, yet what they set is what the body's
// alert reads, so they act as handles to shared storage.
View gradeControl(const std::optional<std::string>& shown, State<std::string> draft, State<bool> adding) {
  const DynamicColor accent = Theme::shared().accentColor();
  if (!shown) {
    View label = Text("Add grade");
    label.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(accent)
        .padding(Edges::horizontal, 12)
        .frame({.minHeight = 36})
        .overlay(RoundedRectangle(12).strokeBorder(accent.opacity(0.5), StrokeStyle{.width = 1}));
    View button = buttonStyle(Button(std::move(label),
                                     [draft, adding] {
                                       // The draft is set before the alert opens. Cancel leaves
                                       // the draft as typed, so without this the abandoned text
                                       // would come back the next time.
                                       draft.set("");
                                       adding.set(true);
                                     }),
                              PressStyle{});
    button.accessibilityLabel("Add grade");
    return button;
  }
  View label = Text(*shown);
  label.font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
      .monospacedDigit()
      .lineLimit(1)
      .minimumScaleFactor(0.6)
      .foregroundStyle(accent)
      .padding(Edges::horizontal, 10)
      .frame({.minWidth = 52, .minHeight = 44})
      .background(accent.opacity(0.14), Shape::roundedRectangle(14));
  View button = buttonStyle(Button(std::move(label),
                                   [draft, adding, grade = *shown] {
                                     // Changing a grade starts from the one shown, so the alert
                                     // opens with it filled in.
                                     draft.set(grade);
                                     adding.set(true);
                                   }),
                            PressStyle{});
  button.accessibilityLabel("Grade " + *shown).accessibilityHint("Change the grade");
  return button;
}

}  // namespace

bool ExamRow::gradable(const Exam& exam, Date today, int minutesNow) {
  // The day may come with any time of day, as it is cut to its start here. The given minute is
  // wrapped in a callable to share the rule with the body, which reads the clock instead.
  return gradableOn(exam, examDayOf(exam), Calendar::current().startOfDay(today), [minutesNow] { return minutesNow; });
}

std::optional<std::string> ExamRow::daysLeftText(const Exam& exam, Date today) {
  return daysLeftOn(examDayOf(exam), Calendar::current().startOfDay(today));
}

View ExamRow::body() const {
  // The lists redraw each minute: a row whose exam and day are the same keeps its views.
  return EquatableComponent(*this, [](const ExamRow& inputs, ViewContext& context) {
    // One copy of the row, shared by its actions.
    const auto row = std::make_shared<const ExamRow>(inputs);
    // This reference is for use while the body runs. The actions run later and capture row itself,
    // which keeps the exam alive for them.
    const Exam& exam = row->exam;
    AppModel* model = &appModel(context);
    const State<bool> adding = context.state("addingGrade", false);
    const State<std::string> draft = context.state("gradeDraft", std::string());
    const std::optional<Date> examDay = examDayOf(exam);
    const Date todayStart = Calendar::current().startOfDay(row->today);
    // The minute comes from the model and not from a field of ExamRow: as a field it would make
    // every row unequal each minute, and all of them would be built again.
    const bool canGrade = gradableOn(exam, examDay, todayStart, [model] { return model->clock->minutesNow(); });
    const std::optional<std::string> daysLeft = daysLeftOn(examDay, todayStart);
    View bar =
        Capsule().fill(row->tint ? Fill(model->examColor(exam.classSubject)) : Fill(Theme::mutedColor().opacity(0.4)));
    bar.frame({.width = 3, .height = 44});
    View line =
        HStack(14, VerticalAlignment::center,
               {dateBadge(exam), std::move(bar), details(exam), Spacer(0), statusColumn(exam, daysLeft, canGrade)});
    line.foregroundStyle(Theme::foregroundColor())
        .padding(EdgeInsets{.top = 12, .leading = 16, .bottom = 12, .trailing = canGrade ? 8.0 : 16.0})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    View edit = buttonStyle(
        Button(std::move(line),
               [model, row] { model->presentSheet(AppSheet{AppSheet::Exam{.exam = row->exam, .isNew = false}}); }),
        PressStyle{});
    edit.accessibilityCombine().accessibilityHint("Edit this exam");
    Views items{std::move(edit)};
    // The control is added beside the edit button and not inside its label, so a tap on it opens
    // the alert and not the sheet.
    if (canGrade) {
      // The stored grade goes through cleanGrade as well, and when that gives none the control
      // offers "Add grade".
      View control = gradeControl(Exam::cleanGrade(exam.grade), draft, adding);
      control.padding(Edges::trailing, 16);
      items.push_back(std::move(control));
    }
    View result = HStack(0, VerticalAlignment::center, std::move(items));
    result.alert("Grade", adding.binding(),
                 {{"Save", DialogButton::Role::standard,
                   [model, row, draft] {
                     // The shared row is const, so the grade goes into a copy, and the other
                     // fields are saved as the row held them. When cleanGrade finds no grade in
                     // the draft, the exam is stored without one.
                     Exam graded = row->exam;
                     graded.grade = Exam::cleanGrade(draft.get());
                     model->exams.upsert(graded);
                   }},
                  {"Cancel", DialogButton::Role::cancel, [] {}}},
                 exam.subject, AlertField{.placeholder = "e.g. 15.5", .text = draft.binding()});
    return result;
  });
}

}  // namespace quorvel
