#include "screens/14-photo-input/mac_file_drop.h"

#include <memory>

#include "app/model/app_model_key.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double fileDropToastSeconds = 4.5;
// A drag the page last reported longer ago than this has left without saying so.
constexpr double unseenSeconds = 1.0;
constexpr double expiryCheckSeconds = 0.3;

// When the page last reported the drag over the view: pending for a second after each
// report. A delay rather than an instant, so that it also runs out under a pinned clock.
struct LastSeen {
  ScheduledWork window;

  void renew() {
    window.cancel();
    window = Clock::shared().schedule(unseenSeconds, [] {});
  }
  bool isRecent() const { return window.isPending(); }
};

const Log& dropLog() {
  static const Log log{"app.quorvel", "PhotoInput"};
  return log;
}

View highlight(const std::string& label) {
  const DynamicColor accent = Theme::shared().accentColor();
  View badge = Label(label, "square.and.arrow.down");
  badge.font(Font::system(TextStyle::title3))
      .fontWeight(FontWeight::semibold)
      .foregroundStyle(accent)
      .padding(EdgeInsets{10, 18, 10, 18})
      .background(Theme::backgroundColor().opacity(0.9), Shape::capsule());
  View frame = RoundedRectangle(20).strokeBorder(accent, StrokeStyle{.width = 3, .dash = {10, 7}});
  frame.background(accent.opacity(0.08), Shape::roundedRectangle(20)).overlay(std::move(badge));
  frame.padding(10).allowsHitTesting(false).transition(Transition::opacity());
  return frame;
}

}  // namespace

View MacFileDrop::apply(View content) const {
  return Component([drop = *this, content = std::move(content)](ViewContext& context) {
    State<bool> targeted = context.state("targeted", false);
    // Held by pointer: a report of the drag renews it without drawing the view again.
    const std::shared_ptr<LastSeen> lastSeen = context.state("lastSeen", std::make_shared<LastSeen>()).get();
    AppModel* model = context.environment().value<AppModelKey>();
    const auto setTargeted = [targeted, target = drop.externalTarget](bool now) {
      if (targeted.get() == now) return;
      targeted.set(now);
      if (target) target->set(now);
    };
    View view = content;
    view.dropDestination({
        .acceptedTypes = {FileType::any},
        .enabled = drop.enabled,
        .onTargeted =
            [targeted, lastSeen, setTargeted](bool now) {
              if (now) {
                if (!targeted.get()) dropLog().info("drop entered");
                lastSeen->renew();
              }
              setTargeted(now);
            },
        .onFiles =
            [drop, model, setTargeted](const std::vector<PickedFile>& files) {
              dropLog().info("perform drop");
              setTargeted(false);
              std::vector<std::filesystem::path> copies;
              for (const PickedFile& file : files) copies.emplace_back(file.path);
              dropLog().info("drop gave " + std::to_string(copies.size()) + " file(s)");
              if (!copies.empty()) {
                if (drop.onURLs) drop.onURLs(std::move(copies));
              } else if (drop.onFail) {
                drop.onFail();
              } else if (model) {
                model->flashToast(std::string(fileDropFailureText), fileDropToastSeconds);
              }
            },
    });
    const bool highlighted = targeted.get() && drop.enabled && !drop.externalTarget;
    View overlay = highlighted ? highlight(drop.label) : EmptyView();
    // A drag whose leaving the page never reports clears by itself, 1.0 to 1.3 s after
    // its last report.
    overlay.task(targeted.get() ? "targeted" : "idle", [targeted, lastSeen, setTargeted]() -> Awaitable<void> {
      while (targeted.get()) {
        co_await Clock::shared().sleep(expiryCheckSeconds);
        if (!lastSeen->isRecent()) setTargeted(false);
      }
    });
    view.overlay(std::move(overlay)).animation(Animation::easeOut(0.15), highlighted ? "targeted" : "idle");
    return view;
  });
}

}  // namespace quorvel
