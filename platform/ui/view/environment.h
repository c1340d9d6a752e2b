#pragma once
// Environment values flow down the view tree: what the device reports (size,
// wide, idiom), the system version setting, appearance and the app's own keys.
// A view writes a value for everything below it with `.environment(...)`.
//
//   struct HourHeightKey { using Value = double; static Value defaultValue() { return 0; } };
//   view.environment<HourHeightKey>(54);
//   double hourHeight = context.environment().value<HourHeightKey>();

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace quorvel {

enum class Idiom : std::uint8_t { phone, tablet, desktop };
enum class ScenePhase : std::uint8_t { active, inactive, background };
enum class ControlSize : std::uint8_t { mini, small, regular, large, extraLarge };
// How a widget is drawn: its own colours, or the system's accent tint or vibrant look.
enum class WidgetRenderingMode : std::uint8_t { fullColor, accented, vibrant };
// The size a widget is drawn in: three on the home screen, three accessories on the lock screen.
enum class WidgetFamily : std::uint8_t {
  systemSmall,
  systemMedium,
  systemLarge,
  accessoryCircular,
  accessoryRectangular,
  accessoryInline
};
// Whether the device has a pointer (a mouse or trackpad), which makes it a desktop.
enum class Pointer : std::uint8_t { none, present };
enum class DynamicTypeSize : std::uint8_t { xSmall, small, medium, large, xLarge, xxLarge, xxxLarge };

// The platform version the layer behaves as. Both sides of every version test are
// built; the host takes the value from its settings.
inline constexpr int defaultSystemVersion = 26;

struct Environment {
  Size windowSize{390, 844};
  bool isWide = false;
  Idiom idiom = Idiom::phone;
  int systemVersion = defaultSystemVersion;
  ColorScheme colorScheme = ColorScheme::light;
  // The standard-theme trait; set by the widgets, which keep the standard colours in the neutral appearance.
  bool standardThemeTrait = false;
  ScenePhase scenePhase = ScenePhase::active;
  bool reduceMotion = false;
  // The page's window fills the screen (the browser's full screen).
  bool windowFullScreen = false;
  DynamicTypeSize dynamicTypeSize = DynamicTypeSize::large;
  bool isEnabled = true;
  ControlSize controlSize = ControlSize::regular;
  WidgetRenderingMode widgetRenderingMode = WidgetRenderingMode::fullColor;
  WidgetFamily widgetFamily = WidgetFamily::systemSmall;
  // Dismisses the presentation this view is inside; empty outside one.
  std::function<void()> dismiss;
  // Opens a URL: app routes go to the app, the rest to the browser.
  std::function<void(const std::string&)> openURL;

  ColorTraits colorTraits() const { return {colorScheme, standardThemeTrait}; }

  // Wide means wider than tall; a pointer means the desktop idiom.
  static Environment forDevice(Size windowSize, Pointer pointer, int systemVersion = defaultSystemVersion);

  template <class Key>
  const typename Key::Value& value() const {
    auto found = custom.find(keyId<Key>());
    if (found == custom.end()) {
      static const typename Key::Value fallback = Key::defaultValue();
      return fallback;
    }
    return *static_cast<const typename Key::Value*>(found->second.value.get());
  }
  template <class Key>
  void set(typename Key::Value newValue) {
    using Value = typename Key::Value;
    CustomValue& entry = custom[keyId<Key>()];
    entry.value = std::make_shared<Value>(std::move(newValue));
    if constexpr (std::equality_comparable<Value>)
      entry.equal = [](const void* one, const void* other) {
        return *static_cast<const Value*>(one) == *static_cast<const Value*>(other);
      };
    else entry.equal = nullptr;
  }

  // Whether `other` holds the same values, for a view that keeps what it made from this one.
  // Closures cannot be compared: two count as the same when both are set or both are not. A
  // key's value without equality is the same only as itself.
  bool sameValues(const Environment& other) const;

private:
  struct CustomValue {
    std::shared_ptr<const void> value;
    bool (*equal)(const void*, const void*) = nullptr;
  };
  template <class Key>
  static const void* keyId() {
    static const char tag = 0;
    return &tag;
  }
  std::map<const void*, CustomValue> custom;
};

}  // namespace quorvel
