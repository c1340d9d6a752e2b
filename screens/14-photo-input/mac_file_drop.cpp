#include "screens/14-photo-input/mac_file_drop.h"

#include "app/model/app_model_key.h"
#include "platform/runtime/log.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double failureToastSeconds = 4.5;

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
    AppModel* model = context.environment().value<AppModelKey>();
    View view = content;
    view.dropDestination({
        .acceptedTypes = {FileType::any},
        .enabled = drop.enabled,
        .onTargeted = [targeted, target = drop.externalTarget](bool now) {
          if (now) dropLog().info("drop entered");
          targeted.set(now);
          if (target) target->set(now);
        },
        .onFiles = [drop, targeted, model](const std::vector<PickedFile>& files) {
          dropLog().info("perform drop");
          targeted.set(false);
          if (drop.externalTarget) drop.externalTarget->set(false);
          std::vector<std::filesystem::path> copies;
          for (const PickedFile& file : files) copies.emplace_back(file.path);
          dropLog().info("drop gave " + std::to_string(copies.size()) + " file(s)");
          if (!copies.empty()) {
            if (drop.onURLs) drop.onURLs(std::move(copies));
          } else if (drop.onFail) {
            drop.onFail();
          } else if (model) {
            model->flashToast(std::string(fileDropFailureText), failureToastSeconds);
          }
        },
    });
    const bool highlighted = targeted.get() && drop.enabled && !drop.externalTarget;
    view.overlay(highlighted ? highlight(drop.label) : EmptyView())
        .animation(Animation::easeOut(0.15), highlighted ? "targeted" : "idle");
    return view;
  });
}

}  // namespace quorvel
