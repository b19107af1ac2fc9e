// The table's QR code end to end against the stand-in cloud service: the request, the picture
// shown and saved, the failures, a store without its cloud identity, and a result for a dialog
// that has closed.
#include <gtest/gtest.h>
#include <qrencode.h>

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "floor_fixture.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/png_maker.h"
#include "support/widget_test_util.h"
#include "ui/save_dialog.h"

namespace pos::restaurant {
namespace {

using test::flush_events;
using test::wait_until;

// A real QR code of the text, 4 px a module, as a PNG file's bytes.
QByteArray qr_png(const QByteArray& text, QSize* size = nullptr) {
  // Version 0 lets the library choose the smallest code that holds the text.
  QRcode* code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
  const int n = code->width;
  // Adds a margin of 4 modules on each side. A code 21 modules wide gives (21 + 8) * 4 = 116 px.
  QImage image((n + 8) * 4, (n + 8) * 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The lowest bit of a module's byte says whether it is dark. Each dark module becomes a 4 x 4 px
  // block, moved by the margin: module (0, 0) starts at pixel (16, 16).
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (code->data[y * n + x] & 1)
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx)
            image.setPixel((x + 4) * 4 + dx, (y + 4) * 4 + dy, qRgb(0, 0, 0));
  // The module data belongs to the library's object, so it is freed only after the last pixel is
  // drawn.
  QRcode_free(code);
  if (size) *size = image.size();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class TableQrTest : public FloorPlanTest {
 protected:
  void SetUp() override {
    // The two extra slashes must not reach the request: the tests expect targets that begin with a
    // single slash.
    manager.set_server_url(cloud.base_url() + "//");
    manager.set_store_id(QString("S1"));
    manager.set_api_key(QString("K1"));
    // The manager's pauses take no time here, so failing replies do not slow the tests.
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  // Inserts the table before the page loads, at a place where the click at (150, 150) hits its
  // card. A test that calls this repeatedly deletes the rows in between.
  void open_detail_of(const QString& number) {
    insert_table(number, 100, 100);
    open_page(&manager);
    click({150, 150});
    ASSERT_TRUE(detail());
  }
  QLabel* image_label() { return detail()->findChild<QLabel*>("qr_image"); }
  QPushButton* download() { return detail()->findChild<QPushButton*>("download_qr_btn"); }
  // The hourglass is the label's text while the fetch runs. A picture and a failure text both end
  // the wait, so the caller still has to check which one came.
  bool settled() {
    return wait_until([&] { return image_label() && image_label()->text() != "⏳"; });
  }

  // Declared before the manager and so destroyed after it, which keeps the server alive as long as
  // its client.
  test::CloudStandIn cloud;
  CloudSyncManager manager;
};

TEST_F(TableQrTest, TheServedPictureIsShownAt260AndSavedAtItsOwnSize) {
  QSize served;
  // Set up before the dialog opens, because opening it sends the request.
  cloud.on("GET", "/stores/S1/table-qr/12", {200, qr_png("table 12", &served), "image/png"});
  open_detail_of("12");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(image_label()->text().isEmpty());
  EXPECT_EQ(image_label()->pixmap().size(), QSize(260, 260));
  // If the served picture were 260 px itself, the size of the saved file could not show that the
  // original was written.
  ASSERT_NE(served, QSize(260, 260));
  const auto sent = cloud.requests_to("GET", "/stores/S1/table-qr/12");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("X-Store-ID"), "S1");
  EXPECT_EQ(sent[0].header("X-API-Key"), "K1");
  EXPECT_EQ(sent[0].target, "/stores/S1/table-qr/12");

  QTemporaryDir out;
  QString proposed;
  QString answer;
  // The lambda holds the locals by reference, so changing answer between the two clicks turns a
  // cancel into a chosen path.
  set_save_path_asker([&](QWidget*, const QString&, const QString& name) {
    proposed = name;
    return answer;
  });
  ASSERT_TRUE(download());
  download()->click();  // cancelled
  EXPECT_EQ(proposed, "dorvane_table_qr_12.png");
  EXPECT_TRUE(boxes.boxes.empty());
  // Given without an extension; the file is expected as qr.png.
  answer = out.filePath("qr");
  download()->click();
  // Takes the lambda out again before the locals it refers to are gone.
  set_save_path_asker({});
  EXPECT_EQ(QImage(out.filePath("qr.png")).size(), served);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes.boxes[0].text, _("qr_download_success"));
}

TEST_F(TableQrTest, AFailedFetchShowsTheFailureTextAndNoDownload) {
  // Status 200 alone is not success: the second and third replies carry it and must still end in
  // the failure text.
  const std::vector<test::CloudReply> replies{
      {404, "{}"},
      {200, R"({"qr": "not a picture"})"},
      // 30,000 x 30,000 pixels: refused from its header, never decoded.
      {200, test::png_of_size(30000, 30000, false), "image/png"},
      {500, "{}"},
  };
  for (const test::CloudReply& reply : replies) {
    cloud.on("GET", "/stores/S1/table-qr/1", reply);
    open_detail_of("1");
    ASSERT_TRUE(settled());
    EXPECT_EQ(image_label()->text(), _("restaurant_tables_qr_load_error")) << reply.status;
    EXPECT_FALSE(download());
    auto c = connect_db();
    c.execute("DELETE FROM restaurant_tables");
    c.commit();
  }
}

TEST_F(TableQrTest, WithoutTheStoreIdentityNothingIsSent) {
  // Each pair lacks one half of the identity, the store id or the key; one half alone must not
  // start a request.
  const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> identities{
      {std::nullopt, QString("K1")},
      {QString(""), QString("K1")},
      {QString("S1"), std::nullopt},
      {QString("S1"), QString("")}};
  for (const auto& [store, key] : identities) {
    manager.set_store_id(store);
    manager.set_api_key(key);
    open_detail_of("1");
    EXPECT_TRUE(detail()->findChild<QLabel*>("qr_needs_setup"));
    EXPECT_FALSE(image_label());
    auto c = connect_db();
    c.execute("DELETE FROM restaurant_tables");
    c.commit();
  }
  insert_table("1", 100, 100);
  // A page with no manager at all shows the same setup note.
  open_page(nullptr);
  click({150, 150});
  ASSERT_TRUE(detail());
  EXPECT_TRUE(detail()->findChild<QLabel*>("qr_needs_setup"));
  // Runs what is still pending, so a request queued by opening the dialog would be counted.
  flush_events();
  EXPECT_EQ(cloud.requests().size(), 0u);
}

TEST_F(TableQrTest, TheTableNumberIsOnePathSegment) {
  open_detail_of("5/6");
  // No reply is set up for this path. Any outcome ends the wait, as only the target of the request
  // matters here.
  ASSERT_TRUE(settled());
  const auto sent = cloud.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/stores/S1/table-qr/5%2F6");
}

TEST_F(TableQrTest, AResultForAClosedDialogIsDropped) {
  cloud.on("GET", "/stores/S1/table-qr/1",
           {200, qr_png("table 1"), "image/png", std::chrono::milliseconds(400)});
  open_detail_of("1");
  detail()->close_modal();
  flush_events();
  click({150, 150});
  ASSERT_TRUE(detail());
  // Each dialog sends its own request, so two must arrive although the table is the same.
  ASSERT_TRUE(cloud.wait_for_requests(2));
  ASSERT_TRUE(settled());
  EXPECT_EQ(image_label()->pixmap().size(), QSize(260, 260));
  // Only the open dialog's label is left; the late first result has brought no other into the
  // window.
  EXPECT_EQ(window->findChildren<QLabel*>("qr_image").size(), 1);
}

TEST_F(TableQrTest, TheDialogWithItsPictureFitsEveryScreenInBothDirections) {
  cloud.on("GET", "/stores/S1/table-qr/1", {200, qr_png("table 1"), "image/png"});
  insert_table("1", 100, 100);
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      open_page(&manager);
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      click({150, 150});
      ASSERT_TRUE(detail());
      // The layout is measured with the picture in place, not with the hourglass.
      ASSERT_TRUE(settled());
      flush_events();
      test::expect_layout_clean(window.get(), "table details with its QR code");
    }
  }
}

}  // namespace
}  // namespace pos::restaurant
