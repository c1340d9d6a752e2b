#include "screens/10-today/mac_next_day_card.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/schedule_store.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/mac_home.h"
#include "screens/10-today/today_texts.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View itemRow(AppModel& model, const ClassItem& item) {
  const Font footnoteMedium = Font::system(TextStyle::footnote).weight(FontWeight::medium);
  Views texts{Text(item.subject).font(Font::system(TextStyle::body).weight(FontWeight::medium)).lineLimit(1)};
  if (item.span)
    texts.push_back(Text("Until " + item.span->endLabel())
                        .font(footnoteMedium)
                        .foregroundStyle(Theme::shared().accentColor())
                        .lineLimit(1));
  if (!item.room.empty())
    texts.push_back(Text(item.room).font(footnoteMedium).foregroundStyle(Theme::mutedColor()).lineLimit(1));
  View bar = Capsule().fill(item.displayColor());
  bar.frame({.width = 3, .height = 36});
  View time =
      Text(classTimeText(item)).font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit());
  time.lineLimit(1)
      .minimumScaleFactor(0.8)
      .foregroundStyle(Theme::mutedColor())
      .frame({.width = 48, .alignment = Alignment::leading()});
  View label = HStack(16, VerticalAlignment::center, {
      std::move(bar),
      std::move(time),
      VStack(0, HorizontalAlignment::leading, std::move(texts)),
      Spacer(0),
      views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor()),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .frame({.maxWidth = infinity})
      .padding(Edges::horizontal, 16)
      .frame({.height = 60});
  View button = buttonStyle(Button(std::move(label), [&model, item] { model.openItemEditor(item); }), PressStyle{});
  button.frame({.maxWidth = infinity});
  return button;
}

}  // namespace

View MacNextDayCard::body() const {
  return Component([label = label, date = date](ViewContext& context) {
    AppModel& model = appModel(context);
    std::vector<ClassItem> items = model.schedule.classesOn(date);
    sortClassItems(items);
    Views rows;
    for (const ClassItem& item : items) {
      if (!rows.empty()) rows.push_back(RowDivider(20));
      rows.push_back(itemRow(model, item).id(item.id));
    }
    View heading = Text(label).font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2);
    heading.frame({.height = 36, .maxWidth = infinity, .alignment = Alignment::bottomLeading()}).accessibilityHeader();
    return VStack(8, HorizontalAlignment::leading, {
        std::move(heading),
        cardSurface(VStack(0, HorizontalAlignment::center, std::move(rows)).frame({.maxWidth = infinity}),
                    Theme::surfaceColor(), 20),
    });
  });
}

}  // namespace quorvel
