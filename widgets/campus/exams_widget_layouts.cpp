// The Exams widget drawn in its three families, and the results column of its empty state.
#include <algorithm>

#include "ui/theme/theme.h"
#include "widgets/campus/exams_widget_view.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

// Takes all the room offered and pins the content to the top left, so that a short list stays at
// the top.
View examsFilled(View view) {
  return view.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View examsMuted(std::string text, double size) {
  return Text(std::move(text)).font(Font::system(size, FontWeight::medium)).foregroundStyle(Theme::mutedColor());
}

// The exams after the first, at most `count`.
std::vector<Exam> examsFollowing(const std::vector<Exam>& shown, std::size_t count) {
  // Besides a lone exam this catches the empty list, for which size() − 1 below would wrap round
  // and begin() + 1 would pass the end. With four exams and a count of 3, the result is the exams
  // at 1 to 3.
  if (shown.size() <= 1) return {};
  return {shown.begin() + 1, shown.begin() + 1 + static_cast<std::ptrdiff_t>(std::min(count, shown.size() - 1))};
}

// Each view followed by a divider, but the last.
Views examsDivided(Views rows, double inset) {
  Views divided;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    divided.push_back(std::move(rows[index]));
    // Written as index + 1 < size() so that no subtraction can wrap. Moving a row out leaves the
    // vector's size as it was.
    if (index + 1 < rows.size()) divided.push_back(WDivider(inset));
  }
  return divided;
}

}  // namespace

View ExamsWidgetView::typeLine(const Exam& exam) const {
  // An empty view rather than nothing lets the medium layout and the large card place this line
  // without asking whether there is a type.
  if (exam.type.empty()) return EmptyView();
  return Text(exam.type)
      .font(Font::system(12, FontWeight::semibold))
      .foregroundStyle(accent)
      .widgetAccentable()
      .lineLimit(1);
}

View ExamsWidgetView::colourBar(const Exam& exam, double width, double height) const {
  // The colour is the one the entry gives this exam, not the widget's accent, which is used for
  // the type and the grade.
  return Capsule().fill(entry.examColor(exam)).frame({.width = width, .height = height});
}

View ExamsWidgetView::resultRow(const Exam& exam) const {
  // latestResults passes on graded exams only, so the empty fallback is there for other callers.
  View grade = Text(exam.grade.value_or("")).font(Font::system(13, FontWeight::bold).monospacedDigit());
  // The result of the chain is dropped: this relies on the modifiers changing the named view
  // itself, as do the similar statements further down.
  grade.foregroundStyle(accent).widgetAccentable();
  return HStack(8, VerticalAlignment::center,
                {colourBar(exam, 3, 22), Text(exam.subject).font(Font::system(12, FontWeight::medium)).lineLimit(1),
                 Spacer(2), std::move(grade)});
}

// Does not check for results: without any it would be a caption over nothing, so emptyState adds
// it only when there are some. The fixed width leaves the rest of the row to the invitation beside
// it.
View ExamsWidgetView::resultsColumn() const {
  Views column{WCaption("Latest results")};
  const std::vector<Exam> results = latestResults();
  for (std::size_t index = 0; index < std::min<std::size_t>(results.size(), 3); ++index)
    column.push_back(resultRow(results[index]).id(results[index].id));
  column.push_back(Spacer(0));
  return VStack(6, HorizontalAlignment::leading, std::move(column))
      .frame({.width = 140, .maxHeight = infinity, .alignment = Alignment::top()});
}

// Small family.

View ExamsWidgetView::smallVariant(const Exam& next, const std::vector<Exam>& shown, int lines, TypeLine type) const {
  const bool withType = type == TypeLine::shown;
  // The count includes the next exam itself, so two exams read "2 to go"; a single one gets no
  // count.
  const std::optional<std::string> trailing =
      shown.size() >= 2 ? std::optional(std::to_string(shown.size()) + " to go") : std::nullopt;
  Views stack{WLabel("Next exam", std::nullopt, trailing), heroCountdown(next, 28), WSmallTitle(next.subject, lines)};
  // The type is tested here as well as in typeLine, because the padding would otherwise remain
  // around an empty line.
  if (withType && !next.type.empty()) stack.push_back(typeLine(next).minimumScaleFactor(0.85).padding(Edges::top, 2));
  stack.push_back(Spacer(6));
  // The panel keeps its second line when the exam has neither time nor room, with "No time yet" in
  // its place.
  stack.push_back(WSmallPanel(38, 38,
                              {colourBar(next, 3, 24), WPanelText(examDateText(next, examDateStyle),
                                                                  examDetail(next).value_or("No time yet"))}));
  return VStack(0, HorizontalAlignment::leading, std::move(stack));
}

View ExamsWidgetView::smallLayout(const Exam& next, const std::vector<Exam>& shown) const {
  // The length is in bytes: a subject of up to 22 starts on one line, from 23 on two. In UTF-8 an
  // accented letter counts as two or more.
  const int firstLines = next.subject.size() < 23 ? 1 : 2;
  // The variants go from the fullest to the tightest and the first that fits is taken, so their
  // order matters. The type is given up first, then the subject's second line.
  return examsFilled(ViewThatFits(Axis::vertical, {smallVariant(next, shown, firstLines, TypeLine::shown),
                                                   smallVariant(next, shown, 2, TypeLine::leftOut),
                                                   smallVariant(next, shown, 1, TypeLine::leftOut)}));
}

// Medium family.

View ExamsWidgetView::mediumRow(const Exam& exam) const {
  View when = HStack(4, VerticalAlignment::center,
                     {Text(examDateText(exam, "dMMM")), Spacer(2), Text(entry.countdownText(exam))});
  when.font(Font::system(11, FontWeight::semibold).monospacedDigit()).foregroundStyle(Theme::mutedColor());
  View subject = Text(exam.subject).font(Font::system(12.5, FontWeight::medium)).lineLimit(1);
  // The fixed height keeps the rows equal, whatever their text.
  return HStack(
             9, VerticalAlignment::center,
             {colourBar(exam, 3, 24), VStack(0, HorizontalAlignment::leading, {std::move(when), std::move(subject)})})
      .frame({.height = 36});
}

View ExamsWidgetView::mediumLayout(const Exam& next, const std::vector<Exam>& shown) const {
  View subject = Text(next.subject).font(Font::system(16, FontWeight::semibold)).tracking(-0.2);
  // A long subject wraps to two lines and may shrink to 0.8 of its size; the fixed vertical size
  // keeps the stack from squeezing it further.
  subject.lineLimit(2).minimumScaleFactor(0.8).fixedSize(Axis::vertical);
  Views meta{WMeta("calendar", examDateText(next, examDateStyle), 12)};
  if (const std::optional<std::string> detail = examDetail(next)) meta.push_back(WMeta("clock", *detail, 12));
  // This side takes the room left over by the column on the right, which has a fixed width of 136.
  View left = examsFilled(
      VStack(0, HorizontalAlignment::leading,
             {WLabel("Next exam"), heroCountdown(next, 26), std::move(subject), typeLine(next).padding(Edges::top, 1),
              Spacer(4), VStack(3, HorizontalAlignment::leading, std::move(meta))}));

  const std::vector<Exam> following = examsFollowing(shown, 3);
  Views right{WCaption(following.empty() ? "After that" : "Then").padding(Edges::bottom, 4)};
  if (following.empty()) right.push_back(examsMuted("No other exams", 12));
  Views rows;
  for (const Exam& exam : following) rows.push_back(mediumRow(exam).id(exam.id));
  // The inset of 12 is the row's bar of 3 plus its gap of 9, which is where the row's text begins.
  for (View& row : examsDivided(std::move(rows), 12)) right.push_back(std::move(row));
  // The next exam and three rows make four exams on view, so five shown give "+1 more". The 4 here
  // has to follow the count of 3 given to examsFollowing above.
  if (shown.size() >= 5) right.push_back(examsMuted("+" + std::to_string(shown.size() - 4) + " more", 11));
  View column = VStack(0, HorizontalAlignment::leading, std::move(right));
  column.frame({.width = 136, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  return HStack(16, VerticalAlignment::top, {std::move(left), std::move(column)});
}

// Large family.

View ExamsWidgetView::nextExamCard(const Exam& next) const {
  View subject = Text(next.subject).font(Font::system(17, FontWeight::semibold)).tracking(-0.2);
  subject.lineLimit(2).minimumScaleFactor(0.8);
  Views when{WMeta("calendar", examDateText(next, examDateStyle), 12)};
  // The time and the room are kept apart here, the room on a line of its own below, so examDetail,
  // which joins them, is not used. An end without a start is not shown.
  if (next.start) when.push_back(WMeta("clock", next.end ? *next.start + "\u2013" + *next.end : *next.start, 12));
  Views lines{std::move(subject), typeLine(next),
              HStack(10, VerticalAlignment::center, std::move(when)).padding(Edges::top, 2)};
  if (!next.room.empty()) lines.push_back(WMeta("mappin", next.room, 12));
  // The countdown keeps its own width, so a long subject is what wraps or shrinks.
  View card = HStack(12, VerticalAlignment::center,
                     {colourBar(next, 4, 62), VStack(2, HorizontalAlignment::leading, std::move(lines)), Spacer(),
                      heroCountdown(next, 30).fixedSize()});
  // The padding has to come before the panel's background, so that the background covers it.
  card.padding(12).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return panelBackground(card, Shape::roundedRectangle(14), Theme::elevatedColor());
}

View ExamsWidgetView::largeRow(const Exam& exam) const {
  // The lambdas hold the exam by reference, which is fine as they are called within this method
  // and not stored in a view.
  const auto tileLine = [&exam](std::string_view style, double size) {
    return Text(examDateText(exam, style)).font(Font::system(size, FontWeight::semibold).monospacedDigit());
  };
  const auto mutedTileLine = [&tileLine](std::string_view style, double size) {
    View line = tileLine(style, size);
    line.uppercased().foregroundStyle(Theme::mutedColor());
    return line;
  };
  View tile =
      VStack(-1, HorizontalAlignment::center, {mutedTileLine("EEE", 9), tileLine("d", 17), mutedTileLine("MMM", 9)});
  // One width for every tile lines up the bars and subjects of all rows.
  tile.frame({.width = 30});
  Views about;
  if (!exam.type.empty()) about.push_back(Text(exam.type).foregroundStyle(accent).widgetAccentable());
  if (const std::optional<std::string> detail = examDetail(exam))
    about.push_back(Text(*detail).monospacedDigit().foregroundStyle(Theme::mutedColor()));
  // The font and the line limit are set on the row, so the type and the detail share them; an exam
  // with neither leaves the row empty.
  View aboutLine =
      HStack(5, VerticalAlignment::center, std::move(about)).font(Font::system(11, FontWeight::medium)).lineLimit(1);
  View text =
      VStack(1, HorizontalAlignment::leading,
             {Text(exam.subject).font(Font::system(13, FontWeight::medium)).lineLimit(1), std::move(aboutLine)});
  View countdown = Text(entry.countdownText(exam)).font(Font::system(11, FontWeight::semibold).monospacedDigit());
  countdown.foregroundStyle(Theme::mutedColor()).lineLimit(1).fixedSize();
  return HStack(10, VerticalAlignment::center,
                {std::move(tile), colourBar(exam, 3, 30), std::move(text), Spacer(), std::move(countdown)})
      .frame({.height = 46});
}

// One candidate for largeLayout: `count` limits the rows below the card, and the closing "more"
// line adapts to it.
View ExamsWidgetView::largeContent(const Exam& next, const std::vector<Exam>& shown, std::size_t count) const {
  const int thisWeek = thisWeekCount();
  const std::string toGo = std::to_string(shown.size()) + " to go";
  Views stack{
      WLabel("Exams", std::nullopt, thisWeek >= 1 ? std::to_string(thisWeek) + " this week \u00B7 " + toGo : toGo),
      nextExamCard(next).padding(Edges::top, 8)};
  const std::vector<Exam> following = examsFollowing(shown, count);
  stack.push_back(
      WCaption(following.empty() ? "After that" : "Later").padding(Edges::top, 12).padding(Edges::bottom, 2));
  if (following.empty()) {
    stack.push_back(examsMuted("No other exams coming up.", 12).padding(Edges::top, 4));
    // Past results fill the space only when no exam follows, the configuration asks for grades and
    // there are some; at most three are listed.
    if (const std::vector<Exam> results = latestResults(); config.grades.value && !results.empty()) {
      stack.push_back(WCaption("Latest results").padding(Edges::top, 14).padding(Edges::bottom, 4));
      Views rows;
      for (std::size_t index = 0; index < std::min<std::size_t>(results.size(), 3); ++index)
        rows.push_back(resultRow(results[index]).id(results[index].id));
      stack.push_back(VStack(8, HorizontalAlignment::leading, std::move(rows)));
    }
  } else {
    Views rows;
    for (const Exam& exam : following) rows.push_back(largeRow(exam).id(exam.id));
    for (View& row : examsDivided(std::move(rows), 50)) stack.push_back(std::move(row));
  }
  // The card and the rows are what is on view. With seven exams and four rows, 7 − 4 − 1 = 2 more;
  // the variant with two rows says 4. The condition also keeps the unsigned subtraction from
  // wrapping.
  if (shown.size() > following.size() + 1)
    stack.push_back(examsMuted("+" + std::to_string(shown.size() - following.size() - 1) + " more in Quorvel", 11));
  return examsFilled(VStack(0, HorizontalAlignment::leading, std::move(stack)));
}

View ExamsWidgetView::largeLayout(const Exam& next, const std::vector<Exam>& shown) const {
  // Tries four rows, then three, then two. With three exams or fewer, all candidates are the same,
  // as no more than two exams follow the first.
  return examsFilled(ViewThatFits(
      Axis::vertical, {largeContent(next, shown, 4), largeContent(next, shown, 3), largeContent(next, shown, 2)}));
}

}  // namespace quorvel
