/*
 * Builds the widgets' controls from glyphs, texts and accent shapes. Each public function returns
 * a Component that reads the accent from the environment when drawn. Tiles and capsules end in a
 * Link to the action's route, whereas the answer buttons end in an IntentButton that runs a given
 * coroutine. WInvite reuses WActionCapsule for its action.
 */
#include "widgets/kit/shortcut_tiles.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

Fill WAccentFill::resolve(const Environment& environment) { return wAccent(environment); }

namespace {

std::string appURL(WAction action) { return "quorvel://" + std::string(route(action)); }

// How one answer looks. The pointers are not owned and are set from string literals, which outlive
// any view.
struct AnswerLook {
  const char* symbol;
  const char* word;
  DynamicColor content;
  bool accentable = false;
};

// The word is used even when `labels` is false, as the accessibility label, so a button showing
// just a symbol can still be read out.
View answerButton(const AnswerLook& look, Fill fill, std::function<Awaitable<void>()> perform, double size,
                  bool labels) {
  Views parts{views::Image(look.symbol).font(Font::system(size * 0.36, FontWeight::bold))};
  if (labels) parts.push_back(Text(look.word).font(Font::system(12, FontWeight::semibold)));
  View face = HStack(4, VerticalAlignment::center, std::move(parts));
  face.foregroundStyle(look.content);
  // With words the height is fixed and the width follows the text plus 12 points on each side.
  // Without them the face is square, which makes the capsule behind it a circle.
  if (labels) face.frame({.height = size}).padding(Edges::horizontal, 12);
  else face.frame({.width = size, .height = size});
  View capsule = Capsule().fill(std::move(fill));
  // The capsule is marked, not the face, so the symbol and word stay out of the accent group and
  // stand out against it.
  if (look.accentable) capsule.widgetAccentable();
  face.background(std::move(capsule), Alignment::center()).accessibilityLabel(look.word);
  return IntentButton(std::move(face), std::move(perform));
}

}  // namespace

View answerButtons(std::function<Awaitable<void>()> yes, std::function<Awaitable<void>()> no, double size,
                   Caption words) {
  const bool labels = words == Caption::shown;
  return Component([yes = std::move(yes), no = std::move(no), size, labels](ViewContext& context) {
    const AnswerLook decline{.symbol = "xmark", .word = "Decline", .content = Theme::foregroundColor()};
    const AnswerLook accept{
        .symbol = "checkmark", .word = "Accept", .content = Theme::accentForegroundColor(), .accentable = true};
    // `no` and `yes` are copied, not moved, because the component keeps them for when it is drawn
    // again.
    return HStack(labels ? 6 : 8, VerticalAlignment::center, {
        answerButton(decline, Theme::elevatedColor(), no, size, labels),
        answerButton(accept, WAccentFill::resolve(context.environment()), yes, size, labels),
    });
  });
}

View WActionTile(WAction action, double size, Caption title, double glyphShare) {
  return Component([action, size, title, glyphShare](ViewContext& context) {
    // At size 46 and a share of 0.5 the glyph is 23 points wide, in a tile with corners of 15.64.
    View glyph = QuorGlyph(glyphKind(action), 1.9).frame({.width = size * glyphShare, .height = size * glyphShare});
    glyph.foregroundStyle(wAccent(context.environment())).widgetAccentable();
    // The panel comes after this frame so that it covers the full square and not just the glyph.
    View tile = glyph.frame({.width = size, .height = size});
    panelBackground(tile, Shape::roundedRectangle(size * 0.34), Theme::elevatedColor());
    Views parts{std::move(tile)};
    if (title == Caption::shown) {
      View caption = Text(std::string(shortTitle(action))).font(Font::system(15, FontWeight::medium));
      parts.push_back(caption.foregroundStyle(Theme::mutedColor()).lineLimit(1).minimumScaleFactor(0.7));
    }
    View stack = VStack(5, HorizontalAlignment::center, std::move(parts)).frame({.maxWidth = infinity});
    // The link wraps the whole stack, so the caption opens the app as well as the tile.
    return Link(std::move(stack), appURL(action));
  });
}

View WActionCapsule(WAction action, std::optional<std::string> text, double height) {
  return Component([action, text = std::move(text), height](ViewContext& context) {
    View glyph = QuorGlyph(glyphKind(action), 2.2).frame({.width = height * 0.46, .height = height * 0.46});
    // Only an absent text falls back to the short title; a present but empty one is shown as it
    // is.
    View caption = Text(text.value_or(std::string(shortTitle(action)))).font(Font::system(12, FontWeight::semibold));
    View row = HStack(6, VerticalAlignment::center, {std::move(glyph), std::move(caption)});
    row.foregroundStyle(Theme::accentForegroundColor())
        .lineLimit(1)
        .padding(Edges::horizontal, 13)
        .frame({.height = height})
        .background(Capsule().fill(WAccentFill::resolve(context.environment())), Alignment::center());
    return Link(std::move(row), appURL(action));
  });
}

View WInvite(QuorGlyphKind glyph, std::string title, std::string subtitle, std::optional<WAction> action,
             std::optional<std::string> actionText, InviteSize size) {
  const bool compact = size == InviteSize::compact;
  // Copies the arguments, since the lambda runs after WInvite has returned.
  return Component([=](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    const double glyphSide = compact ? 22 : 26;
    const double circle = compact ? 42 : 48;
    View shownGlyph = QuorGlyph(glyph, 1.9).frame({.width = glyphSide, .height = glyphSide});
    shownGlyph.foregroundStyle(accent).widgetAccentable();
    shownGlyph.frame({.width = circle, .height = circle})
        .background(Circle().fill(accent.opacity(0.13)), Alignment::center());
    View shownTitle = Text(title).font(Font::system(compact ? 15 : 16, FontWeight::semibold)).tracking(-0.3);
    // The fixed vertical size lets the title keep the height of its lines when space is short,
    // rather than being cut.
    shownTitle.lineLimit(2).minimumScaleFactor(0.8).fixedSize(Axis::vertical);
    View shownSubtitle = Text(subtitle).font(Font::system(compact ? 11 : 12, FontWeight::medium));
    shownSubtitle.foregroundStyle(Theme::mutedColor())
        .lineLimit(compact ? 2 : 3)
        .minimumScaleFactor(0.85)
        .fixedSize(Axis::vertical)
        .padding(Edges::top, 2);
    Views parts{std::move(shownGlyph), Spacer(6), std::move(shownTitle), std::move(shownSubtitle)};
    // The capsule needs both an action and the regular size; an action given to a compact prompt
    // is ignored. An absent `actionText` is passed on, and the capsule then picks the short title.
    if (action && !compact) parts.push_back(WActionCapsule(*action, actionText, 30).padding(Edges::top, 10));
    return VStack(0, HorizontalAlignment::leading, std::move(parts))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::bottomLeading()});
  });
}

}  // namespace quorvel
