#include "car_parts/logic/contributions.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "catalog_fixture.h"
#include "support/cloud_stand_in.h"

namespace pos::car_parts {
namespace {

using test::CloudReply;
using test::CloudStandIn;

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
json::Value value(const char* text) { return *json::parse(QString::fromUtf8(text)); }

TEST(ContributionTextsTest, YearsOfAModel) {
  // Null, 0, false and an empty string count as no year, just like a missing field, and a single
  // year stands without a dash. In the last row the dash and blank at the end are trimmed, but the
  // blank inside the joined text stays, hence the two spaces before 2004.
  struct Case {
    const char* from;  // JSON; nullptr for missing
    const char* to;
    const char* text;
  } const cases[] = {
      {"1998", "2004", "1998 - 2004"},
      {"1998", nullptr, "1998"},
      {nullptr, "2004", "2004"},
      {"1998", "null", "1998"},
      {"0", R"("")", ""},
      {nullptr, nullptr, ""},
      {"false", "2004", "2004"},
      {"1998.0", "2004.0", "1998 - 2004"},
      {R"("1998")", R"(" 2004- ")", "1998 -  2004"},
  };
  for (const Case& c : cases) {
    // A missing field is passed as a null pointer and a JSON null as a pointer to a null value, so
    // both forms are tried.
    const json::Value from = c.from ? value(c.from) : json::Value();
    const json::Value to = c.to ? value(c.to) : json::Value();
    EXPECT_EQ(years_text(c.from ? &from : nullptr, c.to ? &to : nullptr), c.text)
        << (c.from ? c.from : "-") << " " << (c.to ? c.to : "-");
  }
}

TEST(ContributionTextsTest, AModelJoinsTheListOnce) {
  // Entries are trimmed and blank ones dropped, and the name is added only if no entry equals it
  // exactly: "a" joins "A", while a second "Megane" does not. Repeats already in the list are
  // kept.
  struct Case {
    const char* list;
    const char* name;
    const char* result;
  } const cases[] = {
      {" A ,, B ,A", "C", "A, B, A, C"},
      {"A", "a", "A, a"},
      {"Clio ,Megane ", "Megane", "Clio, Megane"},
      {"", "Clio", "Clio"},
      {" , ", "Clio", "Clio"},
  };
  for (const Case& c : cases) EXPECT_EQ(add_model_to_list(c.list, c.name), c.result) << c.list;
}

TEST(ContributionTextsTest, ManufacturersMergeRepeatsAndCountriesKeepThem) {
  const json::Array records = value(R"([
      {"id": 1, "name": "Renault"}, {"id": "p2", "name": "Peugeot"}, {"name": ""},
      {"id": 3, "name": null}, {"id": 4, "name": "Renault"}, {"name": "Dacia"}])")
                                  .as_array();
  const ManufacturerList makers = manufacturers_from_records(records);
  EXPECT_EQ(makers.names(), (QStringList{"Renault", "Peugeot", "Dacia"}));
  // The repeated name keeps its first place in the list but takes the id of the later record, so 4
  // replaces 1.
  EXPECT_EQ(makers.id_of("Renault"), QString("4"));
  EXPECT_EQ(makers.id_of("Peugeot"), QString("p2"));
  EXPECT_FALSE(makers.id_of("Dacia"));  // listed, but nothing to send a model to
  // Names are matched exactly, without trimming.
  EXPECT_FALSE(makers.id_of(" Renault"));
  EXPECT_EQ(countries_from_records(
                value(R"([{"name": "فرنسا"}, {"name": ""}, {"flag_url": "x"}, {"name": "فرنسا"}])")
                    .as_array()),
            (QStringList{"فرنسا", "فرنسا"}));
}

class PicturePayloadTest : public ::testing::Test {
 protected:
  // Leaving the function closes the file, so its bytes are written out before a test uses the
  // path.
  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(PicturePayloadTest, OnlyAChosenPictureOrAWebAddressIsSent) {
  const QString picture = file("p.png", test::png_bytes());
  const QString text = file("t.png", "not a picture");
  // Starts with a complete PNG and is padded past 10 MiB, so the size is what sets it apart from
  // the accepted picture.
  const QString big = file("big.png", test::png_bytes() + QByteArray(10 * 1024 * 1024, 'x'));
  using Field = std::optional<std::pair<QString, QString>>;
  // A file is read only when the text equals the chosen path exactly; even one blank at the end
  // makes it a mere text and so NotALink. Web addresses are trimmed first, and they win over a
  // chosen file. A folder matches the chosen path but cannot be read, which is a different problem
  // from a file that holds no picture.
  struct Case {
    QString text;
    QString chosen;
    Field field;
    PictureProblem problem;
  } const cases[] = {
      {"", "", std::nullopt, PictureProblem::None},
      {"   ", "", std::nullopt, PictureProblem::None},
      {" https://cdn.example/p.png ", "", Field{{"logo_url", "https://cdn.example/p.png"}},
       PictureProblem::None},
      {"http://127.0.0.1/p.png", picture, Field{{"logo_url", "http://127.0.0.1/p.png"}},
       PictureProblem::None},
      {picture, picture, Field{{"logo_b64", QString::fromLatin1(test::png_bytes().toBase64())}},
       PictureProblem::None},
      // A path the user typed is never read.
      {picture, "", std::nullopt, PictureProblem::NotALink},
      {picture + " ", picture, std::nullopt, PictureProblem::NotALink},
      {"ftp://cdn.example/p.png", "", std::nullopt, PictureProblem::NotALink},
      {"file:///etc/passwd", "", std::nullopt, PictureProblem::NotALink},
      {text, text, std::nullopt, PictureProblem::NotAPicture},
      {big, big, std::nullopt, PictureProblem::NotAPicture},
      {dir.path(), dir.path(), std::nullopt, PictureProblem::Unreadable},
  };
  for (const Case& c : cases) {
    const PicturePayload payload = _image_payload(c.text, c.chosen, "logo_b64", "logo_url");
    EXPECT_EQ(payload.field, c.field) << c.text.toStdString();
    EXPECT_EQ(payload.problem, c.problem) << c.text.toStdString();
  }
}

TEST(ContributionBodiesTest, FieldsComeInTheServicesOrder) {
  // Payloads are filled in by hand, so no files are needed here.
  PicturePayload link;
  link.field = {"image_url", "https://x/p.png"};
  PicturePayload logo;
  logo.field = {"logo_url", "https://x/l.png"};
  PicturePayload flag;
  flag.field = {"flag_b64", "AAAA"};
  // Blanks surround several values to show the trimming. The maker holds the list's placeholder
  // text, which part_body gets as its own argument and must turn into an empty string.
  PartFields fields{.name = " فلتر ",
                    .name_en = "Filter ",
                    .name_fr = "",
                    .reference_number = " 77 01 ",
                    .barcode = " 613 ",
                    .manufacturer = " — Select — ",
                    .country_of_origin = " فرنسا ",
                    .category_key = " زيوت",
                    .compatible_models = " Clio ,Megane "};
  struct Case {
    json::Value body;
    const char* json;
  } const cases[] = {
      {manufacturer_body("spare_parts", " Renault ", " Clio , Megane ", logo),
       R"({"activity_key": "spare_parts", "name": "Renault", "models": "Clio , Megane", )"
       R"("logo_url": "https://x/l.png"})"},
      {manufacturer_body("spare_parts", "Renault", "", PicturePayload{}),
       R"({"activity_key": "spare_parts", "name": "Renault", "models": ""})"},
      {country_body("spare_parts", " فرنسا", flag),
       R"({"activity_key": "spare_parts", "name": "فرنسا", "flag_b64": "AAAA"})"},
      {model_body(" Clio 4 ", PicturePayload{}), R"({"model_name": "Clio 4"})"},
      {part_body("spare_parts", fields, "— Select —", link),
       R"({"activity_key": "spare_parts", "name": "فلتر", "name_en": "Filter", "name_fr": "", )"
       R"("reference_number": "77 01", "barcode": "613", "manufacturer": "", )"
       R"("country_of_origin": "فرنسا", "category_key": "زيوت", )"
       R"("compatible_models": "Clio ,Megane", "image_url": "https://x/p.png"})"},
  };
  // The dumped text is compared, so the order of the fields counts. The picture field comes last
  // and is left out when the payload is empty; blanks inside a model list are kept.
  for (const Case& c : cases) EXPECT_EQ(json::dump(c.body), QString::fromUtf8(c.json));
}

class SendContributionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::point_at_stand_in(manager, cloud.base_url(), "//"); }
  // The id matters for models alone, so the other kinds leave it empty. The tests look at the
  // address, the headers and the outcome, so the body is the same small object each time.
  bool send(Contribution kind, const QString& id = {}) {
    return send_contribution(manager.request_context(), kind, json::Value::object({{"name", "x"}}),
                             id);
  }
  CloudStandIn cloud;
  CloudSyncManager manager;
};

TEST_F(SendContributionTest, OnlyA200IsASuccessAndAPartAlsoNeedsItsFlag) {
  // A part needs status 200 and a true success flag, so its answer must be JSON. For a country or
  // manufacturer the status is enough: "not read" is no JSON and still succeeds. A refusal gives
  // false without a log line; an unreadable answer to a part is logged.
  struct Case {
    const char* what;
    Contribution kind;
    CloudReply reply;
    bool success;
    bool logged;
  } const cases[] = {
      {"part stored", Contribution::Part, {200, R"({"success": true})"}, true, false},
      {"part refused", Contribution::Part, {200, R"({"success": false})"}, false, false},
      {"part without flag", Contribution::Part, {200, R"({})"}, false, false},
      {"part created", Contribution::Part, {201, R"({"success": true})"}, false, false},
      {"part not JSON", Contribution::Part, {200, "<html>", "text/html"}, false, true},
      {"country stored", Contribution::Country, {200, "not read"}, true, false},
      {"country created", Contribution::Country, {201, "{}"}, false, false},
      {"manufacturer stored", Contribution::Manufacturer, {200, "{}"}, true, false},
  };
  // Indexed by the enum's numeric value, so reordering Contribution breaks this lookup. The blank
  // entry holds the place of a kind that the cases above do not use.
  const char* paths[] = {"/parts-catalog/manufacturers", "/parts-catalog/countries", "",
                         "/parts-catalog"};
  for (const Case& c : cases) {
    const QString path = paths[static_cast<int>(c.kind)];
    cloud.on("POST", path, c.reply);
    cloud.clear_requests();
    testing::internal::CaptureStderr();
    EXPECT_EQ(send(c.kind), c.success) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(!err.empty(), c.logged) << c.what << ": " << err;
    const auto sent = cloud.requests_to("POST", path);
    // Exactly one request, whether the contribution succeeded or failed.
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].header("X-Store-ID"), QString("s1")) << c.what;
    EXPECT_EQ(sent[0].header("X-API-Key"), QString("k1")) << c.what;
  }
}

TEST_F(SendContributionTest, AModelGoesUnderItsManufacturersIdAsOneSegment) {
  EXPECT_TRUE(send(Contribution::Model, "7/x y"));
  ASSERT_EQ(cloud.requests().size(), 1u);
  // The raw target is compared because a decoded path would hide the difference: the slash in the
  // id must arrive as %2F, or it would split the id into two segments.
  EXPECT_EQ(cloud.requests()[0].target, "/parts-catalog/manufacturers/7%2Fx%20y/models");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(send(Contribution::Model, ""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[car_parts_catalog_module] فشل إضافة موديل: no manufacturer id\n");
  // Still the one request from before, so the empty id was turned down without asking the server.
  EXPECT_EQ(cloud.requests().size(), 1u);
  // A server error on a contribution is not repeated: it may have been stored.
  cloud.on("POST", "/parts-catalog/countries", {503, "busy"});
  // Captured and thrown away, which keeps the expected failure out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(send(Contribution::Country));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(cloud.count("POST", "/parts-catalog/countries"), 1);
}

}  // namespace
}  // namespace pos::car_parts
