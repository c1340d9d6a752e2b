#include "widgets/kit/shortcut_tiles.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

Fill WAccentFill::resolve(const Environment& environment) { return wAccent(environment); }

namespace {

struct AnswerLook {
  const char* symbol;
  const char* word;
  DynamicColor content;
};

View answerButton(const AnswerLook& look, Fill fill, bool accentable, std::function<Awaitable<void>()> perform, double size, bool labels) {
  Views parts{views::Image(look.symbol).font(Font::system(size * 0.36, FontWeight::bold))};
  if (labels) parts.push_back(Text(look.word).font(Font::system(12, FontWeight::semibold)));
  View face = HStack(4, VerticalAlignment::center, std::move(parts));
  face.foregroundStyle(look.content);
  if (labels) face.frame({.height = size}).padding(Edges::horizontal, 12);
  else face.frame({.width = size, .height = size});
  View capsule = Capsule().fill(std::move(fill));
  if (accentable) capsule.widgetAccentable();
  face.background(std::move(capsule), Alignment::center()).accessibilityLabel(look.word);
  return IntentButton(std::move(face), std::move(perform));
}

}  // namespace

View answerButtons(std::function<Awaitable<void>()> yes, std::function<Awaitable<void>()> no, double size, bool labels) {
  return Component([yes = std::move(yes), no = std::move(no), size, labels](ViewContext& context) {
    const AnswerLook decline{"xmark", "Decline", Theme::foregroundColor()};
    const AnswerLook accept{"checkmark", "Accept", Theme::accentForegroundColor()};
    return HStack(labels ? 6 : 8, VerticalAlignment::center, {
        answerButton(decline, Theme::elevatedColor(), false, no, size, labels),
        answerButton(accept, WAccentFill::resolve(context.environment()), true, yes, size, labels),
    });
  });
}

}  // namespace quorvel
