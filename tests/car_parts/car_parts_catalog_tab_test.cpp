#include "car_parts/car_parts_catalog_tab.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <thread>

#include "car_parts/part_card.h"
#include "car_parts/thumbnail_loader.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/translator.h"
#include "logic/catalog_fixture.h"
#include "products_editor/product_editor.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

using test::CloudReply;
using test::CloudStandIn;
using test::wait_until;

// A label's text without the direction marks the Arabic interface adds.
QString plain(QString text) {
  // U+200E and U+200F are the invisible left-to-right and right-to-left marks. Left in, they would
  // make two texts that look the same compare as different.
  text.remove(QChar(0x200E));
  text.remove(QChar(0x200F));
  return text;
}

class CarPartsCatalogTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::point_at_stand_in(manager, cloud.base_url(), "/");
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    // A layout given a parent installs itself on it, so open_page() can reach it through
    // window->layout().
    new QVBoxLayout(window.get());
  }
  void TearDown() override {
    window.reset();
    test::flush_events();
    cloud.stop();
  }

  // A page filling the window, shown, its first search answered.
  CarPartsCatalogTab* open_page(CloudSyncManager* cloud_manager) {
    // The window is the parent and owner; `page` is just overwritten here. A test that opens a
    // second page therefore deletes the first or replaces the window, or both pages would share
    // the layout.
    page = new CarPartsCatalogTab(window.get(), std::nullopt, cloud_manager);
    window->layout()->addWidget(page);
    window->show();
    // ASSERT_ macros return from a void function and cannot be used here, so a timeout is recorded
    // and the page is still returned.
    EXPECT_TRUE(wait_until([&] { return !page->searching(); }));
    return page;
  }
  // `parts` is pasted into the reply as raw JSON, so it must be a complete array, brackets
  // included.
  void answer_parts(const QByteArray& parts) {
    cloud.on("GET", "/parts-catalog", {200, R"({"success": true, "parts": )" + parts + "}"});
  }
  QByteArray picture_url(const QString& name) const {
    return (cloud.base_url() + "/img/" + name).toUtf8();
  }
  QList<PartCard*> cards() const { return page->findChildren<PartCard*>(); }
  QString message() const {
    auto* line = page->findChild<QLabel*>("results_message");
    return line ? plain(line->text()) : QString("<none>");
  }
  QWidget* named(const char* name) const { return page->findChild<QWidget*>(name); }
  static QString title_of(const PartCard* card) {
    return plain(card->findChild<QLabel*>("part_title")->text());
  }
  // The placeholder is a text on the same label, so a loaded picture means a pixmap is set and the
  // text is gone.
  static bool has_picture(const PartCard* card) {
    const QLabel* picture = card->findChild<QLabel*>("part_picture");
    return !picture->pixmap().isNull() && picture->text().isEmpty();
  }

  // Members are destroyed in reverse order: the window and its page go before the manager the page
  // points to, and the folders go last.
  test::CatalogFolders folders;
  CloudStandIn cloud;
  CloudSyncManager manager;
  std::unique_ptr<QWidget> window;
  CarPartsCatalogTab* page = nullptr;
};

TEST_F(CarPartsCatalogTabTest, TitleAndSidesFollowTheLanguage) {
  // The Arabic title is looked up while this table is built, before a guard is set, so that row
  // needs the test to start in Arabic.
  struct Case {
    const char* lang;
    QString title;
    bool ltr;
  } const cases[] = {
      {"en", "Car Parts Catalog — Car Spare Parts", true},
      {"fr", "Catalogue de pièces détachées auto — Pièces détachées auto", true},
      {"ar", QChar(0x200F) + _("car_parts_catalog_title") + " — قطع غيار السيارات", false},
  };
  for (const Case& c : cases) {
    test::LanguageGuard language(c.lang);
    // Replacing the window destroys the previous language's page, and the new one is built with
    // the guard already in force.
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    new QVBoxLayout(window.get());
    open_page(&manager);
    // x() is relative to a widget's own parent. Mapping to the window makes positions comparable
    // between widgets with different parents.
    const auto x = [&](const char* name) { return named(name)->mapTo(window.get(), QPoint()).x(); };
    EXPECT_EQ(page->findChild<QLabel*>("title_label")->text(), c.title) << c.lang;
    EXPECT_EQ(page->is_ltr(), c.ltr);
    // Comparing with c.ltr checks both directions in one line: for Arabic the title must not start
    // to the left of the button.
    EXPECT_EQ(x("title_label") < x("add_part_btn"), c.ltr) << c.lang;
    EXPECT_EQ(x("search_entry") < x("search_btn"), c.ltr) << c.lang;
    EXPECT_EQ(page->activity_key(), "spare_parts");
  }
}

TEST_F(CarPartsCatalogTabTest, TheFirstSearchIsEmptyAndItsAnswerIsDrawn) {
  const QString no_results = _("car_parts_catalog_no_results");
  const QString load_error = _("car_parts_catalog_load_error");
  struct Case {
    const char* what;
    CloudReply reply;
    QString message;
  } const cases[] = {
      {"no parts", {200, R"({"success": true})"}, no_results},
      {"empty list", {200, R"({"parts": []})"}, no_results},
      {"refused", {401, R"({"error": "bad key"})"}, load_error},
      {"persisting 503", {503, "busy"}, load_error},
      {"not JSON", {200, "<html>", "text/html"}, load_error},
  };
  for (const Case& c : cases) {
    cloud.on("GET", "/parts-catalog", c.reply);
    // Clearing before the page opens makes sent[0] below the first request of this row, not one
    // left from an earlier row.
    cloud.clear_requests();
    open_page(&manager);
    EXPECT_EQ(message(), c.message) << c.what;
    EXPECT_TRUE(cards().isEmpty());
    const auto sent = cloud.requests_to("GET", "/parts-catalog");
    ASSERT_FALSE(sent.empty()) << c.what;
    // An empty search sends the activity alone, with no search parameter. The extra parentheses
    // keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(sent[0].query,
              (std::vector<std::pair<QString, QString>>{{"activity", "spare_parts"}}));
    // The window is reused for the next row. Deleting a child widget also takes it out of its
    // parent, so the window will not delete it again.
    delete page;
  }
}

TEST_F(CarPartsCatalogTabTest, WithoutACloudAccountThePageSaysSoAndSendsNothing) {
  open_page(nullptr);
  EXPECT_EQ(message(), _("car_parts_catalog_needs_setup"));
  delete page;
  manager.set_api_key(QString(""));
  open_page(&manager);
  EXPECT_EQ(message(), _("car_parts_catalog_needs_setup"));
  // Return in the entry runs the same search again.
  static_cast<QLineEdit*>(named("search_entry"))->setText("  ");
  // Invoking the signal by name needs neither a cast to QLineEdit nor keyboard focus.
  QMetaObject::invokeMethod(named("search_entry"), "returnPressed");
  ASSERT_TRUE(wait_until([&] { return !page->searching(); }));
  EXPECT_EQ(message(), _("car_parts_catalog_needs_setup"));
  // The record is not cleared during the test, so this covers both pages and the repeated search.
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(CarPartsCatalogTabTest, CardsShowTheirPartsAndPictures) {
  cloud.on("GET", "/img/p.png", {200, test::png_bytes(), "image/png"});
  answer_parts(R"([{"id": 1, "name": "فلتر", "manufacturer": "Alpha", "compatible_models": "M1, M2",
                    "image_url": ")" +
               picture_url("p.png") + R"("},
                   {"id": 2, "name": "Joint", "image_url": "file:///etc/hosts"},
                   {"id": 3}])");
  open_page(&manager);
  // open_page() waits for the search and not for pictures, so the cards are already here while a
  // picture may still be on its way.
  const QList<PartCard*> shown = cards();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(title_of(shown[0]), "فلتر");
  // Manufacturer and models are joined by a bar. The third part has neither, and its card gets no
  // subtitle label at all, not an empty one.
  EXPECT_EQ(plain(shown[0]->findChild<QLabel*>("part_subtitle")->text()), "Alpha | M1, M2");
  EXPECT_FALSE(shown[2]->findChild<QLabel*>("part_subtitle"));
  ASSERT_TRUE(wait_until([&] { return has_picture(shown[0]); }));
  // Only web addresses are fetched: the others keep the placeholder.
  EXPECT_EQ(cloud.count("GET", "/img/p.png"), 1);
  // One search and one picture make two: the file address of the second part and the missing one
  // of the third cause no request.
  EXPECT_EQ(cloud.requests().size(), 2u);
  EXPECT_EQ(shown[1]->findChild<QLabel*>("part_picture")->text(), "📦");
}

TEST_F(CarPartsCatalogTabTest, OnlyTheNewestSearchIsDrawn) {
  // The page's opening search carries no "search" value, so it gets the quick "new" reply as well.
  cloud.on_request("GET", "/parts-catalog", [](const test::RecordedRequest& r) {
    if (r.query_value("search") == "old")
      return CloudReply{200, R"({"parts": [{"name": "old"}]})", "application/json",
                        std::chrono::milliseconds(1500)};
    return CloudReply{200, R"({"parts": [{"name": "new"}]})"};
  });
  open_page(&manager);
  page->search_parts("old");
  // The opening search is request one and "old" is request two. Without this wait the newer search
  // could start before the old one had been sent.
  ASSERT_TRUE(cloud.wait_for_requests(2));  // the old search is out
  page->search_parts("new");
  ASSERT_TRUE(wait_until([&] { return !page->searching(); }));
  ASSERT_EQ(cards().size(), 1);
  EXPECT_EQ(title_of(cards()[0]), "new");
  // The old answer comes in later and changes nothing.
  QTest::qWait(2000);
  // The 2000 ms wait outlasts the old reply's 1500 ms delay and keeps the event loop running, so a
  // late answer has had its chance to be drawn.
  ASSERT_EQ(cards().size(), 1);
  EXPECT_EQ(title_of(cards()[0]), "new");
}

TEST_F(CarPartsCatalogTabTest, APictureForACardThatIsGoneChangesNothing) {
  // The 800 ms delay keeps the picture under way while the next search removes its card.
  cloud.on("GET", "/img/slow.png",
           {200, test::png_bytes(), "image/png", std::chrono::milliseconds(800)});
  answer_parts(R"([{"name": "a", "image_url": ")" + picture_url("slow.png") + R"("}])");
  open_page(&manager);
  // A QPointer turns null when its object is deleted, so the card's end can be seen without
  // touching freed memory. value(0) gives null on an empty list.
  QPointer<PartCard> old_card = cards().value(0);
  ASSERT_TRUE(old_card);
  answer_parts(R"([{"name": "b"}])");
  page->search_parts("b");
  // No events are processed between the search call and this check, so the card must be deleted
  // within search_parts() itself; a deferred delete would fail here.
  EXPECT_FALSE(old_card);  // gone at once
  ASSERT_TRUE(wait_until([&] { return !page->searching(); }));
  // Once no thumbnail is running, the late picture has been dealt with, and the new card must
  // still show its placeholder.
  ASSERT_TRUE(wait_until([&] { return page->thumbnails().running() == 0; }));
  ASSERT_EQ(cards().size(), 1);
  EXPECT_EQ(cards()[0]->findChild<QLabel*>("part_picture")->text(), "📦");
}

TEST_F(CarPartsCatalogTabTest, AtMostSixPicturesAreFetchedAtOnce) {
  // The handler changes these counters from overlapping requests, hence atomics. They are captured
  // by reference and have to outlive the handler's calls.
  std::atomic<int> now{0}, most{0};
  cloud.on_request("GET", "/img/p.png", [&](const test::RecordedRequest&) {
    const int running = ++now;
    // Raises `most` to `running` without a lock. A failed exchange reloads `seen`: with running 4
    // and seen 3, if another thread stores 5 first, seen becomes 5 and the loop ends without
    // lowering it.
    for (int seen = most.load(); running > seen && !most.compare_exchange_weak(seen, running);) {
    }
    // Holding each request for 300 ms gives the others time to arrive, so that overlaps can be
    // counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    --now;
    return CloudReply{200, test::png_bytes(), "image/png"};
  });
  QByteArray parts = "[";
  for (int i = 0; i < 10; ++i)
    parts += QByteArray(i ? "," : "") + R"({"name": "p", "image_url": ")" + picture_url("p.png") +
             R"("})";
  answer_parts(parts + "]");
  open_page(&manager);
  ASSERT_EQ(cards().size(), 10);
  // Waiting for all ten pictures makes sure that fetches held back by the limit do run later.
  ASSERT_TRUE(wait_until([&] {
    for (const PartCard* card : cards())
      if (!has_picture(card)) return false;
    return true;
  }));
  EXPECT_LE(most.load(), ThumbnailLoader::kMaxRunning);
  // A loader that fetched one picture after another would meet the upper limit too; this lower
  // bound rules that out.
  EXPECT_GE(most.load(), 2);
}

class UsePartTest : public CarPartsCatalogTabTest {
 protected:
  void SetUp() override {
    CarPartsCatalogTabTest::SetUp();
    // The forms must not offer the first two rows, this one and the one with a blank name. The
    // last two each lack one translation, which makes the form fall back to the main name.
    add_category("مواد أولية", "Raw", "Brut");
    add_category("", "Empty", "Vide");
    add_category("زيوت", "Oils", "");
    add_category("فلاتر", "", "Filtres");
  }
  void add_category(const QString& name, const QString& en, const QString& fr) {
    auto conn = connect_db();
    conn.execute("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)",
                 {name, en, fr});
    // The row has to be committed before a form opens, or another connection would not see it.
    conn.commit();
  }
  // Shows one card for the part and presses its button; the form that opens.
  ProductEditorDialog* use(const QByteArray& part) {
    answer_parts("[" + part + "]");
    open_page(&manager);
    EXPECT_EQ(cards().size(), 1);
    // A failure is reported as null because this method returns a value; callers assert on the
    // result before using it.
    if (cards().isEmpty()) return nullptr;
    auto* button = cards()[0]->findChild<QPushButton*>("use_part_btn");
    button->click();
    if (!wait_until([&] { return test::open_dialog<ProductEditorDialog>(window.get()); }))
      return nullptr;
    // The button is released again by the time the form is open, so the same card can be used once
    // more.
    EXPECT_TRUE(button->isEnabled());
    return test::open_dialog<ProductEditorDialog>(window.get());
  }
};

TEST_F(UsePartTest, ThePartOpensTheProductFormWithItsNameAndStoredPicture) {
  cloud.on("GET", "/img/p.png",
           {200, test::png_bytes(), "image/png", std::chrono::milliseconds(300)});
  answer_parts(R"([{"id": 42, "name": "فلتر زيت", "image_url": ")" + picture_url("p.png") +
               R"("}])");
  // The steps of use() are written out here because the button must be looked at between the click
  // and the form; the picture's 300 ms delay keeps that moment open.
  open_page(&manager);
  auto* button = cards().value(0)->findChild<QPushButton*>("use_part_btn");
  button->click();
  // Busy while the picture comes, the window never waits for it.
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), _("car_parts_catalog_loading"));
  ASSERT_TRUE(wait_until([&] { return test::open_dialog<ProductEditorDialog>(window.get()); }));
  ProductEditorDialog* form = test::open_dialog<ProductEditorDialog>(window.get());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(form->entry("name_ent")->text(), "فلتر زيت");
  const QString stored = form->entry("image_path_var")->text();
  EXPECT_TRUE(QFileInfo(stored).fileName().startsWith("part_")) << stored.toStdString();
  EXPECT_EQ(QImage(stored).size(), QSize(512, 512));
  // The part's id goes into the temporary file's name: id 42 gives dorvane_part_42.jpg.
  EXPECT_TRUE(QFileInfo::exists(folders.temp_path("dorvane_part_42.jpg")));
  EXPECT_EQ(test::combo_items(form->category_combo()), (QStringList{"زيوت", "فلاتر"}));
}

TEST_F(UsePartTest, APictureThatCannotBeHadLeavesTheFormWithout) {
  cloud.on("GET", "/img/404.png", {404, "missing"});
  cloud.on("GET", "/img/text.png", {200, "<html>", "text/html"});
  // 10 * 1024 * 1024 + 1 is 10485761 bytes, one more than 10 MiB.
  cloud.on("GET", "/img/big.png",
           {200, QByteArray(10 * 1024 * 1024 + 1, 'x'), "application/octet-stream"});
  for (const char* name : {"404.png", "text.png", "big.png"}) {
    ProductEditorDialog* form =
        use(R"({"id": 7, "name": "x", "image_url": ")" + picture_url(name) + R"("})");
    // The form must open even when the picture fails; just its picture field stays empty.
    ASSERT_TRUE(form) << name;
    EXPECT_EQ(form->entry("image_path_var")->text(), "") << name;
    // Closed before the next round, so that open_dialog() cannot pick up this form in place of the
    // new one.
    form->close_modal();
    delete page;
  }
  // A missing folder and an empty one both pass: what counts is that no failed picture left a
  // file.
  EXPECT_FALSE(QDir("assets").exists() && !QDir("assets").isEmpty());
}

TEST_F(UsePartTest, CategoriesAreOfferedByTheirNameInTheLanguage) {
  // In English "زيوت" has the name "Oils", while "فلاتر" has none and keeps its main name; in
  // French it is the other way round.
  struct Case {
    const char* lang;
    QStringList offered;
  } const cases[] = {
      {"ar", {"زيوت", "فلاتر"}},
      {"en", {"Oils", "فلاتر"}},
      {"fr", {"زيوت", "Filtres"}},
  };
  for (const Case& c : cases) {
    test::LanguageGuard language(c.lang);
    // A part without an image address needs no picture fetch, so the form opens from the name
    // alone.
    ProductEditorDialog* form = use(R"({"name": "x"})");
    ASSERT_TRUE(form) << c.lang;
    EXPECT_EQ(test::combo_items(form->category_combo()), c.offered) << c.lang;
    form->close_modal();
    delete page;
  }
}

TEST_F(CarPartsCatalogTabTest, LookupsGoToTheCallbackOnlyWhileThePageExists) {
  open_page(nullptr);
  bool called = false;
  // `called` becomes true only if the callback runs and the list it gets is empty.
  page->fetch_lookup("/parts-catalog/countries", "countries",
                     [&](const json::Array& list) { called = list.empty(); });
  EXPECT_TRUE(called);  // at once, without a manager
  delete page;

  CloudSyncManager no_address;
  no_address.set_server_url("");
  open_page(&no_address);
  called = false;
  page->fetch_lookup("/parts-catalog/countries", "countries",
                     [&](const json::Array& list) { called = list.empty(); });
  // Checked without a wait: with no server address the callback also has to run inside the call.
  EXPECT_TRUE(called);
  delete page;

  cloud.on("GET", "/parts-catalog/countries", {200, R"({"countries": [{"name": "فرنسا"}]})"});
  open_page(&manager);
  json::Array got;
  page->fetch_lookup("/parts-catalog/countries", "countries",
                     [&](const json::Array& list) { got = list; }, {{"activity", "spare_parts"}});
  ASSERT_TRUE(wait_until([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].find("name")->as_string(), "فرنسا");

  cloud.on("GET", "/parts-catalog/countries",
           {200, R"({"countries": []})", "application/json", std::chrono::milliseconds(500)});
  called = false;
  page->fetch_lookup("/parts-catalog/countries", "countries",
                     [&](const json::Array&) { called = true; });
  // The reply is held for 500 ms, so the page is deleted while the lookup is under way. The 1200
  // ms wait then lets the answer come in, and the callback must stay silent.
  delete page;
  QTest::qWait(1200);
  EXPECT_FALSE(called);
}

TEST_F(CarPartsCatalogTabTest, ThePageWithCardsFitsEveryScreen) {
  answer_parts(R"([{"name": "فلتر زيت محرك", "manufacturer": "Renault", "reference_number": "77 01",
                    "compatible_models": "Clio, Megane, Kangoo"},
                   {"name": "Plaquettes de frein avant"},
                   {"name": "Kit de distribution complet avec pompe à eau et galets tendeurs",
                    "manufacturer": "Société Nationale des Véhicules Industriels",
                    "reference_number": "SNVI-1234567-890-ABCDEF",
                    "compatible_models": "Peugeot 206, 207, 208, 301, 308, Partner, Expert, Boxer"}])");
  for (const char* lang : {"ar", "en", "fr"}) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      // A fresh window for each language and size, so no layout is carried over from the previous
      // one.
      window = std::make_unique<QWidget>();
      new QVBoxLayout(window.get());
      open_page(&manager);
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      ASSERT_EQ(cards().size(), 3);
      test::wait_layout_settled(window.get());
      test::expect_layout_clean(window.get(), "car parts catalogue");
      // A window that is not active cannot give its entry the focus, so the check counts only when
      // the window is active.
      EXPECT_TRUE(named("search_entry")->hasFocus() || !window->isActiveWindow());
    }
  }
}

}  // namespace
}  // namespace pos
