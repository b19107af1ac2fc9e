/*
 * Runs the scanner window against a scripted camera and checks that a code reaches the caller
 * once, after the window has closed and the camera is freed. `use_camera` gives the page functions
 * for support, opening, photo choice and clock, so a test picks its hardware by what these return.
 * The callback of `open_scanner` collects codes and notes whether the window was still open.
 * Results arrive while events run, so tests wait for a code, a box or the camera's release before
 * they check.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "car_parts/barcode_scanner_window.h"
#include "car_parts/camera_access.h"
#include "car_parts/car_parts_catalog_tab.h"
#include "core/translator.h"
#include "fake_camera.h"
#include "logic/barcode_pictures.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using test::wait_until;

using test::FakeCamera;
using test::leaping_clock;
using test::still_clock;

QImage camera_frame(const QImage& code) { return test::frame_with(code, QSize(640, 480)); }

class BarcodeScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    page = new CarPartsCatalogTab(window.get());
    (new QVBoxLayout(window.get()))->addWidget(page);
    window->show();
    use_camera(CameraSupport::Ready, still_clock());
  }
  void TearDown() override {
    window.reset();
    test::flush_events();
  }

  void use_camera(CameraSupport support, car_parts::LoopClock clock) {
    CameraAccess access;
    access.support = [support] { return support; };
    // Reads the `camera` member when the scanner opens, not when this is set up, so a test can
    // swap the camera between scans without calling `use_camera` again. A null member plays a
    // camera that does not start.
    access.open = [this](QObject*) -> std::shared_ptr<car_parts::FrameSource> {
      ++opens;
      return camera;
    };
    // An empty `photo_path` plays a cancelled file dialog.
    access.choose_photo = [this] {
      ++photo_choices;
      return photo_path;
    };
    access.clock = std::move(clock);
    page->set_camera_access(std::move(access));
  }
  void open_scanner() {
    page->open_barcode_scanner(page, [this](const QString& code) {
      codes << code;
      // Looked up inside the callback, because only there can the order of closing and calling be
      // seen.
      scanner_open_at_call = test::open_dialog<BarcodeScannerWindow>(window.get()) != nullptr;
    });
  }
  BarcodeScannerWindow* scanner() const {
    return test::open_dialog<BarcodeScannerWindow>(window.get());
  }
  QString saved_photo(const QImage& picture) {
    // The counter gives each picture its own file, beginning with photo1.png, so no case reads the
    // picture of another.
    const QString path = folder.filePath(QString("photo%1.png").arg(++photos));
    EXPECT_TRUE(picture.save(path));
    return path;
  }

  test::ShownBoxes shown;
  QTemporaryDir folder;
  std::unique_ptr<QWidget> window;
  CarPartsCatalogTab* page = nullptr;
  std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
  QString photo_path;
  int opens = 0;
  int photo_choices = 0;
  int photos = 0;
  QStringList codes;
  // Starts as true, so a false can only have been written by a callback that found the window
  // closed.
  bool scanner_open_at_call = true;
};

TEST_F(BarcodeScannerTest, ACodeClosesTheWindowThenReachesTheCallerOnce) {
  const QString ean = test::ean13_with_check("613000123456");
  struct Case {
    const char* what;
    QImage code;
    QString text;
  } const cases[] = {
      {"EAN-13", test::ean13_picture("613000123456"), ean},
      {"Code 128", test::code128_picture("BOSCH 0 986"), "BOSCH 0 986"},
      {"QR", test::qr_picture("فلتر-12"), "فلتر-12"},
      // Bytes that are not UTF-8 are left out.
      {"QR with stray bytes",
       test::qr_picture("AB\xff\xfe"
                        "C\xc3\xa9"),
       "ABCé"},
  };
  for (const Case& c : cases) {
    // A new camera for each case starts its release count at zero, so the check for exactly one
    // release holds in every round.
    camera = std::make_shared<FakeCamera>();
    codes.clear();
    // A frame without a code comes first: the scan must go on to the next one.
    camera->push(test::blank_frame(QSize(640, 480)));
    camera->push(camera_frame(c.code));
    open_scanner();
    ASSERT_TRUE(wait_until([&] { return codes.size() == 1; })) << c.what;
    EXPECT_EQ(codes[0], c.text) << c.what;
    EXPECT_FALSE(scanner_open_at_call) << c.what;
    EXPECT_EQ(camera->releases.load(), 1) << c.what;
    // Runs whatever is still pending, so that a second call for the same code would show in the
    // count.
    test::flush_events();
    EXPECT_EQ(codes.size(), 1) << c.what;
  }
  EXPECT_TRUE(shown.boxes.empty());
}

TEST_F(BarcodeScannerTest, AnEmptyCodeClosesTheWindowWithoutACall) {
  // Both bytes are invalid in UTF-8 and are left out, so the code is found but its text is empty.
  camera->push(camera_frame(test::qr_picture("\xff\xfe")));
  open_scanner();
  ASSERT_TRUE(scanner());
  ASSERT_TRUE(wait_until([&] { return !scanner() && camera->releases == 1; }));
  test::flush_events();
  EXPECT_TRUE(codes.isEmpty());
}

TEST_F(BarcodeScannerTest, ClosingMidScanFreesTheCameraAndNeverCallsBack) {
  struct Case {
    const char* what;
    std::function<void(BarcodeScannerWindow*)> close;
  } const cases[] = {
      {"close button", [](BarcodeScannerWindow* w) { w->btn_close()->click(); }},
      {"Escape",
       [](BarcodeScannerWindow* w) {
         QWidget* root = w->window();
         // The key goes to the widget with the focus, as from a keyboard, or to the top window
         // when none has it.
         QTest::keyClick(root->focusWidget() ? root->focusWidget() : root, Qt::Key_Escape);
       }},
  };
  for (const Case& c : cases) {
    camera = std::make_shared<FakeCamera>();
    camera->set_idle(test::blank_frame(QSize(1280, 720)));
    open_scanner();
    BarcodeScannerWindow* w = scanner();
    ASSERT_TRUE(w) << c.what;
    ASSERT_TRUE(wait_until([&] { return !w->shown_frame().isNull(); })) << c.what;
    // The frame is fitted to a width of 440 with its proportions kept: 440 x 720 / 1280 = 247.5,
    // rounded to 248.
    EXPECT_EQ(w->shown_frame().size(), QSize(440, 248)) << c.what;
    c.close(w);
    EXPECT_FALSE(scanner()) << c.what;
    // A readable code arriving after the close must be dropped. Waiting for the release first
    // gives it time to do harm before `codes` is checked.
    camera->push(camera_frame(test::ean13_picture("613000123456")));
    ASSERT_TRUE(wait_until([&] { return camera->releases == 1; })) << c.what;
    test::flush_events();
    EXPECT_TRUE(codes.isEmpty()) << c.what;
  }
}

TEST_F(BarcodeScannerTest, WithoutACameraAPhotoOfTheCodeIsOffered) {
  struct Case {
    const char* what;
    CameraSupport support;
    bool camera_starts;
    car_parts::LoopClock clock;
  } const cases[] = {
      {"no camera listed", CameraSupport::NoCamera, true, still_clock()},
      {"a camera that does not start", CameraSupport::Ready, false, still_clock()},
      {"a camera that sends nothing for 2 s", CameraSupport::Ready, true, leaping_clock()},
  };
  // One photo serves all three cases: each must end in the same question, and the yes to it leads
  // to this file.
  photo_path = saved_photo(test::ean13_picture("622000123456"));
  for (const Case& c : cases) {
    camera = c.camera_starts ? std::make_shared<FakeCamera>() : nullptr;
    use_camera(c.support, c.clock);
    codes.clear();
    shown.boxes.clear();
    open_scanner();
    ASSERT_TRUE(wait_until([&] { return codes.size() == 1; })) << c.what;
    EXPECT_EQ(codes[0], test::ean13_with_check("622000123456")) << c.what;
    ASSERT_EQ(shown.boxes.size(), 1u) << c.what;
    EXPECT_EQ(shown.boxes[0].kind, MessageKind::YesNo) << c.what;
    EXPECT_EQ(shown.boxes[0].title, _("car_parts_catalog_scan_title")) << c.what;
    EXPECT_EQ(shown.boxes[0].text, _("car_parts_catalog_scan_no_camera")) << c.what;
    EXPECT_FALSE(scanner()) << c.what;
    // Only a camera that was really opened has to be released; in the other two cases there is
    // none to wait for.
    if (c.support == CameraSupport::Ready && camera) {
      EXPECT_TRUE(wait_until([&] { return camera->releases == 1; })) << c.what;
    }
  }
}

TEST_F(BarcodeScannerTest, APhotoIsReadForEachKindOfCode) {
  use_camera(CameraSupport::NoCamera, still_clock());
  struct Case {
    const char* what;
    QImage picture;  // null: the file dialog is cancelled
    QStringList codes;
    QString warning;
  } const cases[] = {
      {"EAN-13", test::ean13_picture("300000123456"), {test::ean13_with_check("300000123456")}, ""},
      {"Code 128", test::code128_picture("REF 77/B"), {"REF 77/B"}, ""},
      {"QR", test::qr_picture("https://parts.example/p/9"), {"https://parts.example/p/9"}, ""},
      {"no code",
       test::blank_frame(QSize(800, 600)),
       {},
       _("car_parts_catalog_scan_photo_no_code")},
      {"cancelled", QImage(), {}, ""},
  };
  for (const Case& c : cases) {
    // A null picture becomes an empty path, which is the cancelled dialog.
    photo_path = c.picture.isNull() ? QString() : saved_photo(c.picture);
    codes.clear();
    shown.boxes.clear();
    open_scanner();
    if (!c.warning.isEmpty()) {
      // Two boxes: the question whether to use a photo, then the warning that it holds no code.
      ASSERT_TRUE(wait_until([&] { return shown.boxes.size() == 2; })) << c.what;
      EXPECT_EQ(shown.boxes[1].kind, MessageKind::Warning) << c.what;
      EXPECT_EQ(shown.boxes[1].text, c.warning) << c.what;
    } else if (!c.codes.isEmpty()) {
      ASSERT_TRUE(wait_until([&] { return !codes.isEmpty(); })) << c.what;
    }
    // A cancelled choice gives nothing to wait for, so pending events are run before the codes are
    // compared.
    test::flush_events();
    EXPECT_EQ(codes, c.codes) << c.what;
  }
  // Saying no to the photo asks for no file.
  shown.answer_yes = false;
  // The cases above have raised the counter, so it is compared with its value here and not with
  // zero.
  const int choices = photo_choices;
  open_scanner();
  EXPECT_EQ(photo_choices, choices);
}

TEST_F(BarcodeScannerTest, BuiltWithoutTheCameraLibraryOnlyABoxSaysSo) {
  // Unlike a missing camera, missing modules rule out the photo too, so an error box replaces the
  // question and neither the camera nor the file choice is reached.
  use_camera(CameraSupport::NoModules, still_clock());
  EXPECT_FALSE(page->barcode_scan_available());
  open_scanner();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[0].title, _("car_parts_catalog_scan_title"));
  EXPECT_EQ(shown.boxes[0].text, _("car_parts_catalog_scan_unavailable"));
  EXPECT_FALSE(scanner());
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(photo_choices, 0);
}

TEST_F(BarcodeScannerTest, TheSystemsCameraFailsCleanlyOnAMachineWithoutOne) {
  page->set_camera_access(system_camera());
  // Answering no keeps the system's file dialog from opening, which nobody would close during a
  // test.
  shown.answer_yes = false;
  EXPECT_FALSE(page->barcode_scan_available());
  open_scanner();
  ASSERT_EQ(shown.boxes.size(), 1u);
  // Either text may come, depending on whether the program was built with the camera modules.
  EXPECT_TRUE(shown.boxes[0].text == _("car_parts_catalog_scan_no_camera") ||
              shown.boxes[0].text == _("car_parts_catalog_scan_unavailable"))
      << shown.boxes[0].text.toStdString();
  EXPECT_FALSE(scanner());
  EXPECT_TRUE(codes.isEmpty());
}

TEST_F(BarcodeScannerTest, TheScannerFitsEveryScreen) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      // A camera without frames holds the window at its opening text until an idle frame is set
      // below, so both states can be measured in turn.
      camera = std::make_shared<FakeCamera>();
      open_scanner();
      BarcodeScannerWindow* w = scanner();
      ASSERT_TRUE(w);
      // The opening text fills the same label the frames do: the smallest screen tells.
      if (size == test::kAuditSizes[0]) {
        test::wait_layout_settled(window.get());
        test::expect_layout_clean(window.get(), "scanner opening the camera");
      }
      camera->set_idle(test::blank_frame(QSize(1280, 720)));
      ASSERT_TRUE(wait_until([&] { return !w->shown_frame().isNull(); }));
      test::wait_layout_settled(window.get());
      test::expect_layout_clean(window.get(), "scanner showing a frame");
      // Closed before the next size, so that `scanner()` finds the window of that round and not
      // this one.
      w->close_modal();
    }
  }
}

}  // namespace
}  // namespace pos
