/*
 * Reads the done count, the expanded flag and the accent from the model and theme once per render
 * and passes them down, so the header's count, bar and wording agree. Taps go back through the
 * model: the header flips tutorialCollapsed in the onboarding state, an open row starts its step,
 * and the hide button, added only when every step is done, hides the card. No state is held here,
 * so a tap changes the card by changing the model.
 */
#include "screens/10-today/tutorial_card.h"

#include <algorithm>
#include <cctype>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/tutorial_step.h"
#include "platform/ui/view/views.h"
#include "stores/onboarding_store.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Derived from the step array, so the count text, the bar and the finished checks follow when a
// step is added. It is also the divisor in progressBar, so the array must not be empty.
constexpr int stepCount = static_cast<int>(allTutorialSteps.size());

// Built on the first call and shared after that. The header tap and the card surface both use it,
// so the chevron, list and background move on one curve.
const Animation& foldSpring() {
  static const Animation spring = Animation::spring(0.5, 1.0);
  return spring;
}

// Near-black or white, whichever reads on the accent, in each appearance.
DynamicColor textColorOn(const DynamicColor& accent) {
  return DynamicColor{readableForeground(accent.light), readableForeground(accent.dark)};
}

std::string countText(int done) { return std::to_string(done) + " of " + std::to_string(stepCount); }

// Picks the first open step in array order, not the one after the last done: with only the second
// step done it still names the first. The result is empty when no step is open.
std::string nextStepLine(const AppModel& model) {
  for (TutorialStep step : allTutorialSteps) {
    if (model.isTutorialStepDone(step)) continue;
    std::string name(title(step));
    // Lowers the first letter so the title reads on after the prefix: "Add your schedule" gives
    // "Next: add your schedule". The cast matters because tolower is undefined for a negative
    // char.
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return "Next: " + name;
  }
  return {};
}

View progressBar(int done, const DynamicColor& text) {
  // Without the cast this would be integer division, and 1 of 4 would give 0 instead of 0.25.
  const double fraction = static_cast<double>(done) / stepCount;
  // The closure needs a size and may run after this function has returned, so it captures copies
  // rather than references.
  View bar = GeometryReader([fraction, done, text](Size size) {
    View fill = Capsule().fill(text);
    // At a width of 200, 1 of 4 fills 50. The floor of 6 matches the bar's height, so a small fill
    // is still a full dot; with nothing done that dot would be misleading, so the opacity hides
    // it.
    fill.frame({.width = std::max(fraction * size.width, 6.0)}).opacity(done == 0 ? 0 : 1);
    return ZStack(Alignment::leading(), {Capsule().fill(text.opacity(0.2)), std::move(fill)});
  });
  bar.frame({.height = 6}).accessibilityHidden();
  return bar;
}

View header(AppModel& model, int done, bool expanded, const DynamicColor& text) {
  const bool finished = done == stepCount;
  const bool folded = !expanded && !finished;
  Views titleRow{
      Text(finished ? "You're all set" : "Tutorial")
          .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
          .tracking(-0.2),
      Spacer(0),
      Text(countText(done))
          .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit())
          .opacity(0.75),
  };
  if (!finished)
    titleRow.push_back(views::Image("chevron.down")
                           .font(Font::system(13, FontWeight::bold))
                           .opacity(0.75)
                           .rotationEffect(expanded ? 180 : 0));
  View titleLine = HStack(std::move(titleRow));
  titleLine.frame({.maxWidth = infinity});
  Views column{std::move(titleLine), progressBar(done, text)};
  if (!expanded)
    column.push_back(Text(finished ? "Everything is set up. Enjoy Quorvel." : nextStepLine(model))
                         .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                         .lineLimit(1)
                         .opacity(0.8));
  View label = VStack(8, HorizontalAlignment::leading, std::move(column));
  label.frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  // The closure keeps the values of the render that built it. Writing the old expanded value into
  // tutorialCollapsed is the toggle: an expanded card stores true and folds, a folded one stores
  // false and opens.
  View button = Button(std::move(label), [&model, done, expanded] {
    // A finished card keeps its button but has no list to unfold, so the tap must leave the saved
    // state alone.
    if (done == stepCount) return;
    views::withAnimation(foldSpring(), [&] {
      // Changes one field in a copy of the whole state, so the other onboarding values survive the
      // write.
      OnboardingState state = model.onboarding.state();
      state.tutorialCollapsed = expanded;
      model.onboarding.setState(std::move(state));
    });
  });
  views::buttonStyle(button, "custom");
  button.frame({.maxWidth = infinity})
      .accessibilityLabel("Tutorial, " + countText(done) + " done")
      .accessibilityHint(finished ? ""
                         : folded ? "Opens the tutorial"
                                  : "Folds the tutorial");
  return button;
}

View hideButton(AppModel& model, const DynamicColor& text) {
  View mark = views::Image("xmark").font(Font::system(14, FontWeight::bold));
  mark.frame({.width = 36, .height = 36}).background(Circle().fill(text.opacity(0.16)));
  View button = buttonStyle(Button(std::move(mark), [&model] { model.hideTutorial(); }), PressStyle{});
  button.accessibilityLabel("Hide tutorial");
  return button;
}

View stepRow(AppModel& model, TutorialStep step, const DynamicColor& text) {
  const bool done = model.isTutorialStepDone(step);
  View icon =
      views::Image(std::string(done ? "checkmark" : symbolName(step))).font(Font::system(15, FontWeight::semibold));
  // A done step swaps the colours: the checkmark takes the accent, which is also the card's
  // background, on a solid disc of the text colour.
  icon.foregroundStyle(done ? Theme::shared().accentColor() : text)
      .frame({.width = 32, .height = 32})
      .background(Circle().fill(done ? text : text.opacity(0.16)));
  Views texts{Text(std::string(title(step))).font(Font::system(TextStyle::body).weight(FontWeight::semibold))};
  if (!done)
    texts.push_back(Text(std::string(detail(step)))
                        .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                        .opacity(0.8)
                        .multilineTextAlignment(HorizontalAlignment::leading)
                        .fixedSize(Axis::vertical));
  Views row{std::move(icon), VStack(2, HorizontalAlignment::leading, std::move(texts)), Spacer(0)};
  if (!done) row.push_back(views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).opacity(0.75));
  View label = HStack(14, VerticalAlignment::center, std::move(row));
  label.frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(EdgeInsets{12, 18, 12, 18})
      .opacity(done ? 0.7 : 1);
  View button = buttonStyle(Button(std::move(label), [&model, step] { model.startTutorialStep(step); }), PressStyle{});
  // Disabling a done row keeps a tap from starting the step again. The spoken label is set by hand
  // because a done row shows no detail and its state is otherwise only an icon.
  button.frame({.maxWidth = infinity})
      .disabled(done)
      .accessibilityCombine()
      .accessibilityLabel(done ? std::string(title(step)) + ", done"
                               : std::string(title(step)) + ". " + std::string(detail(step)));
  return button;
}

View stepList(AppModel& model, const DynamicColor& text) {
  Views rows;
  for (TutorialStep step : allTutorialSteps) {
    // Dividers go before each row except the first, so four steps get three and none trails the
    // list.
    if (!rows.empty()) {
      View divider = Rectangle().fill(text.opacity(0.18));
      divider.frame({.height = 1}).padding(Edges::leading, 60);
      rows.push_back(std::move(divider));
    }
    rows.push_back(stepRow(model, step, text).id(std::string(rawValue(step))));
  }
  View list = VStack(0, HorizontalAlignment::center, std::move(rows));
  list.padding(Edges::bottom, 6).transition(Transition::opacity().combined(Transition::move(Edge::top)));
  return list;
}

}  // namespace

View TutorialCard::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const int done = model.tutorialDoneCount();
    const bool expanded = model.isTutorialExpanded();
    const DynamicColor accent = Theme::shared().accentColor();
    const DynamicColor text = textColorOn(accent);

    Views headerRow{header(model, done, expanded, text)};
    if (done == stepCount) headerRow.push_back(hideButton(model, text));
    View top = HStack(12, VerticalAlignment::center, std::move(headerRow));
    // The bottom padding drops from 16 to 10 when the list follows, since its first row brings 12
    // of its own.
    top.frame({.maxWidth = infinity}).padding(EdgeInsets{16, 18, expanded ? 10.0 : 16.0, 18});
    Views card{std::move(top)};
    if (expanded) card.push_back(stepList(model, text));

    View surface = VStack(0, HorizontalAlignment::center, std::move(card));
    // The animation key joins the fold state and the count, such as "folded-1", so a step
    // completed elsewhere animates the card just as a tap on the header does.
    surface.foregroundStyle(text)
        .background(accent, Shape::roundedRectangle(20))
        .clipShape(Shape::roundedRectangle(20))
        .animation(foldSpring(), std::string(expanded ? "expanded" : "folded") + "-" + std::to_string(done));
    return surface;
  });
}

}  // namespace quorvel
