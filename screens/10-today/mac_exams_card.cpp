/*
 * Builds the exams card from the model each time its component runs. The start of the current day
 * is read once and used both to ask the exam store for coming exams and to count the days on the
 * tiles, so the two agree on what today is. The list is cut to `count`, and each exam left becomes
 * a button that opens its sheet. The tile and the subtitle parse the exam's date string
 * separately, and both cope with one that doesn't parse. An empty list gives a single row that
 * switches tabs instead.
 */
#include "screens/10-today/mac_exams_card.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/mac_home.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Inclusive: a tile at 7 days has the accent, one at 8 does not.
constexpr int urgentDays = 7;

View dayTile(std::optional<int> days) {
  // The check on `days` guards the dereference, so a tile without a date is never urgent. Zero and
  // below also pass the bound, which gives "Today" the accent too.
  const bool urgent = days && *days <= urgentDays;
  // This dash stays when there is no day count, and `second` then stays empty, so the tile has one
  // line.
  std::string first = "\u2013";
  double size = 17;
  std::optional<std::string> second;
  // Zero and below share one label. The word is wider than a number in the fixed 40-wide tile,
  // hence size 11 instead of 17.
  if (days && *days <= 0) {
    first = "Today";
    size = 11;
  } else if (days) {
    first = std::to_string(*days);
    second = *days == 1 ? "day" : "days";
  }
  Views lines{Text(first).font(Font::system(size, FontWeight::bold).monospacedDigit())};
  if (second) lines.push_back(Text(*second).font(Font::system(9, FontWeight::medium)));
  View tile = VStack(-2, HorizontalAlignment::center, std::move(lines));
  tile.foregroundStyle(urgent ? Theme::accentForegroundColor() : Theme::foregroundColor())
      .frame({.width = 40, .height = 40})
      .background(urgent ? Theme::shared().accentColor() : Theme::elevatedColor(), Shape::roundedRectangle(10));
  return tile;
}

View examRow(AppModel& model, const Exam& exam, Date today) {
  View subject = Text(exam.subject).font(Font::system(TextStyle::subheadline).weight(FontWeight::semibold));
  subject.lineLimit(2).multilineTextAlignment(HorizontalAlignment::leading);
  View label = HStack(12, VerticalAlignment::center, {
      dayTile(MacExamsCard::daysLeft(exam, today)),
      VStack(2, HorizontalAlignment::leading, {
          std::move(subject),
          Text(MacExamsCard::subtitle(exam))
              .font(Font::system(TextStyle::footnote))
              .foregroundStyle(Theme::mutedColor())
              .lineLimit(1),
      }),
      Spacer(0),
      views::Image("chevron.right")
          .font(Font::system(TextStyle::caption).weight(FontWeight::semibold))
          .foregroundStyle(Theme::mutedColor()),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .frame({.maxWidth = infinity})
      .padding(Edges::horizontal, 14)
      .frame({.height = 66});
  // The action holds its own copy of the exam, because the list that `body()` loops over is gone
  // by the time of a tap. The model is held by reference and has to outlive the button.
  View button = buttonStyle(
      Button(std::move(label), [&model, exam] { model.presentSheet(AppSheet{AppSheet::Exam{.exam = exam}}); }),
      PressStyle{});
  button.frame({.maxWidth = infinity});
  return button;
}

}  // namespace

std::optional<int> MacExamsCard::daysLeft(const Exam& exam, Date today) {
  const std::optional<Date> date = dayFormatter().parse(exam.date);
  if (!date) return std::nullopt;
  return Calendar::current().daysBetween(today, *date);
}

std::string MacExamsCard::subtitle(const Exam& exam) {
  // Built on the first call and shared by the later ones.
  static const DateFormat dayText = DateFormat::skeleton("EEEdMMM");
  std::vector<std::string> parts;
  // The parts are independent, so a date that doesn't parse just drops out: "nope" with start
  // "09:00" and room "A1" gives "09:00 · A1".
  if (const std::optional<Date> date = dayFormatter().parse(exam.date)) parts.push_back(dayText.format(*date));
  if (exam.start) parts.push_back(*exam.start);
  if (!exam.room.empty()) parts.push_back(exam.room);
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : " \u00B7 ") + part;
  return joined;
}

View MacExamsCard::body() const {
  // `count` is copied into the closure because the card itself is usually a temporary, as in
  // `MacExamsCard{.count = 3}.body()`, and `this` would dangle.
  return Component([count = count](ViewContext& context) {
    AppModel& model = appModel(context);
    const Date today = model.clock->dayStart(0);
    std::vector<Exam> exams = model.exams.upcoming(today);
    // Clamping comes before the cast: -1 cast directly would become a huge size and let the whole
    // list through. The size check keeps `resize` from padding a short list with blank exams.
    if (exams.size() > static_cast<std::size_t>(std::max(count, 0)))
      exams.resize(static_cast<std::size_t>(std::max(count, 0)));
    Views rows;
    if (exams.empty())
      rows.push_back(buttonStyle(Button(MacRow{.icon = "graduationcap",
                                               .title = "No exams coming up",
                                               .subtitle = "Add them from a photo or a PDF",
                                               .accent = Theme::mutedColor()}
                                            .body(),
                                        [&model] { model.selectTab(AppTab::exams); }),
                                 PressStyle{})
                         .frame({.maxWidth = infinity}));
    for (const Exam& exam : exams) {
      // Dividers go only between rows: three exams get two.
      if (!rows.empty()) rows.push_back(RowDivider(66));
      rows.push_back(examRow(model, exam, today).id(exam.id));
    }
    return VStack(8, HorizontalAlignment::leading, {
        MacSectionTitle{.text = "Exams"}.body(),
        cardSurface(VStack(0, HorizontalAlignment::center, std::move(rows)).frame({.maxWidth = infinity}),
                    Theme::surfaceColor(), 20),
    });
  });
}

}  // namespace quorvel
