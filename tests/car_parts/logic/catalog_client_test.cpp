#include "car_parts/logic/catalog_client.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "catalog_fixture.h"
#include "cloud/cloud_sync_manager.h"
#include "products_editor/logic/shared_catalog.h"
#include "support/cloud_stand_in.h"
#include "support/temp_program_dir.h"
#include "ui/logic/stored_images.h"

namespace pos::car_parts {
namespace {

using test::CloudReply;
using test::CloudStandIn;

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
json::Value record(const QString& text) { return *json::parse(text); }

// A real manager against the stand-in, a program folder as the working directory (pictures land
// in its "assets") and a temporary folder of the test's own.
class CatalogClientTest : public ::testing::Test {
 protected:
  // Three slashes after the address make each request prove that they are dropped.
  void SetUp() override { test::point_at_stand_in(manager, cloud.base_url(), "///"); }

  SearchOutcome search(const QString& query) {
    return search_catalog_parts(manager.request_context(), "spare_parts", query);
  }
  // Keeps the context in a member, so the session reference handed out does not hang on a context
  // that ends with this call. The next call replaces it, so use the reference at once.
  const net::HttpSession& pictures() {
    context_ = manager.request_context();
    return *context_.picture_session;
  }
  QString temp_path(const QString& name) const { return folders_.temp_path(name); }

  // Declared first so that it is built first and destroyed last: the program folder is already the
  // working directory when the manager is made, and still is while the manager goes away.
  test::CatalogFolders folders_;
  CloudStandIn cloud;
  CloudSyncManager manager;

 private:
  cloud::RequestContext context_;
};

TEST_F(CatalogClientTest, TheSearchNamesTheActivityAndSendsTheTextOnlyWhenThereIsOne) {
  struct Case {
    QString query;
    // Compared as a list of pairs, so the order counts as well: activity comes before search.
    std::vector<std::pair<QString, QString>> params;
  } const cases[] = {
      {"", {{"activity", "spare_parts"}}},
      // Blanks are a search text like any other.
      {"  ", {{"activity", "spare_parts"}, {"search", "  "}}},
      {"فلتر زيت", {{"activity", "spare_parts"}, {"search", "فلتر زيت"}}},
  };
  for (const Case& c : cases) {
    cloud.clear_requests();
    search(c.query);
    const auto sent = cloud.requests_to("GET", "/parts-catalog");
    // An ASSERT, because the lines below index the first request.
    ASSERT_EQ(sent.size(), 1u) << c.query.toStdString();
    EXPECT_EQ(sent[0].query, c.params) << c.query.toStdString();
    EXPECT_EQ(sent[0].header("X-Store-ID"), QString("s1"));
    EXPECT_EQ(sent[0].header("X-API-Key"), QString("k1"));
    EXPECT_EQ(cloud.requests().size(), 1u);  // the trailing slashes are gone from the address
  }
}

TEST_F(CatalogClientTest, WithoutAStoreAccountNothingIsSent) {
  // Sets both values on each call, so no case inherits an account from the one before.
  const auto search_with = [&](std::optional<QString> store, std::optional<QString> key) {
    manager.set_store_id(store);
    manager.set_api_key(key);
    return search("x").error;
  };
  // The missing context is passed directly, while the calls below go through the manager with one
  // half of the account empty or unset.
  EXPECT_EQ(search_catalog_parts(std::nullopt, "spare_parts", "x").error, SearchError::NeedsSetup);
  EXPECT_EQ(search_with(QString(""), QString("k1")), SearchError::NeedsSetup);
  EXPECT_EQ(search_with(std::nullopt, QString("k1")), SearchError::NeedsSetup);
  EXPECT_EQ(search_with(QString("s1"), QString("")), SearchError::NeedsSetup);
  EXPECT_EQ(search_with(QString("s1"), std::nullopt), SearchError::NeedsSetup);
  // Checked once at the end, which covers all five calls above.
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(CatalogClientTest, AFailedSearchIsALoadErrorAndOnlyBrokenExchangesAreLogged) {
  // Only a 200 counts as an answer: a 201 with a good list is still a load error. A 200 whose
  // parts are missing or null is a search that found nothing, while parts of another type are an
  // error. A plain refusal such as 401 gives the error without a log line.
  struct Case {
    const char* what;
    CloudReply reply;
    SearchError error;
    size_t parts;
    bool logged;
  } const cases[] = {
      {"refused", {401, R"({"error": "bad key"})"}, SearchError::LoadError, 0, false},
      {"created", {201, R"({"parts": [{"name": "x"}]})"}, SearchError::LoadError, 0, false},
      {"persisting 503", {503, "busy"}, SearchError::LoadError, 0, true},
      {"not JSON", {200, "<html>", "text/html"}, SearchError::LoadError, 0, true},
      {"not an object", {200, R"([{"name": "x"}])"}, SearchError::LoadError, 0, true},
      {"parts not a list", {200, R"({"parts": "x"})"}, SearchError::LoadError, 0, true},
      {"no parts", {200, R"({"success": true})"}, SearchError::None, 0, false},
      {"null parts", {200, R"({"parts": null})"}, SearchError::None, 0, false},
      {"two parts",
       {200, R"({"parts": [{"name": "a"}, {"name": "b"}]})"},
       SearchError::None,
       2,
       false},
  };
  for (const Case& c : cases) {
    cloud.on("GET", "/parts-catalog", c.reply);
    cloud.clear_requests();
    // Googletest allows one stderr capture at a time, so each capture must be fetched before the
    // next round starts.
    testing::internal::CaptureStderr();
    const SearchOutcome outcome = search("");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.error, c.error) << c.what;
    EXPECT_EQ(outcome.parts.size(), c.parts) << c.what;
    EXPECT_EQ(err.find("[car_parts_catalog_module] فشل جلب الكتالوج: ") != std::string::npos,
              c.logged)
        << c.what << ": " << err;
    // A busy service is the session's to ask again; nothing else is repeated.
    if (c.reply.status == 503)
      EXPECT_GT(cloud.count("GET", "/parts-catalog"), 1);
    else
      EXPECT_EQ(cloud.count("GET", "/parts-catalog"), 1) << c.what;
  }
}

TEST_F(CatalogClientTest, RecordValuesReadAsOneLineOfText) {
  // The subtitle joins maker, reference number and models with " | " and skips what is empty, so
  // no separator is left over. Whole numbers lose their fraction (12345.0 reads "12345"), lists
  // are joined with ", ", and an object gives no text.
  struct Case {
    const char* json;
    const char* subtitle;
  } const cases[] = {
      {R"({"manufacturer": "Alpha", "reference_number": "", "compatible_models": "M1, M2"})",
       "Alpha | M1, M2"},
      {R"({"name": "x"})", ""},
      {R"({"manufacturer": null, "reference_number": 12345})", "12345"},
      {R"({"reference_number": 12345.0})", "12345"},
      {R"({"reference_number": 0.1})", "0.1"},
      {R"({"reference_number": -2.5})", "-2.5"},
      {R"({"compatible_models": ["M1", "M2", 3]})", "M1, M2, 3"},
      {R"({"manufacturer": {"name": "Alpha"}, "compatible_models": []})", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(part_subtitle(part_from_record(record(c.json))), c.subtitle) << c.json;

  // A numeric id becomes text and unknown fields are ignored. An id that is null, an object or
  // missing leaves the optional empty, which differs from an empty string.
  const CatalogPart full = part_from_record(
      record(R"({"id": 42, "name": "فلتر", "image_url": "http://h/p.png", "extra": 1})"));
  EXPECT_EQ(full.id, QString("42"));
  EXPECT_EQ(full.name, "فلتر");
  EXPECT_EQ(full.image_url, "http://h/p.png");
  EXPECT_EQ(part_from_record(record(R"({"id": "a/b"})")).id, QString("a/b"));
  EXPECT_FALSE(part_from_record(record(R"({"id": null})")).id);
  EXPECT_FALSE(part_from_record(record(R"({"id": {}})")).id);
  EXPECT_FALSE(part_from_record(record(R"({})")).id);
}

TEST_F(CatalogClientTest, ListsAreAnonymousAndEveryFailureGivesAnEmptyList) {
  cloud.on("GET", "/parts-catalog/manufacturers",
           {200, R"({"success": true, "manufacturers": [{"id": 1, "name": "Renault"}]})"});
  testing::internal::CaptureStderr();
  const json::Array makers =
      fetch_lookup_list(manager.request_context(), "/parts-catalog/manufacturers", "manufacturers",
                        {{"activity", "spare_parts"}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(makers.size(), 1u);
  EXPECT_EQ(makers[0].find("name")->as_string(), "Renault");
  const auto sent = cloud.requests_to("GET", "/parts-catalog/manufacturers");
  ASSERT_EQ(sent.size(), 1u);
  // The manager has a registered store, yet list requests must not carry its headers.
  EXPECT_FALSE(sent[0].has_header("X-Store-ID"));
  EXPECT_FALSE(sent[0].has_header("X-API-Key"));
  EXPECT_EQ(sent[0].query, (std::vector<std::pair<QString, QString>>{{"activity", "spare_parts"}}));

  struct Case {
    CloudReply reply;
    // The whole stderr text is compared, newline included. A good answer that lacks the list gives
    // an empty result without a line, while an HTTP error or a body that is not JSON is logged.
    const char* line;  // "" for none
  } const cases[] = {
      {{404, "missing"}, "[car_parts_catalog_module] فشل جلب /parts-catalog/countries: HTTP 404\n"},
      {{200, R"({"success": true})"}, ""},
      {{200, "not json", "text/plain"},
       "[car_parts_catalog_module] فشل جلب /parts-catalog/countries: the answer is not a JSON "
       "object\n"},
  };
  for (const Case& c : cases) {
    cloud.on("GET", "/parts-catalog/countries", c.reply);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(fetch_lookup_list(manager.request_context(), "/parts-catalog/countries",
                                  "countries", {{"activity", "spare_parts"}})
                    .empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

TEST_F(CatalogClientTest, APartsPictureIsKeptUnderASafeTemporaryNameAndStoredFromIt) {
  const QString url = cloud.base_url() + "/img/p.png";
  const QString url_digest = QString::fromLatin1(
      QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
  // Letters, digits, dashes, underscores and dots of the id stay and the rest is dropped:
  // "7/../x:1 é" becomes "7..x1", which cannot leave the folder. If nothing is left, or there is
  // no id, the address digest takes its place.
  struct Case {
    const char* id;  // JSON text; nullptr for a record without one
    QString temp_name;
  } const cases[] = {
      {"42", "dorvane_part_42.jpg"},
      {R"("A-7_b.2")", "dorvane_part_A-7_b.2.jpg"},
      {R"("7/../x:1 é")", "dorvane_part_7..x1.jpg"},
      {R"("/:")", "dorvane_part_" + url_digest + ".jpg"},
      {nullptr, "dorvane_part_" + url_digest + ".jpg"},
  };
  const QByteArray png = test::png_bytes();
  cloud.on("GET", "/img/p.png", {200, png, "image/png"});
  for (const Case& c : cases) {
    // The two-argument arg fills both places in one pass, so a per cent sign inside the address is
    // not taken for another place. The id is inserted as JSON text, already quoted where it is a
    // string.
    const QString json = QString(R"({"image_url": "%1"%2})")
                             .arg(url, c.id ? QString(R"(, "id": %1)").arg(c.id) : QString());
    const CatalogPart part = part_from_record(record(json));
    const QString temp = temp_path(c.temp_name);
    EXPECT_EQ(part_picture_temp_path(part), QDir::cleanPath(temp)) << json.toStdString();
    const QString stored = fetch_part_picture(pictures(), part);
    // The stored name is worked out from the temporary file's path, so the expected value needs
    // the same cleaned path.
    EXPECT_EQ(stored, stored_image_path(QDir::cleanPath(temp), "part")) << json.toStdString();
    EXPECT_TRUE(QFileInfo(stored).fileName().startsWith("part_"));
    // The picture sent is 20x10, so this shows that the stored copy is resized, while the
    // temporary file below keeps the received bytes.
    EXPECT_EQ(QImage(stored).size(), QSize(512, 512));
    QFile kept(temp);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.temp_name.toStdString();
    EXPECT_EQ(kept.readAll(), png);  // as received
  }
  EXPECT_FALSE(cloud.requests_to("GET", "/img/p.png")[0].has_header("X-API-Key"));
}

TEST_F(CatalogClientTest, APictureThatCannotBeHadGivesNone) {
  cloud.on("GET", "/img/404.png", {404, "missing"});
  cloud.on("GET", "/img/text.png", {200, "<html>not a picture</html>", "text/html"});
  // One byte more than 10 MiB, so the limit itself is what this case crosses.
  cloud.on("GET", "/img/big.png",
           {200, QByteArray(10 * 1024 * 1024 + 1, 'x'), "application/octet-stream"});
  // A missing address, a 404 and a body that is not a picture fail silently. An oversized body, an
  // address that is not a web one and a failed connection are logged.
  struct Case {
    QString url;
    bool logged;
  } const cases[] = {
      {"", false},
      {cloud.base_url() + "/img/404.png", false},
      {cloud.base_url() + "/img/text.png", false},
      {cloud.base_url() + "/img/big.png", true},
      {"file:///etc/passwd", true},
      {"http://127.0.0.1:1/none.png", true},
  };
  for (const Case& c : cases) {
    CatalogPart part;
    part.id = QString("9");
    part.image_url = c.url;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fetch_part_picture(pictures(), part), "") << c.url.toStdString();
    const std::string err = testing::internal::GetCapturedStderr();
    // Comparing with 0 demands that the message opens the output, not merely that it occurs
    // somewhere.
    EXPECT_EQ(err.find("[car_parts_catalog_module] فشل تنزيل صورة القطعة: ") == 0, c.logged)
        << c.url.toStdString() << ": " << err;
  }
  // The path is relative to the fixture's program folder. The folder may have been made, but no
  // failed picture may leave a file in it.
  EXPECT_FALSE(QDir("assets").exists() && !QDir("assets").isEmpty());
}

TEST(CatalogActivitiesTest, TheEditorsActivitiesAreAmongTheCatalogues) {
  QStringList keys;
  for (const CatalogActivity& a : catalog_activities()) keys << a.key;
  // Guards the size of the list; the loop below then checks that each business type maps to one of
  // its keys. The mapping is dereferenced unchecked, so a type without an activity must not be
  // added there.
  EXPECT_EQ(keys.size(), 10);
  for (const char* type :
       {"alimentation", "vetements", "pieces_detachees", "fournitures_scolaires",
        "articles_de_sport", "droguerie", "restaurant", "cafe", "kiosque", "cosmetiques"})
    EXPECT_TRUE(keys.contains(*products::catalog_activity_for_business_type(type))) << type;
  EXPECT_STREQ(spare_parts_activity().key, "spare_parts");

  // A language without labels, here German, falls back to Arabic.
  struct Case {
    const char* lang;
    const char* label;
  } const cases[] = {{"ar", "قطع غيار السيارات"},
                     {"en", "Car Spare Parts"},
                     {"fr", "Pièces détachées auto"},
                     {"de", "قطع غيار السيارات"}};
  for (const Case& c : cases)
    EXPECT_EQ(activity_label(spare_parts_activity(), c.lang), QString(c.label)) << c.lang;
  // With no usable English or French label, whether empty or null, the Arabic one is shown.
  const CatalogActivity unnamed{"x", "عربي", "", nullptr, ""};
  EXPECT_EQ(activity_label(unnamed, "en"), "عربي");
  EXPECT_EQ(activity_label(unnamed, "fr"), "عربي");
}

}  // namespace
}  // namespace pos::car_parts
