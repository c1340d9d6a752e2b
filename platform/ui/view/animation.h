#pragma once
// Animation curves and insert/remove transitions. The page plays them as CSS
// transitions and Web Animations; a spring becomes a sampled `linear()` easing
// over the time the spring needs to settle.
//
//   withAnimation(Animation::spring(0.5, 0.85), [&] { showToast.set(true); });
//   Text("Saved").transition(Transition::move(Edge::bottom).combined(Transition::opacity()))

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/geometry.h"

namespace quorvel {

struct Animation {
  enum class Curve : std::uint8_t { linear, easeIn, easeOut, easeInOut, timingCurve, spring };

  Curve curve = Curve::easeInOut;
  double duration = 0.35;
  double delay = 0;
  // Control points of a timing curve.
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  // Spring response (seconds) and damping fraction.
  double response = 0.5;
  double damping = 0.825;
  // Plays again and again until the next change of the property; with `autoreverses`
  // every other run goes backwards.
  bool repeatsForever = false;
  bool autoreverses = true;
  friend bool operator==(const Animation&, const Animation&) = default;

  static Animation spring(double response = 0.5, double dampingFraction = 0.825);
  static Animation easeOut(double duration = 0.35);
  static Animation easeIn(double duration = 0.35);
  static Animation easeInOut(double duration = 0.35);
  static Animation linear(double duration = 0.35);
  static Animation timingCurve(double x1, double y1, double x2, double y2, double duration);

  Animation delayed(double seconds) const;
  Animation repeatForever(bool autoreverses = true) const;

  // Seconds the page animates for; a spring's is the time until it settles within 0.1 %.
  double playDuration() const;
  // A CSS easing function: keyword, cubic-bezier() or, for springs, a sampled linear().
  std::string cssEasing() const;
  // How the page repeats it: "" (once), "alternate" or "restart".
  std::string repeatMode() const;
};

// What an inserted view comes in from and a removed view goes out to.
struct TransitionEffect {
  double opacity = 1;
  double scale = 1;
  UnitPoint anchor{};
  std::optional<Edge> moveEdge{};
  double offsetX = 0;
  double offsetY = 0;
  friend bool operator==(const TransitionEffect&, const TransitionEffect&) = default;

  // "o:0;s:0.9;m:bottom" for the page.
  std::string encoded() const;
};

struct Transition {
  TransitionEffect insertion;
  TransitionEffect removal;
  friend bool operator==(const Transition&, const Transition&) = default;

  static Transition opacity();
  static Transition move(Edge edge);
  static Transition scale(double from, UnitPoint anchor = UnitPoint::center());
  static Transition offset(double x, double y);
  static Transition asymmetric(const Transition& insertion, const Transition& removal);
  Transition combined(const Transition& other) const;
};

}  // namespace quorvel
