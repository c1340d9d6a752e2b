/*
 * Drives the edit-profile, delete-account and about-you sheets through a ViewTester and checks
 * what reaches the model, the shared files and the defaults. Each fixture presents its sheet on
 * the model first and then shows the view, so the tests can also see whether model.sheet is
 * cleared afterwards. Time is moved by hand through the fixture's clock, and the one backend call
 * is answered by a scripted service, so its test has to turn the loop until the reply has arrived.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/shared_storage.h"
#include "platform/runtime/blocking_call.h"
#include "platform/ui/view/view_node.h"
#include "screens/22-profile/about_you_sheet.h"
#include "screens/22-profile/delete_account_sheet.h"
#include "screens/22-profile/edit_profile_sheet.h"
#include "screens/22-profile/testing/profile_test_support.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using namespace views;
using testing::readSharedFile;
using testing::showProfileView;
using testing::turnUntil;

// Four bytes per pixel, each 0x60, alpha included; a 2 by 1 picture takes 8 bytes.
ImageRef greyPicture(int width, int height) {
  return Image::fromRgbaPixels(width, height, std::string(width * height * 4, '\x60'));
}

// Walks the resolved tree from the root and takes the first button that has a text equal to the
// title at any depth inside it. A missing button throws instead of returning false, so a wrong
// title cannot pass for a disabled button.
bool isEnabled(ViewTester& tester, const std::string& title) {
  const ResolvedNode* found = nullptr;
  std::function<void(const ResolvedNode&)> walk = [&](const ResolvedNode& node) {
    if (node.node->kind == NodeKind::button) {
      std::function<bool(const ResolvedNode&)> holds = [&](const ResolvedNode& inner) {
        if (inner.node->kind == NodeKind::text && inner.node->text == title) return true;
        for (const ResolvedNode& child : inner.children)
          if (holds(child)) return true;
        return false;
      };
      // Later matches are ignored: the walk goes on through the whole tree, but `found` is set
      // once.
      if (holds(node) && !found) found = &node;
    }
    for (const ResolvedNode& child : node.children) walk(child);
  };
  walk(*tester.viewSession().tree().root);
  if (!found) throw ViewNotFound("no button \"" + title + "\"");
  return found->enabled;
}

bool fileExists(const std::string& name) { return readSharedFile(name).has_value(); }

// --- Edit profile ---

class EditProfileSheetTest : public AppModelTest {
protected:
  // One entry for each onPhotoChange call, in order; a null entry reports that there is no photo.
  std::vector<ImageRef> reported;
  std::unique_ptr<ViewTester> tester;

  void SetUp() override {
    AppModelTest::SetUp();
    Profile profile = model->profile.profile();
    profile.name = "Ada Lovelace";
    model->profile.setProfile(profile);
    // Hooked up before the view is shown, so a report made while the sheet is being built would be
    // caught as well.
    model->profile.onPhotoChange = [this](const ImageRef& photo) { reported.push_back(photo); };
    model->presentSheet(AppSheet{AppSheet::Plain::editProfile});
    tester = showProfileView(*model, [](ViewContext&) { return EditProfileSheet(); });
  }
  // Leaves the tester with the crop editor open; the caller decides between "Choose" and "Cancel".
  void pickPicture(const ImageRef& picture) {
    EXPECT_TRUE(tester->exists(ViewTester::label("Change profile photo")));
    tester->tap(ViewTester::text("Choose a picture\u2026"));
    tester->chooseFiles({UploadedFile{.name = "me.png", .contentType = "image/png", .bytes = *picture->pngData()}});
    clock->advance(0.45);
    tester->settle();
  }
};

TEST_F(EditProfileSheetTest, TheInitialsFollowTheTypingAndABlankNameCannotBeSaved) {
  EXPECT_TRUE(tester->shows("AL"));
  EXPECT_TRUE(tester->shows("Add photo"));
  EXPECT_FALSE(tester->exists(ViewTester::text("Remove photo"))) << "no photo to remove";

  tester->type(ViewTester::label("Name"), "grace brewster hopper");
  // Initials come from the first and last words, in capitals: "grace brewster hopper" gives G and
  // H, and the middle word is skipped.
  EXPECT_TRUE(tester->shows("GH"));
  tester->type(ViewTester::label("Name"), "");
  EXPECT_TRUE(tester->shows("AL")) << "the stored name's while the field is empty";
  EXPECT_FALSE(isEnabled(*tester, "Save"));
  // A name of nothing but spaces and tabs counts as blank, just like the empty one above.
  tester->type(ViewTester::label("Name"), " \t  ");
  EXPECT_FALSE(isEnabled(*tester, "Save"));
  tester->type(ViewTester::label("Name"), " Grace  Hopper ");
  EXPECT_TRUE(isEnabled(*tester, "Save"));
  tester->tap(ViewTester::text("Save"));
  // Trimming works on the ends only, so the double space between the two words is kept.
  EXPECT_EQ(model->profile.profile().name, "Grace  Hopper");
  EXPECT_FALSE(model->sheet.get());
  EXPECT_EQ(reported, (std::vector<ImageRef>{nullptr})) << "every save reports the photo";
  EXPECT_FALSE(fileExists("profile.jpg"));
  // The same rule called directly: the outer tabs and the space go, while the line break in the
  // middle stays.
  EXPECT_EQ(trimmedProfileName("\tA\nB \t"), "A\nB");
}

TEST_F(EditProfileSheetTest, APickedPictureGoesThroughTheCropEditorAndIsStoredOnlyOnSave) {
  pickPicture(greyPicture(1600, 1200));
  EXPECT_TRUE(tester->shows("Move and scale"));
  tester->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(tester->shows("Move and scale"));
  EXPECT_TRUE(tester->shows("Add photo")) << "cancelling keeps the badge as it was";

  clock->advance(2);
  pickPicture(greyPicture(1000, 800));
  tester->tap(ViewTester::text("Choose"));
  EXPECT_TRUE(tester->shows("Change photo"));
  EXPECT_FALSE(model->profile.photo()) << "nothing is stored before Save";
  EXPECT_TRUE(reported.empty());

  // Only the difference across the tap matters, because the counter may already have been raised
  // by earlier work.
  const std::size_t blockingBefore = blockingCallsInMainQueueWork();
  tester->tap(ViewTester::text("Save"));
  EXPECT_EQ(blockingCallsInMainQueueWork(), blockingBefore) << "the photo was encoded in the tap's own work";
  const ImageRef stored = model->profile.photo();
  ASSERT_TRUE(stored);
  // The 1000 by 800 picture comes out of the editor as a 512 by 512 square, and the file read back
  // below has the same width.
  EXPECT_EQ(stored->width(), 512);
  EXPECT_EQ(stored->height(), 512);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], stored);
  const std::optional<std::string> file = readSharedFile("profile.jpg");
  ASSERT_TRUE(file);
  EXPECT_EQ(Image::decode(*file)->width(), 512);
  // Saving a new photo must leave the untouched name alone.
  EXPECT_EQ(model->profile.profile().name, "Ada Lovelace");
}

TEST_F(EditProfileSheetTest, RemovingThePhotoAndSavingRemovesTheFile) {
  const ImageRef photo = greyPicture(512, 512);
  // The photo is put both in the store and on disk, so the test can see that saving clears the two
  // of them.
  model->profile.setPhoto(photo);
  writeSharedFile(photo->jpegData(0.85), "profile.jpg");
  // SetUp showed the sheet before there was a photo, so it is shown again to start from the stored
  // one.
  tester = showProfileView(*model, [](ViewContext&) { return EditProfileSheet(); });
  EXPECT_TRUE(tester->shows("Change photo"));
  tester->tap(ViewTester::text("Remove photo"));
  EXPECT_TRUE(tester->shows("Add photo"));
  EXPECT_TRUE(fileExists("profile.jpg")) << "not before Save";
  tester->tap(ViewTester::text("Save"));
  EXPECT_FALSE(model->profile.photo());
  EXPECT_FALSE(fileExists("profile.jpg"));
  // A single null entry: placing the photo by hand above reported nothing, and neither did "Remove
  // photo" before the save.
  EXPECT_EQ(reported, (std::vector<ImageRef>{nullptr}));
}

// --- Delete account ---

class DeleteAccountSheetTest : public AppModelTest {
protected:
  std::unique_ptr<ViewTester> tester;
  // Takes the model as a parameter because the failed-call test uses a signed-in model of its own
  // instead of the fixture's.
  void show(AppModel& shown) {
    shown.presentSheet(AppSheet{AppSheet::Plain::deleteAccount});
    tester = showProfileView(shown, [](ViewContext&) { return DeleteAccountSheet(); });
  }
};

TEST_F(DeleteAccountSheetTest, OnlyTheExactWordArmsTheButton) {
  show(*model);
  // Wrong case, a space at either end and a missing letter must all leave the button disabled.
  // Each type() call replaces the field's text, so the cases do not build on one another.
  const std::pair<const char*, bool> cases[] = {{"", false},        {"delete", false},  {"Delete", false},
                                                {" DELETE", false}, {"DELETE ", false}, {"DELET", false},
                                                {"DELETE", true}};
  for (const auto& [typed, armed] : cases) {
    tester->type(ViewTester::label("Type DELETE to confirm"), typed);
    EXPECT_EQ(isEnabled(*tester, "Delete everything"), armed) << '"' << typed << '"';
  }
}

TEST_F(DeleteAccountSheetTest, WithoutABackendUserTheDeviceIsResetAtOnceAndTheSheetCloses) {
  model->onboarding.setSession(true);
  model->exams.setItems({Exam{.id = "E-1"}});
  // An arbitrary key that no sheet code names; it must be gone afterwards, which shows that the
  // reset clears more than the stores checked here.
  sharedDefaults().setString("quorvel.test.v1", "kept?");
  show(*model);
  tester->type(ViewTester::label("Type DELETE to confirm"), "DELETE");
  tester->tap(ViewTester::text("Delete everything"));
  EXPECT_FALSE(model->onboarding.session());
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_FALSE(sharedDefaults().string("quorvel.test.v1"));
  EXPECT_FALSE(model->sheet.get());
  EXPECT_EQ(model->tab.get(), AppTab::today);
}

TEST_F(DeleteAccountSheetTest, AFailedCallKeepsTheSheetArmedAndTheDataInPlace) {
  ScriptedService service;
  service.reply("/functions/v1/delete-account", R"({"error":"down"})", 500);
  std::shared_ptr<AppModel> signedIn = signedInModel(service);
  signedIn->exams.setItems({Exam{.id = "E-1"}});
  show(*signedIn);
  tester->type(ViewTester::label("Type DELETE to confirm"), "DELETE");
  tester->tap(ViewTester::text("Delete everything"));
  EXPECT_TRUE(tester->shows("Deleting\u2026"));
  // The button is looked up by its new title, since the label changes while the call is under way.
  EXPECT_FALSE(isEnabled(*tester, "Deleting\u2026"));
  // The comma expression settles the view first and returns only whether the old title is back.
  // That title marks the end of the call, so the checks below must come after it.
  ASSERT_TRUE(turnUntil([&] { return tester->settle(), tester->shows("Delete everything"); }));
  EXPECT_TRUE(isEnabled(*tester, "Delete everything"));
  EXPECT_EQ(signedIn->toast.get()->text, "Could not delete your account. Check your connection and try again.");
  EXPECT_EQ(signedIn->sheet.get(), AppSheet{AppSheet::Plain::deleteAccount});
  EXPECT_TRUE(signedIn->onboarding.session());
  EXPECT_EQ(signedIn->exams.items().size(), 1u);
  // Exactly one request: the failure is not retried without another tap.
  EXPECT_EQ(service.countTo("/functions/v1/delete-account"), 1);
}

// --- About you ---

class AboutYouSheetTest : public AppModelTest {
protected:
  std::unique_ptr<ViewTester> tester;
  void open() {
    model->presentSheet(AppSheet{AppSheet::Plain::aboutYou});
    tester = showProfileView(*model, [](ViewContext&) { return AboutYouSheet(); });
  }
  // An empty country taps "Select a country", the choice that clears the answer. The sheet is
  // opened anew each time, so the draft starts from what the previous save stored.
  void saveCountry(const std::string& country) {
    open();
    tester->tap(ViewTester::text(country.empty() ? "Select a country" : country));
    tester->tap(ViewTester::text("Save"));
  }
};

TEST_F(AboutYouSheetTest, SavingCommitsTheAnswersAndDerivesTheEuroAreaFlag) {
  // The order matters: Brazil comes last and leaves the flag true, so the check after the loop can
  // tell a flag that was kept from one reset to false.
  const std::pair<std::string, bool> cases[] = {{"Portugal", false}, {"Croatia", false}, {"Brazil", true}};
  for (const auto& [country, outside] : cases) {
    saveCountry(country);
    EXPECT_EQ(model->onboarding.state().about.country, country);
    EXPECT_EQ(model->profile.profile().outsideEurozone, outside) << country;
    EXPECT_FALSE(model->sheet.get());
    EXPECT_EQ(model->toast.get()->text, "Saved");
  }
  saveCountry("");
  EXPECT_FALSE(model->onboarding.state().about.country) << "the cleared answer is cleared";
  EXPECT_TRUE(model->profile.profile().outsideEurozone) << "and the flag stays";
  // Matches savedToastSeconds in the sheet's source; a longer toast there would still be showing
  // at this point.
  clock->advance(1.8);
  EXPECT_FALSE(model->toast.get());
}

TEST_F(AboutYouSheetTest, ClosingWithoutSavingKeepsTheStoredAnswers) {
  saveCountry("Spain");
  open();
  EXPECT_TRUE(tester->shows("Spain")) << "each showing starts from the stored answers";
  tester->tap(ViewTester::text("Peru"));
  // Destroying the tester takes the view and its draft away without a save, so "Peru" must not
  // turn up when the sheet is opened again.
  tester.reset();
  open();
  EXPECT_TRUE(tester->shows("Spain"));
  EXPECT_EQ(model->onboarding.state().about.country, "Spain");
}

}  // namespace
}  // namespace quorvel
