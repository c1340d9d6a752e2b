#include "ui/kit/glass_pair_button.h"

#include "platform/ui/view/views.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

View half(std::string symbol, std::string label, std::function<void()> action) {
  View face = views::Image(std::move(symbol)).font(Font::system(16)).foregroundStyle(Theme::foregroundColor());
  face.frame({.width = 38, .height = 44});
  View button = Button(std::move(face), std::move(action));
  button.accessibilityLabel(label).help(label);
  return button;
}

}  // namespace

View GlassPairButton(std::string leftSymbol, std::string rightSymbol, std::string leftLabel, std::string rightLabel,
                     std::function<void()> left, std::function<void()> right) {
  View line = Rectangle().fill(Theme::borderColor());
  line.frame({.width = 1, .height = 20});
  View pair = HStack(0, VerticalAlignment::center,
                     {half(std::move(leftSymbol), std::move(leftLabel), std::move(left)), std::move(line),
                      half(std::move(rightSymbol), std::move(rightLabel), std::move(right))});
  pair.glassEffect();
  return GlassRefresh(std::move(pair));
}

}  // namespace quorvel
