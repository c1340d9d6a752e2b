#pragma once
// The full-screen editor that places a freshly chosen picture under a circle: the
// student drags and pinches it, and "Choose" returns the square around the circle as
// an `outputSide` × `outputSide` picture. The picture always covers that square: a move
// past the edge pins it there until the finger comes back. The editor stores nothing
// and never closes itself; its presenter (the photo input with cropping on) ends it in
// both callbacks.
//
//   AvatarCropView{.image = picked, .onDone = keep, .onCancel = close, .maxZoom = 5, .outputSide = 512}.body()

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/image/image.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct AvatarCropView {
  ImageRef image;
  std::function<void(ImageRef)> onDone;
  std::function<void()> onCancel;
  double maxZoom = 5;
  double outputSide = 512;

  View body() const;

  // The circle's diameter for an editor area `width` points wide: 40 less, at most 360.
  static double circleDiameter(double width);
  // How far the picture's centre may move from the circle's at `zoom` (the limits Lx, Ly):
  // as far as keeps the d × d square around the circle covered.
  static Size offsetLimits(Size picture, double diameter, double zoom);
  static Size clampedOffset(Size offset, Size picture, double diameter, double zoom);
  // Where "Choose" draws the picture in the output square, for an offset already clamped.
  static Rect targetRect(Size picture, double diameter, double zoom, Size offset, double outputSide);
  // The output square: the picture drawn into `targetRect` and nothing else.
  ImageRef renderCrop(double diameter, double zoom, Size offset) const;
};

}  // namespace quorvel
