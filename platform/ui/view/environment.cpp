#include "platform/ui/view/environment.h"

namespace quorvel {

Environment Environment::forDevice(Size windowSize, bool hasPointer, int systemVersion) {
  Environment environment;
  environment.windowSize = windowSize;
  environment.isWide = windowSize.width > windowSize.height;
  environment.idiom = hasPointer ? Idiom::desktop : (environment.isWide ? Idiom::tablet : Idiom::phone);
  environment.systemVersion = systemVersion;
  return environment;
}

}  // namespace quorvel
