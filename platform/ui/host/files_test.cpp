// File importers, drop destinations and the camera, driven through the test API:
// the same events the page sends, with the files kept in the upload folder.
#include <gtest/gtest.h>

#include "platform/container/container.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// Drives file importers, a drop destination and a camera view through ViewTester, then checks what
// their callbacks receive, what the page shows and what was stored on disk. Each test builds a
// small screen whose closures write into local or fixture variables, performs a user action and
// reads those variables back. Observed flags open the importer or enable the drop area, so the
// screen follows them. Actions the view does not allow are expected to throw std::logic_error and
// leave the recorded results as they were.
UploadedFile file(std::string name, std::string type, std::string bytes) {
  return {std::move(name), std::move(type), std::move(bytes)};
}

// A file that cannot be read gives "<missing>", so the comparison fails with a visible reason and
// cannot be confused with an empty file.
std::string contentsOf(const PickedFile& picked) { return container::readFile(picked.path).value_or("<missing>"); }

struct ImporterScreen {
  Observed<bool> shown{false};
  std::vector<FileImportResult> answers;

  View body() {
    // The flag is both the button's target and the dialog's binding: a tap sets it to true, and
    // closing the dialog writes false through the setter. Tests can therefore tell from shown
    // alone whether the dialog is open.
    return Button("Choose", [this] { shown.set(true); })
        .fileImporter(Binding<bool>([this] { return shown.get(); }, [this](bool value) { shown.set(value); }),
                      {FileType::image}, FileSelection::single,
                      [this](const FileImportResult& result) { answers.push_back(result); });
  }
};

class FileImporterTest : public ::testing::Test {
protected:
  // Must stay above the tester, whose closure uses it: members are built in order and destroyed in
  // reverse, so the screen outlives the tester.
  ImporterScreen screen;
  ViewTester tester{[this](ViewContext&) { return screen.body(); }};
};

TEST_F(FileImporterTest, ChoosingAFileClosesTheDialogAndHandsOverAPrivateCopy) {
  tester.tap(ViewTester::text("Choose"));
  EXPECT_NE(
      tester.page().layer.find(R"(<input type="file" class="importer" hidden data-id="r/b/files0" accept="image/*">)"),
      std::string::npos)
      << tester.page().layer;
  // The dialog is modal: the button under it cannot be reached.
  EXPECT_FALSE(tester.exists(ViewTester::text("Choose")));

  tester.chooseFiles({file("Timetable.jpg", "image/jpeg", "jpeg bytes")});
  EXPECT_FALSE(screen.shown.get());
  EXPECT_TRUE(tester.page().layer.empty());
  ASSERT_EQ(screen.answers.size(), 1u);
  ASSERT_EQ(screen.answers[0].files.size(), 1u);
  const PickedFile& picked = screen.answers[0].files[0];
  EXPECT_EQ(picked.name, "Timetable.jpg");
  EXPECT_EQ(picked.contentType, "image/jpeg");
  // "jpeg bytes" is 10 bytes long, so the size is that of the content and not of the name.
  EXPECT_EQ(picked.size, 10u);
  EXPECT_EQ(contentsOf(picked), "jpeg bytes");
  // Named with a UUID, a hyphen and the file's own name.
  const std::string stored = std::filesystem::path(picked.path).filename().string();
  // For "Timetable.jpg", 13 characters, this is 36 + 1 + 13 = 50. The UUID differs per file, so
  // only the length and the ending can be checked.
  EXPECT_EQ(stored.size(), 36 + 1 + picked.name.size());
  EXPECT_TRUE(stored.ends_with("-Timetable.jpg"));
}

// Dismissing writes false through the binding but must not call the result callback, not even with
// an empty list.
TEST_F(FileImporterTest, CancellingOnlyCloses) {
  tester.tap(ViewTester::text("Choose"));
  tester.dismissPresentation();
  EXPECT_FALSE(screen.shown.get());
  EXPECT_TRUE(screen.answers.empty());
}

TEST_F(FileImporterTest, FilesItDoesNotOfferAreRefusedAndChangeNothing) {
  tester.tap(ViewTester::text("Choose"));
  // Two separate refusals: a PDF where only images are offered, then two files of the right type
  // where the selection is single.
  EXPECT_THROW(tester.chooseFiles({file("exam.pdf", "application/pdf", "%PDF")}), std::logic_error);
  EXPECT_THROW(tester.chooseFiles({file("a.png", "image/png", "a"), file("b.png", "image/png", "b")}),
               std::logic_error);
  // The dialog stays open after a refusal, so a valid file could still be chosen.
  EXPECT_TRUE(screen.shown.get());
  EXPECT_TRUE(screen.answers.empty());
}

TEST_F(FileImporterTest, AFileThePageCouldNotSendIsReportedAsAFailure) {
  tester.tap(ViewTester::text("Choose"));
  UiEvent failed;
  failed.kind = UiEventKind::filesFailed;
  // The importer's own id, the same one the first test finds as data-id in the layer. The event
  // skips the tester's helpers, hence the direct call to the session and the settle after it.
  failed.target = "r/b/files0";
  failed.value = "The files are larger than 25 MB.";
  ASSERT_TRUE(tester.viewSession().handle(failed).accepted);
  tester.settle();
  ASSERT_EQ(screen.answers.size(), 1u);
  // A failure arrives through the same callback as a success, with no files and the message in
  // failure, and it closes the dialog too.
  EXPECT_TRUE(screen.answers[0].files.empty());
  EXPECT_EQ(screen.answers[0].failure, "The files are larger than 25 MB.");
  EXPECT_FALSE(screen.shown.get());
}

TEST(FileImporterNames, ANameThatIsNotPlainIsStoredAsFile) {
  // Starts as true, so the importer is open from the first render and no tap is needed.
  Observed<bool> shown{true};
  std::vector<PickedFile> picked;
  ViewTester tester([&](ViewContext&) {
    return Text("x").fileImporter(Binding<bool>([&] { return shown.get(); }, [&](bool value) { shown.set(value); }),
                                  {FileType::any}, FileSelection::multiple,
                                  [&](const FileImportResult& result) { picked = result.files; });
  });
  tester.chooseFiles(
      {file("../../escape.txt", "text/plain", "a"), file("..", "", "b"), file("notes.txt", "text/plain", "c")});
  ASSERT_EQ(picked.size(), 3u);
  // The whole name is replaced, not trimmed: "../../escape.txt" becomes "file" and not
  // "escape.txt". A plain name such as "notes.txt" is kept.
  EXPECT_EQ(picked[0].name, "file");
  EXPECT_EQ(picked[1].name, "file");
  EXPECT_EQ(picked[2].name, "notes.txt");
  // The plainly named file serves as the reference folder. The others must lie directly beside it,
  // so the slashes and dots in their names had no effect on the path.
  for (const PickedFile& each : picked)
    EXPECT_EQ(std::filesystem::path(each.path).parent_path(), std::filesystem::path(picked[2].path).parent_path());
  // Two files are now both called "file". Reading "b" from the second shows that they did not end
  // up sharing one stored copy.
  EXPECT_EQ(contentsOf(picked[1]), "b");
}

// The pointer actions aim at the text inside the stack, while the destination belongs to the stack
// around it, so a drag over a child has to count for its container.
TEST(DropDestinationTest, TheHighlightFollowsTheDragAndTheDropHandsOverEveryFile) {
  Observed<bool> enabled{true};
  std::vector<bool> targeted;
  std::vector<std::vector<PickedFile>> drops;
  ViewTester tester([&](ViewContext&) {
    return VStack({Text("Drop a photo").padding(20)})
        .dropDestination({.acceptedTypes = {FileType::image, FileType::pdf},
                          .enabled = enabled.get(),
                          .onTargeted = [&](bool inside) { targeted.push_back(inside); },
                          .onFiles = [&](const std::vector<PickedFile>& files) { drops.push_back(files); }});
  });
  // The accepted types are written into the page in the order given, here image before pdf.
  EXPECT_NE(tester.page().app.find(R"(data-drop="image,pdf")"), std::string::npos) << tester.page().app;
  tester.dragFilesOver(ViewTester::text("Drop a photo"), PointerMoves::in);
  tester.dragFilesOver(ViewTester::text("Drop a photo"), PointerMoves::out);
  EXPECT_EQ(targeted, (std::vector<bool>{true, false}));

  tester.dropFiles(ViewTester::text("Drop a photo"),
                   {file("a.png", "image/png", "A"), file("b.pdf", "application/pdf", "B")});
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(drops[0].size(), 2u);
  EXPECT_EQ(contentsOf(drops[0][0]), "A");
  EXPECT_EQ(contentsOf(drops[0][1]), "B");
  // A text file is neither an image nor a PDF, so the drop is refused and drops keeps its single
  // entry.
  EXPECT_THROW(tester.dropFiles(ViewTester::text("Drop a photo"), {file("notes.txt", "text/plain", "x")}),
               std::logic_error);

  // Disabled: no highlight, no drop, and the page is told not to take one.
  enabled.set(false);
  // The new value reaches the page through another render, so the attribute can be looked for only
  // after settling.
  tester.settle();
  EXPECT_NE(tester.page().app.find("data-drop-disabled"), std::string::npos);
  EXPECT_THROW(tester.dragFilesOver(ViewTester::text("Drop a photo"), PointerMoves::in), std::logic_error);
  EXPECT_THROW(tester.dropFiles(ViewTester::text("Drop a photo"), {file("a.png", "image/png", "A")}), std::logic_error);
  // Still the two moves and the one drop from before, so the refused actions called neither
  // callback.
  EXPECT_EQ(targeted.size(), 2u);
  EXPECT_EQ(drops.size(), 1u);
}

TEST(CameraViewTest, APhotoGoesToOnImageAndCancelToOnCancel) {
  std::vector<std::string> photos;
  int cancels = 0;
  ViewTester tester([&](ViewContext&) {
    // The photo is read inside the callback, so the test records its bytes and does not depend on
    // the file afterwards.
    return CameraView([&](const PickedFile& photo) { photos.push_back(contentsOf(photo)); }, [&] { ++cancels; })
        .accessibilityLabel("Camera");
  });
  EXPECT_NE(tester.page().app.find(R"(class="camera" data-camera="" data-id="r/b")"), std::string::npos)
      << tester.page().app;
  tester.takePhoto(ViewTester::label("Camera"), file("Photo.jpg", "image/jpeg", "jpeg"));
  tester.cancelCamera(ViewTester::label("Camera"));
  // One entry in each record shows that cancelling delivers no photo and that taking a photo does
  // not count as a cancel.
  EXPECT_EQ(photos, (std::vector<std::string>{"jpeg"}));
  EXPECT_EQ(cancels, 1);
  // The camera takes photos only, so a video is refused.
  EXPECT_THROW(tester.takePhoto(ViewTester::label("Camera"), file("clip.mov", "video/quicktime", "mov")),
               std::logic_error);
}

}  // namespace
}  // namespace quorvel
