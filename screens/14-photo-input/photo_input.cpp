#include "screens/14-photo-input/photo_input.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/model/app_model_key.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/mac_file_drop.h"
#include "screens/22-profile/avatar_crop_view.h"

namespace quorvel {

namespace {

using namespace views;

constexpr int deliveredWidth = 1600;
constexpr double repeatSeconds = 1.5;
constexpr double problemSeconds = 4.5;
constexpr double cropDelaySeconds = 0.45;
constexpr double avatarMaxZoom = 5;
constexpr double avatarSide = 512;

const Log& photoLog() {
  static const Log log{"app.quorvel", "PhotoInput"};
  return log;
}

}  // namespace

std::optional<std::string> readPickedFile(const PickedFile& file) {
  std::ifstream stream(file.path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return bytes;
}

namespace {

// What one showing of the modifier works with.
struct Input {
  PhotoInputModifier callbacks;
  // Pending for 1.5 s after an accepted delivery. A delay rather than a comparison of
  // instants, so that the guard also ends under a clock pinned to one instant.
  State<std::shared_ptr<ScheduledWork>> repeatWindow;
  // The picture waiting in the crop editor; the editor shows while there is one.
  State<ImageRef> pendingCrop;
  AppModel* model = nullptr;

  void report(std::string_view message) const {
    if (model) model->flashToast(std::string(message), problemSeconds);
    if (callbacks.onProblem) callbacks.onProblem(std::string(message));
  }

  void deliver(ImageRef picture) const {
    if (repeatWindow.get() && repeatWindow.get()->isPending()) {
      photoLog().info("ignored a repeated delivery");
      return;
    }
    // Just past 1.5 s: a picture exactly 1.5 s after the last one is still a repeat.
    repeatWindow.set(std::make_shared<ScheduledWork>(Clock::shared().schedule(repeatSeconds + 0.001, [] {})));
    if (!callbacks.crop) {
      if (callbacks.onImage) callbacks.onImage(std::move(picture));
      return;
    }
    Task::start([pendingCrop = pendingCrop, picture = std::move(picture)]() -> Awaitable<void> {
      co_await Clock::shared().sleep(cropDelaySeconds);
      pendingCrop.set(picture);
    });
  }

  void accept(ImageRef picture) const {
    if (callbacks.onStart) callbacks.onStart();
    deliver(picture->downscaledToWidth(deliveredWidth));
  }

  void load(const PickedFile& file) const {
    photoLog().info("load " + file.name);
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
    photoLog().info("delivering " + std::to_string(picture->width()) + "x" + std::to_string(picture->height()));
    accept(std::move(picture));
  }
};

}  // namespace

View PhotoInputModifier::apply(View content) const {
  return Component([modifier = *this, content = std::move(content)](ViewContext& context) mutable {
    const Input input{
        .callbacks = modifier,
        .repeatWindow = context.state("repeatWindow", std::shared_ptr<ScheduledWork>{}),
        .pendingCrop = context.state("pendingCrop", ImageRef{}),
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
    if (modifier.crop) {
      const State<ImageRef> pending = input.pendingCrop;
      // The system taking the cover down clears the picture like "Cancel" does.
      const Binding<bool> cropping([pending] { return pending.get() != nullptr; },
                                   [pending](bool shown) {
                                     if (!shown) pending.set(nullptr);
                                   });
      result.fullScreenCover(cropping, [input, pending] {
        return AvatarCropView{.image = pending.get(),
                              .onDone =
                                  [input, pending](ImageRef square) {
                                    pending.set(nullptr);
                                    if (input.callbacks.onImage) input.callbacks.onImage(std::move(square));
                                  },
                              .onCancel = [pending] { pending.set(nullptr); },
                              .maxZoom = avatarMaxZoom,
                              .outputSide = avatarSide}
            .body()
            .id("avatar-crop");
      });
    }
    result.fileImporter(importerShown, {FileType::image}, false, [input](const FileImportResult& answer) {
      photoLog().info("panel answered: " + (answer.files.empty() ? (answer.failure.empty() ? std::string("cancelled") : answer.failure)
                                                                 : answer.files.front().name));
      if (!answer.files.empty()) {
        input.load(answer.files.front());
      } else if (!answer.failure.empty()) {
        photoLog().error("panel failed: " + answer.failure);
        input.report(unreadablePictureText);
      }
    });
    // The first dropped file is read; one that is no picture is refused in words there.
    return MacFileDrop{.enabled = modifier.acceptsDrops,
                       .label = "Drop a photo",
                       .externalTarget = modifier.dropTargeted,
                       .onFail = [input] { input.report(unreadablePictureText); },
                       .onURLs =
                           [input](std::vector<std::filesystem::path> dropped) {
                             const std::filesystem::path& first = dropped.front();
                             input.load(PickedFile{.name = first.filename().string(), .path = first.string()});
                           }}
        .apply(std::move(result));
  });
}

}  // namespace quorvel
