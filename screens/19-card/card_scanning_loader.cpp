/*
 * Draws the waiting view and keeps its step text in time with the wall clock. The component holds
 * two pieces of state: a sweep flag, set when the view appears, that sends the light band across,
 * and a tick that a background task raises after each step boundary. The tick's number itself is
 * not used. Raising it makes the component run again, and the step is then worked out afresh from
 * the clock, so a late wake-up cannot make the text drift.
 */
#include "screens/19-card/card_scanning_loader.h"

#include <cmath>

#include "platform/runtime/clock.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double stepSeconds = 1.1;
constexpr double sweepSeconds = 1.3;
constexpr double bandWidthFraction = 0.45;

// The band starts and ends outside the panel, so it enters and leaves unseen: on a card 350 wide
// it is 157.5 wide and moves from x = -157.5 to x = 350. cardDrawing clips it to the rounded
// corners.
View sweepingBand(bool sweep, Color accent) {
  return GeometryReader(
      [sweep, accent](Size card) {
        View band = Rectangle()
                        .fill(LinearGradient{{{Color::clear(), 0}, {accent.opacity(0.35), 0.5}, {Color::clear(), 1}},
                                             UnitPoint::leading(),
                                             UnitPoint::trailing()})
                        .frame({.width = card.width * bandWidthFraction, .height = card.height})
                        .offset(sweep ? card.width : -bandWidthFraction * card.width, 0);
        // Keyed by the text: the animation starts when sweep turns true and the key goes from
        // "start" to "sweep".
        band.animation(Animation::easeInOut(sweepSeconds).repeatForever(false), sweep ? "sweep" : "start");
        return ZStack(Alignment::topLeading(), {std::move(band)}).frame({.maxWidth = infinity, .maxHeight = infinity});
      },
      Size{350, 350 / cardAspectRatio});
}

View cardDrawing(bool sweep, ColorTraits traits) {
  const DynamicColor accent = Theme::shared().accentColor();
  return ZStack({
                    RoundedRectangle(16).fill(Theme::elevatedColor()),
                    sweepingBand(sweep, accent.resolved(traits)).clipShape(Shape::roundedRectangle(16)),
                    views::Image("creditcard").font(Font::system(34)).foregroundStyle(Theme::mutedColor()),
                    RoundedRectangle(16).strokeBorder(accent.opacity(0.4), StrokeStyle{.width = 1.5}),
                })
      .aspectRatio(cardAspectRatio)
      .padding(Edges::top, 24);
}

// Waking just after a boundary keeps rounding from showing the old step again.
constexpr double boundaryMargin = 0.001;

// Sleeps to the next step boundary of the wall clock, for ever; each wake-up changes the
// tick, so the step text is drawn again.
Awaitable<void> tickSteps(State<int> tick) {
  for (;;) {
    const double now = Clock::shared().now().secondsSinceReferenceDate;
    double intoStep = std::fmod(now, stepSeconds);
    // std::fmod keeps the sign of its first argument, so a time before the reference date gives a
    // negative remainder. At -0.5 s the correction makes it 0.6, and the sleep of 0.501 s ends
    // just past the boundary at 0.
    if (intoStep < 0) intoStep += stepSeconds;
    co_await Clock::shared().sleep(stepSeconds - intoStep + boundaryMargin);
    tick.set(tick.get() + 1);
  }
}

}  // namespace

std::optional<std::size_t> cardScanningStepIndex(Date now, std::size_t stepCount) {
  if (stepCount == 0) return std::nullopt;
  const double periods = std::floor(now.secondsSinceReferenceDate / stepSeconds);
  const auto count = static_cast<long long>(stepCount);
  // A C++ remainder can be negative, so the count is added before the second one: at -0.5 s
  // periods is -1, and with 4 steps the value goes -1, 3, 3. The count is signed because an
  // unsigned one would turn -1 into a huge number first.
  return static_cast<std::size_t>(((static_cast<long long>(periods) % count) + count) % count);
}

View CardScanningLoader(std::vector<std::string> steps) {
  return Component([steps = std::move(steps)](ViewContext& context) {
    State<bool> sweep = context.state("sweep", false);
    State<int> tick = context.state("tick", 0);
    // Reading the tick is what draws the loader again at each step boundary.
    static_cast<void>(tick.get());
    const std::optional<std::size_t> index = cardScanningStepIndex(Clock::shared().now(), steps.size());
    Views lines = {Text("Scanning your card")
                       .font(Font::system(TextStyle::title3))
                       .fontWeight(FontWeight::semibold)
                       .tracking(-0.2)};
    if (index) {
      lines.push_back(Text(steps[*index] + "…")
                          .font(Font::system(TextStyle::body))
                          .foregroundStyle(Theme::mutedColor())
                          .contentTransition(ContentTransition::opacity));
    }
    View timeline = VStack(6, HorizontalAlignment::center, std::move(lines));
    timeline.task([tick] { return tickSteps(tick); });
    return VStack(20, HorizontalAlignment::center,
                  {
                      cardDrawing(sweep.get(), context.environment().colorTraits()),
                      std::move(timeline),
                      ProgressView().tint(Theme::shared().accentColor()),
                  })
        .frame({.maxWidth = infinity})
        .accessibilityCombine()
        .accessibilityLabel("Scanning your card")
        .onAppear([sweep] { sweep.set(true); });
  });
}

}  // namespace quorvel
