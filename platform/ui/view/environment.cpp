/*
 * Derives an environment from what the device reports, and decides whether two environments are
 * equal enough for a view to keep its earlier result. A field added to Environment must be added
 * to the comparison by hand.
 */
#include "platform/ui/view/environment.h"

namespace quorvel {

Environment Environment::forDevice(Size windowSize, Pointer pointer, int systemVersion) {
  Environment environment;
  environment.windowSize = windowSize;
  environment.isWide = windowSize.width > windowSize.height;
  // A pointer wins over the window's shape; without one, 1024 by 768 is a tablet, and a square
  // window counts as a phone.
  environment.idiom =
      pointer == Pointer::present ? Idiom::desktop : (environment.isWide ? Idiom::tablet : Idiom::phone);
  environment.systemVersion = systemVersion;
  return environment;
}

bool Environment::sameValues(const Environment& other) const {
  const auto sameClosure = [](const auto& one, const auto& another) {
    return static_cast<bool>(one) == static_cast<bool>(another);
  };
  if (windowSize != other.windowSize || isWide != other.isWide || idiom != other.idiom ||
      systemVersion != other.systemVersion || colorScheme != other.colorScheme ||
      standardThemeTrait != other.standardThemeTrait || scenePhase != other.scenePhase ||
      reduceMotion != other.reduceMotion || windowFullScreen != other.windowFullScreen ||
      dynamicTypeSize != other.dynamicTypeSize || isEnabled != other.isEnabled || controlSize != other.controlSize ||
      widgetRenderingMode != other.widgetRenderingMode || widgetFamily != other.widgetFamily ||
      !sameClosure(dismiss, other.dismiss) || !sameClosure(openURL, other.openURL) ||
      custom.size() != other.custom.size())
    return false;
  // The sizes are already known to match, so both ordered maps can be walked in step without
  // running past the end.
  for (auto one = custom.begin(), another = other.custom.begin(); one != custom.end(); ++one, ++another) {
    if (one->first != another->first) return false;
    if (one->second.value == another->second.value) continue;
    // Equal keys mean equal value types, which the casts inside equal rely on.
    if (!one->second.equal || !one->second.equal(one->second.value.get(), another->second.value.get())) return false;
  }
  return true;
}

}  // namespace quorvel
