#include "platform/ui/host/view_session.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

TEST(ViewSessionTest, AnAnimationBegunBeforeASessionExistedIsNotItsFirstFrames) {
  Observed<bool> shown{false};
  const auto root = [&](ViewContext&) { return Text(shown.get() ? "Shown" : "Hidden"); };
  ViewSession earlier(root, Environment{});
  std::vector<std::optional<Animation>> earlierFrames;
  earlier.onFrame = [&](const ViewFrame& frame) { earlierFrames.push_back(frame.animation); };
  earlier.render();
  withAnimation(Animation::spring(0.5, 0.85), [&] { shown.set(true); });

  ViewSession later(root, Environment{});
  std::vector<std::optional<Animation>> laterFrames;
  later.onFrame = [&](const ViewFrame& frame) { laterFrames.push_back(frame.animation); };
  later.render();
  earlier.render();
  ASSERT_EQ(laterFrames.size(), 1u);
  EXPECT_FALSE(laterFrames[0]);
  ASSERT_EQ(earlierFrames.size(), 2u);
  EXPECT_EQ(earlierFrames[1], Animation::spring(0.5, 0.85));
}

}  // namespace
}  // namespace quorvel
