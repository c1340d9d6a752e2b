/*
 * Edits the profile's name and photo in view states and writes them to the model on saving. The
 * states start empty and are filled from the model when the sheet appears; the text field, the
 * photo menu and the photo input then change those copies. Saving sets the profile, starts storing
 * the photo, reports it through the hook and closes the sheet. Leaving in another way writes
 * nothing, because no other path here touches the profile.
 */
#include "screens/22-profile/edit_profile_sheet.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/photo_input.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/quor_text_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// These states are handles that the closures copy, so the menu, the photo input and the save
// button all work on the same values. A null `photo` means no photo, either because none was
// stored or because it was removed.
struct Editing {
  State<std::string> name;
  State<ImageRef> photo;
  State<bool> showCamera;
  State<bool> showLibrary;
  State<bool> showFiles;
};

// Layers from back to front: the tinted circle, then the photo or the initials, then the camera
// strip along the bottom edge.
View avatarBadge(const AppModel& model, const Editing& editing) {
  Views layers{Circle().fill(Theme::shared().accentColor().opacity(0.2))};
  if (const ImageRef& photo = editing.photo.get()) {
    layers.push_back(BitmapImage(photo, ContentMode::fill).frame({.width = 80, .height = 80}));
  } else {
    // The stored name's initials only while the field is empty.
    const std::string& name = editing.name.get().empty() ? model.profile.profile().name : editing.name.get();
    layers.push_back(Text(initials(name))
                         .font(Font::system(26, FontWeight::semibold))
                         .foregroundStyle(Theme::foregroundColor())
                         .frame({.maxWidth = infinity, .maxHeight = infinity}));
  }
  layers.push_back(views::Image("camera.fill")
                       .font(Font::system(13, FontWeight::semibold))
                       .foregroundStyle(Theme::backgroundColor())
                       .frame({.maxWidth = infinity, .minHeight = 28})
                       .background(Theme::foregroundColor().opacity(0.45)));
  // Clipping comes last, so the square photo and the full-width strip are both cut to the circle.
  return ZStack(Alignment::bottom(), std::move(layers)).frame({.width = 80, .height = 80}).clipShape(Shape::circle());
}

View photoMenu(const AppModel& model, const Editing& editing) {
  Views items{Button(Label("Choose a picture\u2026", "photo"), [library = editing.showLibrary] { library.set(true); })};
  // Offered while there is a photo to remove. It clears the edited copy; the stored photo stays
  // until saving.
  if (editing.photo.get())
    items.push_back(Button(
        Label("Remove photo", "trash"), [photo = editing.photo] { photo.set(nullptr); }, ButtonRole::destructive));
  View menu = Menu(avatarBadge(model, editing), std::move(items));
  menu.accessibilityLabel("Change profile photo");
  return menu;
}

void save(AppModel& model, const Editing& editing) {
  // Starts from a copy of the current profile, so the fields this sheet does not edit are kept
  // when the whole profile is set again.
  Profile profile = model.profile.profile();
  profile.name = trimmedProfileName(editing.name.get());
  model.profile.setProfile(std::move(profile));
  // Every save rewrites the photo and reports it, also when it did not change.
  const ImageRef photo = editing.photo.get();
  const WeakAppModel owner(model);
  // Handed to the owner to run instead of being awaited, because this function is no coroutine and
  // goes straight on to close the sheet. After a removal the photo is null here and in the hook
  // below.
  owner.start(model.profile.storePhoto(photo));
  if (model.profile.onPhotoChange) model.profile.onPhotoChange(photo);
  // The sheet's id is needed to finish it, so this comes before the reset.
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
}

}  // namespace

std::string trimmedProfileName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  // No other character found means the name is empty or all blanks. Past this check the search
  // from the end must succeed, so it needs no test of its own.
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(" \t");
  // For " \tAna B " the first kept index is 2 and the last is 6, giving 5 characters: "Ana B".
  // Blanks inside the name stay.
  return std::string(name.substr(first, last - first + 1));
}

View EditProfileSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Editing editing{
        .name = context.state("name", std::string()),
        .photo = context.state("photo", ImageRef{}),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
    };
    View saveButton = buttonStyle(Button("Save", [&model, editing] { save(model, editing); }),
                                  PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
    // Tests the trimmed name, the same value that is saved, so a name of blanks cannot be stored.
    // It also keeps the button off until the name has been loaded.
    saveButton.disabled(trimmedProfileName(editing.name.get()).empty());
    View stack = VStack(0, HorizontalAlignment::center,
                        {photoMenu(model, editing).padding(Edges::bottom, 4),
                         Text(editing.photo.get() ? "Change photo" : "Add photo")
                             .font(Font::system(TextStyle::body))
                             .fontWeight(FontWeight::semibold)
                             .foregroundStyle(Theme::shared().accentColor())
                             .frame({.minHeight = 44}),
                         QuorTextField("Name", editing.name.binding(),
                                       {.contentType = "name",
                                        .capitalization = TextFieldOptions::Capitalization::words,
                                        .fill = Theme::backgroundColor(),
                                        .onSubmit = [] {}})
                             .padding(Edges::top, 4),
                         std::move(saveButton).padding(Edges::top, 16)});
    // Wraps the stack in the photo input, whose three flags are bound to the states above. The
    // picture it delivers replaces the edited copy and is not stored yet.
    stack = PhotoInputModifier{
        .showCamera = editing.showCamera.binding(),
        .showLibrary = editing.showLibrary.binding(),
        .showFiles = editing.showFiles.binding(),
        .crop = true,
        .onImage = [photo = editing.photo](ImageRef square) {
          photo.set(std::move(square));
        }}.apply(std::move(stack));
    // Until this runs the name is empty, so the badge falls back to the initials of the stored
    // name.
    stack.onAppear([&model, editing] {
      editing.name.set(model.profile.profile().name);
      editing.photo.set(model.profile.photo());
    });
    return stack;
  });
}

}  // namespace quorvel
