#include "screens/14-photo-input/photo_input.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/model/app_model_key.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/ui/view/view_context.h"

namespace quorvel {

namespace {

using namespace views;

constexpr int deliveredWidth = 1600;
constexpr double repeatSeconds = 1.5;
constexpr double problemSeconds = 4.5;

const Log& photoLog() {
  static const Log log{"app.quorvel", "PhotoInput"};
  return log;
}

std::optional<std::string> readPickedFile(const PickedFile& file) {
  std::ifstream stream(file.path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return bytes;
}

// What one showing of the modifier works with.
struct Input {
  PhotoInputModifier callbacks;
  State<double> lastDelivery;
  AppModel* model = nullptr;

  void report(std::string_view message) const {
    if (model) model->flashToast(std::string(message), problemSeconds);
    if (callbacks.onProblem) callbacks.onProblem(std::string(message));
  }

  void deliver(ImageRef picture) const {
    // Elapsed time, not the instant: under a pinned instant every picture after the
    // first would count as a repeat.
    const double now = Clock::shared().elapsedSeconds();
    if (now - lastDelivery.get() <= repeatSeconds) {
      photoLog().info("ignored a repeated delivery");
      return;
    }
    lastDelivery.set(now);
    if (callbacks.onImage) callbacks.onImage(std::move(picture));
  }

  void accept(ImageRef picture) const {
    if (callbacks.onStart) callbacks.onStart();
    deliver(downscaledToWidth(picture, deliveredWidth));
  }

  void load(const PickedFile& file) const {
    const std::optional<std::string> bytes = readPickedFile(file);
    if (!bytes) {
      photoLog().error("could not read the file");
      report(unreadablePictureText);
      return;
    }
    ImageRef picture = Image::decode(*bytes);
    if (!picture) {
      photoLog().error("not a picture (" + std::to_string(bytes->size()) + " bytes)");
      report(notAPictureText);
      return;
    }
    accept(std::move(picture));
  }
};

}  // namespace

ImageRef downscaledToWidth(const ImageRef& image, int maximumWidth) {
  if (!image || image->width() <= maximumWidth) return image;
  const int height = std::max(1, static_cast<int>(std::lround(double(image->height()) * maximumWidth / image->width())));
  return image->resized(maximumWidth, height);
}

View PhotoInputModifier::apply(View content) const {
  return Component([modifier = *this, content = std::move(content)](ViewContext& context) mutable {
    const Input input{
        .callbacks = modifier,
        .lastDelivery = context.state("lastDelivery", -std::numeric_limits<double>::infinity()),
        .model = context.environment().value<AppModelKey>(),
    };
    State<bool> filesFallback = context.state("filesFallback", false);
    const Binding<bool> files = modifier.showFiles.value_or(filesFallback.binding());
    const Binding<bool> library = modifier.showLibrary;
    const Binding<bool> importerShown([library, files] { return library.get() || files.get(); },
                                      [library, files](bool shown) {
                                        if (shown) return;
                                        library.set(false);
                                        files.set(false);
                                      });
    const Binding<bool> camera = modifier.showCamera;
    View result = content;
    result.fullScreenCover(camera, [input, camera] {
      return CameraView(
          [input, camera](const PickedFile& photo) {
            camera.set(false);
            if (std::optional<std::string> bytes = readPickedFile(photo)) {
              if (ImageRef picture = Image::decode(*bytes)) input.accept(std::move(picture));
            }
          },
          [camera] { camera.set(false); })
          .id("camera");
    });
    result.fileImporter(importerShown, {FileType::image}, false, [input](const FileImportResult& answer) {
      if (!answer.files.empty()) {
        input.load(answer.files.front());
      } else if (!answer.failure.empty()) {
        photoLog().error("panel failed: " + answer.failure);
        input.report(unreadablePictureText);
      }
    });
    result.dropDestination({
        .acceptedTypes = {FileType::image, FileType::pdf},
        .enabled = modifier.acceptsDrops,
        .onFiles = [input](const std::vector<PickedFile>& dropped) {
          if (dropped.empty()) input.report(unreadablePictureText);
          else input.load(dropped.front());
        },
    });
    return result;
  });
}

}  // namespace quorvel
