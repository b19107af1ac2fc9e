#include "products_editor/logic/shared_catalog.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

#include "cloud/cloud_sync_manager.h"
#include "core/plugins.h"
#include "editor_fixture.h"
#include "support/closing_listener.h"
#include "support/cloud_stand_in.h"
#include "support/png_maker.h"
#include "ui/logic/stored_images.h"

namespace pos::products {
namespace {

using test::CloudReply;
using test::CloudStandIn;

// Encodes the picture in memory. The buffer has to be open before QImage can write to it, and its
// bytes end up in the returned array.
QByteArray png_bytes(QSize size = QSize(20, 10)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class SharedCatalogTest : public test::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    manager.set_server_url(cloud.base_url() + "//");
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("k1"));
    // Pauses return at once, so a retry costs a test no waiting time.
    manager.set_pause_function([](std::chrono::milliseconds) {});
    manager.session().set_sleep_function([](std::chrono::milliseconds) {});
  }
  void TearDown() override {
    // Background work may still use the manager, the settings or the picture folder, so it has to
    // end before the base class takes the folder away.
    EXPECT_TRUE(wait_for_shared_catalog_idle(std::chrono::seconds(20)));
    EditorTest::TearDown();
  }

  // The session is reached through the context, which is kept as a member so that the returned
  // reference stays usable after the call. The next call replaces the context.
  const net::HttpSession& pictures() {
    context = manager.request_context();
    return *context.picture_session;
  }
  // Tests call this again inside loops and count on the newest answer being the one served.
  void answer_lookup(const QByteArray& body, int status = 200) {
    cloud.on("GET", "/parts-catalog/by-barcode", {status, body});
  }

  // Members are destroyed in reverse order: the context goes first, then the manager, and the
  // server they talk to last.
  CloudStandIn cloud;
  CloudSyncManager manager;
  cloud::RequestContext context;
};

// The stored name comes from the barcode, never from the server's record id; the download passes
// through a temporary file that is gone afterwards.
TEST_F(SharedCatalogTest, PicturesAreNamedFromTheBarcodeAndLeaveNoTemporaryFile) {
  // Temporary files are sent to an empty folder of the test's own, so that anything left behind
  // can be seen at the end. The variable is put back after the loop, since it applies to the whole
  // process.
  QTemporaryDir temp;
  const QByteArray old_tmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  cloud.on("GET", "/img/p.png", {200, png_bytes(), "image/png"});
  struct Case {
    const char* barcode;
    const char* id;
  };
  // The ids cover null, an object, a text with a slash, a plain text, a huge number and a small
  // one. Barcode 611 comes first and last with different ids, so the six lookups have to give five
  // different names.
  const Case cases[] = {{"611", "null"},    {"612", "{}"},    {"613", R"("a/b")"},
                        {"614", R"("ab")"}, {"615", "1e300"}, {"611", "7"}};
  QStringList stored;
  for (const Case& c : cases) {
    answer_lookup(QByteArray(R"({"found": true, "part": {"id": )") + c.id +
                  R"(, "name": "x", "image_url": ")" + cloud.base_url().toUtf8() +
                  R"(/img/p.png"}})");
    const auto record = fetch_catalog_record(manager, c.barcode, "ar");
    ASSERT_TRUE(record) << c.id;
    EXPECT_EQ(record->saved_image_path,
              stored_image_path(QStringLiteral("catalog:") + c.barcode, "product"))
        << c.id;
    stored << record->saved_image_path;
  }
  qputenv("TMPDIR", old_tmpdir);
  EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), 5);
  EXPECT_EQ(stored.first(), stored.last());  // the same product keeps one picture
  EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(SharedCatalogTest, AnOversizedAnswerIsRefused) {
  // The text alone is 2 MiB (2,097,152 bytes) and the JSON around it pushes the answer over that.
  // The JSON itself is well formed, so the refusal can only come from the size.
  answer_lookup(QByteArray(R"({"found": true, "part": {"name": ")") +
                QByteArray(2 * 1024 * 1024, 'x') + R"("}})");
  EXPECT_ANY_THROW(fetch_catalog_record(manager, "1", "ar"));
}

// The manager goes (a logout) while a lookup waits for its answer: the transfer is cancelled,
// the destructor returns within a few seconds and nothing is handed back.
TEST_F(SharedCatalogTest, AManagerGoingAwayEndsItsLookupsAndContributions) {
  cloud.on("GET", "/parts-catalog/by-barcode",
           {.status = 200, .body = R"({"found": true})", .delay = std::chrono::seconds(30)});
  cloud.on("POST", "/parts-catalog", {.status = 200, .delay = std::chrono::seconds(30)});
  // A contribution is sent only for a known business type, so without this setting the POST would
  // never start.
  put_setting("cloud_business_type", "alimentation");
  // A manager of its own can be destroyed in the middle of the test while the fixture keeps the
  // other one.
  auto doomed = std::make_unique<CloudSyncManager>();
  doomed->set_server_url(cloud.base_url());
  doomed->set_store_id(QString("s1"));
  doomed->set_api_key(QString("k1"));
  std::atomic<bool> called{false};
  testing::internal::CaptureStderr();
  start_catalog_lookup(doomed.get(), "1", "ar", [&](const CatalogRecord&) { called = true; });
  _push_new_product_to_shared_catalog(doomed.get(), "2", "x", "", "", "", "");
  // Waits up to 400 x 50 ms = 20 seconds for both requests to arrive. Destroying the manager
  // earlier could end the work before anything was in transfer, and the test would prove nothing.
  for (int i = 0; i < 400 && cloud.requests().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(cloud.count("GET", "/parts-catalog/by-barcode"), 1);
  ASSERT_EQ(cloud.count("POST", "/parts-catalog"), 1);
  const auto start = std::chrono::steady_clock::now();
  doomed.reset();
  // The answers are held back for 30 seconds, so a destructor that waited for them would be far
  // over this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // The callback refers to a local variable, so the background work has to be over before the test
  // reads it and returns.
  EXPECT_TRUE(wait_for_shared_catalog_idle(std::chrono::seconds(20)));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(called);
}

// The space in the barcode has to survive the query encoding, and the category arrives trimmed. A
// record without a picture address has an empty path, not an error.
TEST_F(SharedCatalogTest, LookupSendsTheBarcodeWithTheStoreHeaders) {
  answer_lookup(R"({"found": true, "part": {"name": "فلتر", "category_key": "  Filters "}})");
  const auto record = fetch_catalog_record(manager, "6131 A", "ar");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "فلتر");
  EXPECT_EQ(record->category, "Filters");
  EXPECT_EQ(record->saved_image_path, "");
  const auto sent = cloud.requests_to("GET", "/parts-catalog/by-barcode");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query_value("barcode"), "6131 A");
  EXPECT_EQ(sent[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(sent[0].header("X-API-Key"), "k1");
}

// A name that is empty, null or absent in the asked language gives way to the Arabic one. A record
// with no names at all is still a record, with an empty name.
TEST_F(SharedCatalogTest, LookupTakesTheNameOfTheLanguageOrTheArabicOne) {
  struct Case {
    QByteArray part;
    QString lang, name;
  } cases[] = {
      {R"({"name": "زيت", "name_en": "Oil", "name_fr": "Huile"})", "en", "Oil"},
      {R"({"name": "زيت", "name_en": "Oil", "name_fr": "Huile"})", "fr", "Huile"},
      {R"({"name": "زيت", "name_en": "Oil", "name_fr": "Huile"})", "ar", "زيت"},
      {R"({"name": "زيت", "name_en": ""})", "en", "زيت"},
      {R"({"name": "زيت", "name_en": null})", "en", "زيت"},
      {R"({})", "fr", ""},
  };
  for (const auto& c : cases) {
    answer_lookup(R"({"found": true, "part": )" + c.part + "}");
    const auto record = fetch_catalog_record(manager, "1", c.lang);
    ASSERT_TRUE(record) << c.part.constData();
    EXPECT_EQ(record->name, c.name) << c.part.constData() << " " << c.lang.toStdString();
  }
}

TEST_F(SharedCatalogTest, UnknownBarcodesAndMalformedAnswers) {
  struct Case {
    int status;
    QByteArray body;
    // Here none means an empty optional, record a value and error an exception.
    enum { none, record, error } outcome;
  } cases[] = {
      {200, R"({"found": false, "part": {"name": "x"}})", Case::none},
      {200, R"({"part": {"name": "x"}})", Case::none},
      {200, R"({"found": 0})", Case::none},
      {404, R"({"found": true, "part": {"name": "x"}})", Case::none},
      {200, R"({"found": 1, "part": null})", Case::record},
      {200, R"({"found": true})", Case::record},
      {200, R"(not json)", Case::error},
      {200, R"([1, 2])", Case::error},
      {200, R"({"found": true, "part": [1]})", Case::error},
      {200, R"({"found": true, "part": {"category_key": 5}})", Case::error},
  };
  // "found" is read by its truth value, so 1 counts as found and 0 or a missing field does not. A
  // 404 means unknown whatever its body says. A missing or null part still gives a record, but a
  // part of the wrong type is an error.
  for (const auto& c : cases) {
    answer_lookup(c.body, c.status);
    if (c.outcome == Case::error) {
      EXPECT_ANY_THROW(fetch_catalog_record(manager, "1", "ar")) << c.body.constData();
    } else {
      EXPECT_EQ(fetch_catalog_record(manager, "1", "ar").has_value(), c.outcome == Case::record)
          << c.body.constData();
    }
  }
}

TEST_F(SharedCatalogTest, PictureIsFetchedCheckedAndStored) {
  cloud.on("GET", "/img/7.png", {200, png_bytes(), "image/png"});
  // The id contains slashes and dots, which must not find their way into the path of the stored
  // picture.
  answer_lookup(QByteArray(R"({"found": true, "part": {"id": "7/../x:1", "name": "فلتر", )") +
                R"("image_url": ")" + cloud.base_url().toUtf8() + R"(/img/7.png"}})");
  const auto record = fetch_catalog_record(manager, "1", "ar");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->saved_image_path.startsWith("assets/product_"))
      << record->saved_image_path.toStdString();
  // The 20 x 10 picture is stored at the fixed size, like one chosen in the editor.
  EXPECT_EQ(QImage(record->saved_image_path).size(), QSize(512, 512));
  const auto sent = cloud.requests_to("GET", "/img/7.png");
  ASSERT_EQ(sent.size(), 1u);
  // The picture's address comes out of the server's answer and may point to any host, so the
  // store's key must not go along.
  EXPECT_FALSE(sent[0].has_header("X-API-Key"));
}

// These failures cost only the picture: the function returns an empty path and does not throw, so
// a lookup can still hand over the name and category.
TEST_F(SharedCatalogTest, PictureThatIsMissingOrNoPictureIsLeftOut) {
  cloud.on("GET", "/img/404.png", {404, "missing"});
  cloud.on("GET", "/img/text.png", {200, "<html>not a picture</html>", "text/html"});
  // A whole picture of 49 megapixels in a small answer: over the budget, never decoded.
  cloud.on("GET", "/img/huge.png", {200, test::png_of_size(7000, 7000, true), "image/png"});
  EXPECT_EQ(
      fetch_catalog_picture(pictures(), cloud.base_url() + "/img/404.png", "product", "catalog:1"),
      "");
  EXPECT_EQ(
      fetch_catalog_picture(pictures(), cloud.base_url() + "/img/text.png", "product", "catalog:1"),
      "");
  EXPECT_EQ(
      fetch_catalog_picture(pictures(), cloud.base_url() + "/img/huge.png", "product", "catalog:1"),
      "");
  EXPECT_TRUE(asset_files().isEmpty());
  // Server errors are not retried.
  cloud.on("GET", "/img/500.png", {500, "boom"});
  EXPECT_EQ(
      fetch_catalog_picture(pictures(), cloud.base_url() + "/img/500.png", "product", "catalog:1"),
      "");
  // One request in all, although the status is a server error.
  EXPECT_EQ(cloud.count("GET", "/img/500.png"), 1);
}

TEST_F(SharedCatalogTest, PictureDownloadFailuresDropTheWholeLookup) {
  cloud.on("GET", "/img/slow.png", {200, png_bytes(), "image/png", std::chrono::seconds(12)});
  // One byte more than 10 MiB (10,485,761 bytes).
  cloud.on("GET", "/img/big.png",
           {200, QByteArray(10 * 1024 * 1024 + 1, 'x'), "application/octet-stream"});
  EXPECT_ANY_THROW(
      fetch_catalog_picture(pictures(), cloud.base_url() + "/img/big.png", "product", "catalog:1"));
  // Addresses that are neither http nor https are an error here, not just a missing picture.
  EXPECT_ANY_THROW(fetch_catalog_picture(pictures(), "file:///etc/passwd", "product", "catalog:1"));
  EXPECT_ANY_THROW(
      fetch_catalog_picture(pictures(), "ftp://127.0.0.1/x.png", "product", "catalog:1"));

  // Through the background lookup: the time-out prints a line and hands nothing back.
  answer_lookup(QByteArray(R"({"found": true, "part": {"name": "فلتر", "image_url": ")") +
                cloud.base_url().toUtf8() + R"(/img/slow.png"}})");
  std::atomic<bool> called{false};
  testing::internal::CaptureStderr();
  start_catalog_lookup(&manager, "1", "ar", [&](const CatalogRecord&) { called = true; });
  // Both the flag and the captured output are complete only once the background work has ended.
  ASSERT_TRUE(wait_for_shared_catalog_idle(std::chrono::seconds(20)));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(called);
  EXPECT_NE(err.find("[open_add_product_dialog] فشل البحث عن الكود بار بالكتالوج: "),
            std::string::npos)
      << err;
}

// A fill is given up when the barcode in the form is no longer the one looked up, or when a name
// was typed during an add. An edit does go ahead with a name present, but only adds what is
// lacking. In an add the category is set even if the form has one, while a chosen picture is kept
// in both modes. An empty record applies and fills nothing.
TEST(PlanCatalogFill, FillsOnlyWhatTheFormStillLacks) {
  // The record lists name, category and picture in this order, while the expected results below
  // list the picture before the category.
  const CatalogRecord full{"فلتر", "Filters", "assets/product_x.jpg"};
  struct Case {
    const char* what;
    CatalogFormState form;
    CatalogRecord record;
    bool apply;
    std::optional<QString> name, image, category;
  } cases[] = {
      {"add, empty form",
       {false, "1", "", "", false},
       full,
       true,
       "فلتر",
       "assets/product_x.jpg",
       "Filters"},
      {"barcode changed meanwhile", {false, "2", "", "", false}, full, false, {}, {}, {}},
      {"name typed meanwhile", {false, "1", "x", "", false}, full, false, {}, {}, {}},
      {"add keeps a chosen picture",
       {false, "1", " ", "mine.png", true},
       full,
       true,
       "فلتر",
       {},
       "Filters"},
      {"edit fills the empty name only",
       {true, "1", "", "old.jpg", true},
       full,
       true,
       "فلتر",
       {},
       {}},
      {"edit keeps everything it has", {true, "1", "زيت", "old.jpg", true}, full, true, {}, {}, {}},
      {"edit without category or picture",
       {true, "1", "زيت", "", false},
       full,
       true,
       {},
       "assets/product_x.jpg",
       "Filters"},
      {"empty record", {false, "1", "", "", false}, CatalogRecord{}, true, {}, {}, {}},
  };
  for (const auto& c : cases) {
    // The first argument is the barcode the lookup was started for, which is compared with the one
    // now in the form.
    const CatalogFill fill = plan_catalog_fill("1", c.record, c.form);
    EXPECT_EQ(fill.apply, c.apply) << c.what;
    EXPECT_EQ(fill.name, c.name) << c.what;
    EXPECT_EQ(fill.image_path, c.image) << c.what;
    EXPECT_EQ(fill.category, c.category) << c.what;
  }
}

class ContributionTest : public SharedCatalogTest {
 protected:
  void SetUp() override {
    SharedCatalogTest::SetUp();
    // Has to follow the base set-up, which provides the database. Without a known business type no
    // contribution would be sent.
    put_setting("cloud_business_type", "pieces_detachees");
  }
  // Returns only when the background work is done, so callers can look at the recorded requests
  // straight away.
  void push(const QString& image_path = {}) {
    _push_new_product_to_shared_catalog(&manager, "6131", "فلتر", "Filter", "", image_path,
                                        "Filters");
    ASSERT_TRUE(wait_for_shared_catalog_idle(std::chrono::seconds(20)));
  }
};

TEST_F(ContributionTest, PostsTheNewProductToTheStoresActivity) {
  const QString picture = make_picture("p.png");
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  push(picture);
  const auto sent = cloud.requests_to("POST", "/parts-catalog");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(sent[0].header("X-API-Key"), "k1");
  // The body is compared as text, so the order of the fields and the spacing count too. The type
  // "pieces_detachees" appears as the activity "spare_parts", and the picture goes out as the
  // unchanged bytes of the chosen file in base64.
  EXPECT_EQ(sent[0].text(),
            QString(R"({"activity_key": "spare_parts", "name": "فلتر", "name_en": "Filter", )"
                    R"("name_fr": "", "barcode": "6131", "category_key": "Filters", )"
                    R"("pending": true, "image_b64": ")") +
                QString::fromLatin1(bytes.toBase64()) + "\"}");
}

// A picture that was not chosen or cannot be read leaves its field out, but the product is still
// sent both times.
TEST_F(ContributionTest, BodyHasNoPictureFieldWithoutAReadablePicture) {
  push();
  push(dir->file("gone.jpg"));
  const auto sent = cloud.requests_to("POST", "/parts-catalog");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& r : sent) {
    EXPECT_FALSE(r.json().object().contains("image_b64")) << r.text().toStdString();
    EXPECT_EQ(r.json().object().value("pending").toBool(), true);
  }
}

TEST_F(ContributionTest, NothingIsSentWithoutTheFeatureAStoreOrAnActivity) {
  struct Case {
    const char* what;
    std::function<void()> setup;
  } cases[] = {
      {"empty business type", [this] { put_setting("cloud_business_type", ""); }},
      {"unknown business type", [this] { put_setting("cloud_business_type", "bakery"); }},
      {"no store id", [this] { manager.set_store_id(std::nullopt); }},
      {"empty api key", [this] { manager.set_api_key(QString("")); }},
      {"cloud feature off", [] { set_plugin_local_state("cloud_sync", false); }},
  };
  // Each round first puts back all four conditions, so that a case is stopped by its own change
  // and not by one left from the round before.
  for (const auto& c : cases) {
    put_setting("cloud_business_type", "pieces_detachees");
    set_plugin_local_state("cloud_sync", true);
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("k1"));
    c.setup();
    push();
    // The count runs over the whole loop, so it has to stay 0 from the first case to the last.
    EXPECT_EQ(cloud.count("POST", "/parts-catalog"), 0) << c.what;
  }
  // A null manager has to be accepted and ignored; the call only has to return.
  _push_new_product_to_shared_catalog(nullptr, "1", "x", "", "", "", "");
}

TEST_F(ContributionTest, UnreachableServiceOnlyPrintsALine) {
  manager.set_server_url("http://127.0.0.1:" + QString::number(test::unused_port()));
  testing::internal::CaptureStderr();
  // The failed request must not reach the caller as an exception; what remains of it is the
  // printed line.
  push();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[utils] فشل إرسال المنتج الجديد للكتالوج المشترك: "), std::string::npos)
      << err;
}

// Types are matched exactly: "cafe" has an activity, while "Cafe" and the empty text have none.
TEST(CatalogActivity, MapsTheTenBusinessTypes) {
  const std::pair<const char*, const char*> table[] = {{"alimentation", "food_stuffs"},
                                                       {"vetements", "clothing"},
                                                       {"pieces_detachees", "spare_parts"},
                                                       {"fournitures_scolaires", "school_supplies"},
                                                       {"articles_de_sport", "sports_equipment"},
                                                       {"droguerie", "hardware_drugstore"},
                                                       {"restaurant", "restaurant"},
                                                       {"cafe", "cafe"},
                                                       {"kiosque", "kiosk"},
                                                       {"cosmetiques", "cosmetics"}};
  for (const auto& [type, activity] : table)
    EXPECT_EQ(catalog_activity_for_business_type(type), QString(activity)) << type;
  EXPECT_FALSE(catalog_activity_for_business_type(""));
  EXPECT_FALSE(catalog_activity_for_business_type("Cafe"));
}

}  // namespace
}  // namespace pos::products
