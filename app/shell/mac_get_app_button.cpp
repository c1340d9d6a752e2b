/*
 * Builds the tile from two sibling buttons over the app model: the wide one sets the flag that
 * opens the panel, the small cross sets the stored flag that dismisses the tile. Neither shows or
 * hides a view itself; that is left to the code that reads the flags.
 */
#include "app/shell/mac_get_app_button.h"

#include "app/model/app_model_key.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View cross(AppModel& model) {
  View mark = views::Image("xmark");
  mark.font(Font::system(8, FontWeight::bold))
      .foregroundStyle(Theme::backgroundColor().opacity(0.75))
      .frame({.width = 20, .height = 20});
  View button = Button(std::move(mark), [&model] {
    // The flag changes inside the animation, so the view that drops the tile in answer does so
    // over 0.2 seconds.
    withAnimation(Animation::easeOut(0.2), [&model] { model.setGetAppButtonDismissed(true); });
  });
  buttonStyle(button, "custom");
  button.accessibilityLabel("Hide this button").help("Hide this button").padding(EdgeInsets{5, 0, 0, 6});
  return button;
}

}  // namespace

View MacGetAppButton(double radius) {
  return Component([radius](ViewContext& context) {
    AppModel& model = appModel(context);
    View words = VStack(0, HorizontalAlignment::leading, {
        Text("Get the").font(Font::system(10, FontWeight::medium)).opacity(0.75),
        Text("iPhone app").font(Font::system(16, FontWeight::semibold)),
    });
    View label = HStack(10, VerticalAlignment::center, {
        views::Image("apple.logo").font(Font::system(21, FontWeight::medium)),
        std::move(words),
        Spacer(0),
    });
    label.foregroundStyle(Theme::backgroundColor())
        .padding(EdgeInsets{0, 16, 0, 30})
        .frame({.maxWidth = infinity, .minHeight = 58})
        .background(Theme::foregroundColor(), Shape::roundedRectangle(radius));
    View button = Button(std::move(label), [&model] { model.getAppOpen.set(true); });
    buttonStyle(button, "custom");
    // The cross lies beside the tile's button, not inside it: a page cannot hold a button in a button.
    View tile = ZStack(Alignment::topTrailing(), {std::move(button), cross(model)});
    tile.padding(EdgeInsets{0, 10, 10, 10}).help("Get Quorvel on your iPhone");
    return tile;
  });
}

}  // namespace quorvel
