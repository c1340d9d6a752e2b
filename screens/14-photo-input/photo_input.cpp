#include "screens/14-photo-input/photo_input.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/worker_pool.h"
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
  const ScopedBlockingCall blocking("reading a picked file");
  std::ifstream stream(file.path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return bytes;
}

namespace {

// On a worker: everything between the file and the picture a screen takes.
PickedPicture pictureIn(const PickedFile& file, std::optional<int> maximumWidth) {
  const std::optional<std::string> bytes = readPickedFile(file);
  if (!bytes) return {.problem = PickedPicture::Problem::unreadable};
  ImageRef picture = Image::decode(*bytes);
  if (!picture) return {.problem = PickedPicture::Problem::notAPicture, .byteCount = bytes->size()};
  if (maximumWidth) picture = picture->downscaledToWidth(*maximumWidth);
  return {.picture = std::move(picture), .byteCount = bytes->size()};
}

}  // namespace

Awaitable<PickedPicture> readPicture(PickedFile file, std::optional<int> maximumWidth) {
  std::function<PickedPicture()> reading = [file = std::move(file), maximumWidth] {
    return pictureIn(file, maximumWidth);
  };
  co_return co_await WorkerPool::shared().run(std::move(reading));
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
  WeakAppModel model;

  void report(std::string_view message) const {
    if (const std::shared_ptr<AppModel> owner = model.lock()) owner->flashToast(std::string(message), problemSeconds);
    if (callbacks.onProblem) callbacks.onProblem(std::string(message));
  }

  void deliver(ImageRef picture) const {
    if (repeatWindow.get() && repeatWindow.get()->isPending()) {
      photoLog().info("ignored a repeated delivery");
      // The start already came: a caller showing progress since then must stop.
      if (callbacks.onFailure) callbacks.onFailure();
      return;
    }
    // Just past 1.5 s: a picture exactly 1.5 s after the last one is still a repeat.
    repeatWindow.set(std::make_shared<ScheduledWork>(Clock::shared().schedule(repeatSeconds + 0.001, [] {})));
    if (!callbacks.crop) {
      if (callbacks.onImage) callbacks.onImage(std::move(picture));
      return;
    }
    model.start([pendingCrop = pendingCrop, picture = std::move(picture)]() -> Awaitable<void> {
      co_await Clock::shared().sleep(cropDelaySeconds);
      pendingCrop.set(picture);
    });
  }

  void accept(ImageRef picture) const {
    if (callbacks.onStart) callbacks.onStart();
    deliver(std::move(picture));
  }

  // A file from the importer or a drop: its problem is told in words.
  void load(const PickedFile& file) const {
    photoLog().info("load " + file.name);
    model.start(loaded(*this, file));
  }

  // A photo of the camera, which has no words for a photo it could not give.
  void takePhoto(const PickedFile& photo) const { model.start(photographed(*this, photo)); }

  // The screens' callbacks may hold the model: with the model gone meanwhile, the picture
  // goes nowhere.
  static Awaitable<void> loaded(Input input, PickedFile file) {
    const PickedPicture read = co_await readPicture(std::move(file), deliveredWidth);
    if (!input.model) co_return;
    if (read.problem == PickedPicture::Problem::unreadable) {
      photoLog().error("could not read the file");
      input.report(unreadablePictureText);
    } else if (read.problem == PickedPicture::Problem::notAPicture) {
      photoLog().error("not a picture (" + std::to_string(read.byteCount) + " bytes)");
      input.report(notAPictureText);
    } else {
      photoLog().info("delivering " + std::to_string(read.picture->width()) + "x" +
                      std::to_string(read.picture->height()));
      input.accept(read.picture);
    }
  }

  static Awaitable<void> photographed(Input input, PickedFile photo) {
    const PickedPicture read = co_await readPicture(std::move(photo), deliveredWidth);
    if (input.model && read.picture) input.accept(read.picture);
  }
};

}  // namespace

View PhotoInputModifier::apply(View content) const {
  return Component([modifier = *this, content = std::move(content)](ViewContext& context) mutable {
    const Input input{
        .callbacks = modifier,
        .repeatWindow = context.state("repeatWindow", std::shared_ptr<ScheduledWork>{}),
        .pendingCrop = context.state("pendingCrop", ImageRef{}),
        .model = WeakAppModel(context.environment().value<AppModelKey>()),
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
                   input.takePhoto(photo);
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
    result.fileImporter(
        importerShown, {FileType::image}, FileSelection::single, [input](const FileImportResult& answer) {
          photoLog().info("panel answered: " +
                          (answer.files.empty() ? (answer.failure.empty() ? std::string("cancelled") : answer.failure)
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
