#include "widgets/campus/student_id_widget_view.h"

#include "intents/campus_configurations.h"
#include "model/shared_storage.h"
#include "platform/runtime/clock.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/campus/student_card_artwork.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

constexpr int soonDays = 30;

}  // namespace

std::optional<StoredCard> loadStoredCard() { return loadStored<StoredCard>(StoredCard::storageKey); }

StudentIDWidgetView::Status StudentIDWidgetView::statusLine() const {
  if (!card || !card->hasCard) return {"Add your card"};
  const std::optional<Date> expiry = card->details.expiryDate();
  const std::optional<int> days = card->details.daysLeft();
  // An expiry that is absent or cannot be read still leaves a card to open, so the line says
  // nothing about validity.
  if (!expiry || !days) return {"Tap to unlock"};
  if (*days < 0) return {"Expired", true};
  // The limit is inclusive: 30 days left is still counted down and highlighted, 31 falls through
  // to the month and year. The day of expiry reads "0 days", as only negative counts are expired.
  if (*days <= soonDays) return {"Expires in " + std::to_string(*days) + (*days == 1 ? " day" : " days"), true};
  return {"Valid \u00B7 " + DateFormat::skeleton("MMMy").format(*expiry)};
}

// The details are used even when hasCard is false, and only an empty name is replaced; one made of
// spaces is shown.
std::string StudentIDWidgetView::shownName() const {
  return card && !card->details.name.empty() ? card->details.name : "Student Name";
}

std::string StudentIDWidgetView::shownNumber() const {
  return card && !card->details.number.empty() ? card->details.number : "12345678";
}

View StudentIDWidgetView::body() const {
  // The lambda holds finished values and not `this`, because StudentIDWidget calls body() on a
  // temporary that may be gone when the component is built.
  return Component([status = statusLine(), name = shownName(), number = shownNumber()](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    View line = Text(status.text).font(Font::system(12, FontWeight::medium));
    line.foregroundStyle(status.highlighted ? accent : Theme::mutedColor())
        .lineLimit(1)
        .minimumScaleFactor(0.8)
        .padding(Edges::top, 2);
    View glyph = views::Image("faceid").font(Font::system(22, FontWeight::regular));
    glyph.foregroundStyle(accent).widgetAccentable().padding(Edges::bottom, 2);
    return VStack(0, HorizontalAlignment::leading, {
        WStudentCard(name, number),
        Spacer(8),
        HStack(8, VerticalAlignment::bottom, {
            VStack(0, HorizontalAlignment::leading, {WSmallTitle("Student ID", 1), std::move(line)}),
            Spacer(0),
            std::move(glyph),
        }),
    });
  });
}

View StudentIDWidget(const QuorConfigEntry& entry, WidgetFamily) {
  const StudentIDConfig config = configurationOf<StudentIDConfig>(entry.config);
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "card",
                    [] { return StudentIDWidgetView{.card = loadStoredCard()}.body(); });
}

}  // namespace quorvel
