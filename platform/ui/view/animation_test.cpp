/*
 * Checks the strings and durations handed to the page: keyword and Bézier easings, sampled
 * springs, and encoded transitions. The springs are tested by their properties, such as start,
 * end, overshoot and relative settling time, rather than by exact samples.
 */
#include "platform/ui/view/animation.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(AnimationTest, CurvesBecomeCssEasings) {
  struct Case {
    Animation animation;
    std::string easing;
  };
  const Case cases[] = {
      {Animation::easeOut(0.15), "ease-out"},
      {Animation::easeInOut(0.3), "ease-in-out"},
      {Animation::linear(1.3), "linear"},
      {Animation::timingCurve(0.32, 0.72, 0, 1, 0.42), "cubic-bezier(0.32,0.72,0,1)"},
  };
  for (const Case& testCase : cases) EXPECT_EQ(testCase.animation.cssEasing(), testCase.easing);
}

TEST(AnimationTest, ASpringIsASampledCurveThatSettlesAtOne) {
  const Animation spring = Animation::spring(0.5, 0.85);
  const std::string easing = spring.cssEasing();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(easing.rfind("linear(0,", 0), 0u) << easing;
  EXPECT_EQ(easing.substr(easing.size() - 3), ",1)") << easing;
  EXPECT_GT(spring.playDuration(), 0.4);
  EXPECT_LT(spring.playDuration(), 2.0);
  // Less damping rings longer; a quicker response settles sooner.
  EXPECT_GT(Animation::spring(0.5, 0.6).playDuration(), spring.playDuration());
  EXPECT_LT(Animation::spring(0.18, 1.0).playDuration(), Animation::spring(0.5, 1.0).playDuration());
}

TEST(AnimationTest, AnUnderdampedSpringOvershoots) {
  const std::string easing = Animation::spring(0.4, 0.7).cssEasing();
  bool overshoots = false;
  // Skips the 7 characters of "linear(". Each number then ends at a comma or at the closing
  // bracket, after which the position reaches the end of the string and the loop stops.
  std::size_t position = 7;
  while (position < easing.size()) {
    const std::size_t next = easing.find_first_of(",)", position);
    // With damping 0.7 the spring peaks near 1.046, well above this limit.
    if (std::stod(easing.substr(position, next - position)) > 1.001) overshoots = true;
    position = next + 1;
  }
  EXPECT_TRUE(overshoots) << easing;
}

TEST(TransitionTest, CombinedAndAsymmetricTransitionsEncodeForThePage) {
  // The opacity comes first although it was combined last, because the encoder writes its keys in
  // a fixed order.
  EXPECT_EQ(Transition::scale(0.94).combined(Transition::opacity()).insertion.encoded(), "o:0;s:0.94;ax:0.5;ay:0.5");
  const Transition pages = Transition::asymmetric(Transition::move(Edge::trailing), Transition::move(Edge::leading));
  EXPECT_EQ(pages.insertion.encoded(), "m:trailing");
  EXPECT_EQ(pages.removal.encoded(), "m:leading");
  EXPECT_EQ(Transition::offset(0, 12).removal.encoded(), "y:12");
}

}  // namespace
}  // namespace quorvel
