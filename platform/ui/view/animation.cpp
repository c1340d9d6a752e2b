/*
 * Builds animation and transition values and writes them as the strings the page plays. A spring
 * is simulated once to find how long it takes to settle; that time becomes its duration, and the
 * easing later samples the same spring over it. Transitions are pairs of effects, one for
 * insertion and one for removal, which are combined half by half and encoded as short key and
 * value lists.
 */
#include "platform/ui/view/animation.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// Position of a spring released from 0 towards 1, at time `t` seconds.
double springPosition(double response, double damping, double t) {
  const double omega = 2 * std::numbers::pi / response;
  // A damping of 1 would make the damped frequency below zero and divide by it, so the critically
  // damped formula takes over. Larger values use it too and therefore move just like 1.
  if (damping >= 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
  const double dampedOmega = omega * std::sqrt(1 - damping * damping);
  const double decay = std::exp(-damping * omega * t);
  return 1 - decay * (std::cos(dampedOmega * t) + damping * omega / dampedOmega * std::sin(dampedOmega * t));
}

// Returns one step past the last sample that is more than 0.1 % away from 1. The scan can't stop
// at the first close sample, because an underdamped spring passes through 1 and swings out again.
// It covers 10 seconds, so a spring still moving then gets a duration of about 10.
double springSettleTime(double response, double damping) {
  constexpr double step = 1.0 / 240;
  constexpr double tolerance = 0.001;
  double lastOutside = 0;
  for (double t = 0; t < 10; t += step)
    if (std::fabs(1 - springPosition(response, damping, t)) > tolerance) lastOutside = t;
  return lastOutside + step;
}

// Views name their springs in their bodies, so the same few are made on every render;
// finding when one settles takes a few thousand samples.
double cachedSpringSettleTime(double response, double damping) {
  struct Settled {
    double response;
    double damping;
    double seconds;
  };
  // The list is per thread and so needs no lock. Once it holds 16 springs, the one added first
  // makes room for the next.
  constexpr std::size_t capacity = 16;
  thread_local std::vector<Settled> settled;
  for (const Settled& known : settled)
    if (known.response == response && known.damping == damping) return known.seconds;
  const double seconds = springSettleTime(response, damping);
  if (settled.size() == capacity) settled.erase(settled.begin());
  settled.push_back({response, damping, seconds});
  return seconds;
}

}  // namespace

Animation Animation::spring(double response, double dampingFraction) {
  Animation animation;
  animation.curve = Curve::spring;
  animation.response = response;
  animation.damping = dampingFraction;
  // The response and damping stay stored beside the duration because cssEasing() computes the
  // curve from them again.
  animation.duration = cachedSpringSettleTime(response, dampingFraction);
  return animation;
}

Animation Animation::easeOut(double duration) { return {.curve = Curve::easeOut, .duration = duration}; }
Animation Animation::easeIn(double duration) { return {.curve = Curve::easeIn, .duration = duration}; }
Animation Animation::easeInOut(double duration) { return {.curve = Curve::easeInOut, .duration = duration}; }
Animation Animation::linear(double duration) { return {.curve = Curve::linear, .duration = duration}; }

Animation Animation::timingCurve(double x1, double y1, double x2, double y2, double duration) {
  return {.curve = Curve::timingCurve, .duration = duration, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

// Works on a copy, so calls can be chained and the original keeps its own delay.
Animation Animation::delayed(double seconds) const {
  Animation animation = *this;
  animation.delay = seconds;
  return animation;
}

Animation Animation::repeatForever(bool reverses) const {
  Animation animation = *this;
  animation.repeatsForever = true;
  animation.autoreverses = reverses;
  return animation;
}

// Covers a single run, without the delay or any repeats.
double Animation::playDuration() const { return duration; }

std::string Animation::repeatMode() const {
  // Checked first because autoreverses is true by default, even for an animation that plays once.
  if (!repeatsForever) return {};
  return autoreverses ? "alternate" : "restart";
}

std::string Animation::cssEasing() const {
  switch (curve) {
    case Curve::linear: return "linear";
    case Curve::easeIn: return "ease-in";
    case Curve::easeOut: return "ease-out";
    case Curve::easeInOut: return "ease-in-out";
    case Curve::timingCurve:
      return "cubic-bezier(" + cssNumber(x1) + "," + cssNumber(y1) + "," + cssNumber(x2) + "," + cssNumber(y2) + ")";
    case Curve::spring: {
      constexpr int samples = 40;
      std::string easing = "linear(";
      // Gives 41 evenly spaced points, which is how CSS reads linear() stops without percentages.
      // With a duration of 0.8, index 10 samples the spring at 0.2 seconds. The page has to play
      // the easing over this same duration, or the spring runs at the wrong speed.
      for (int index = 0; index <= samples; ++index) {
        if (index) easing += ",";
        // The curve ends exactly at rest, whatever the last sample says.
        easing += index == samples ? "1" : cssNumber(springPosition(response, damping, duration * index / samples));
      }
      return easing + ")";
    }
  }
  return "ease";
}

// Writes just what differs from the neutral effect, so a default effect gives an empty string. The
// anchor has no meaning without a scale and is written only with one.
std::string TransitionEffect::encoded() const {
  std::string text;
  auto add = [&text](const char* key, const std::string& value) {
    if (!text.empty()) text += ';';
    text += key;
    text += ':';
    text += value;
  };
  if (opacity != 1) add("o", cssNumber(opacity));
  if (scale != 1) {
    add("s", cssNumber(scale));
    add("ax", cssNumber(anchor.x));
    add("ay", cssNumber(anchor.y));
  }
  if (moveEdge) {
    // Indexed by the numeric value of the edge, so the order here has to follow the enum's.
    static constexpr const char* names[] = {"top", "leading", "bottom", "trailing"};
    add("m", names[static_cast<int>(*moveEdge)]);
  }
  if (offsetX != 0) add("x", cssNumber(offsetX));
  if (offsetY != 0) add("y", cssNumber(offsetY));
  return text;
}

Transition Transition::opacity() {
  TransitionEffect faded{.opacity = 0};
  return {faded, faded};
}

Transition Transition::move(Edge edge) {
  TransitionEffect moved{.moveEdge = edge};
  return {moved, moved};
}

Transition Transition::scale(double from, UnitPoint anchor) {
  TransitionEffect scaled{.scale = from, .anchor = anchor};
  return {scaled, scaled};
}

Transition Transition::offset(double x, double y) {
  TransitionEffect shifted{.offsetX = x, .offsetY = y};
  return {shifted, shifted};
}

// Keeps the insertion half of the first and the removal half of the second; the other two halves
// are dropped.
Transition Transition::asymmetric(const Transition& insertion, const Transition& removal) {
  return {insertion.insertion, removal.removal};
}

namespace {
// Opacities and scales multiply and offsets add, so a neutral second effect changes nothing. An
// anchor or edge can't be blended: the second's replaces the first's, but the anchor only if the
// second scales. A scale of 0.94 combined with a fade thus keeps its own anchor and gets opacity
// 0.
TransitionEffect combine(TransitionEffect first, const TransitionEffect& second) {
  first.opacity *= second.opacity;
  if (second.scale != 1) {
    first.scale *= second.scale;
    first.anchor = second.anchor;
  }
  if (second.moveEdge) first.moveEdge = second.moveEdge;
  first.offsetX += second.offsetX;
  first.offsetY += second.offsetY;
  return first;
}
}  // namespace

Transition Transition::combined(const Transition& other) const {
  return {combine(insertion, other.insertion), combine(removal, other.removal)};
}

}  // namespace quorvel
