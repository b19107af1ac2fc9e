// The web orders page end to end against the stand-in cloud service through the real manager:
// what the reply shows, the error views, status steps, hold, delete, the links, the preview, the
// sale and the layout.
#include "web_orders/web_orders_tab.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "platform/logic/shell_open.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "web_orders/order_card.h"

namespace pos::web_orders {
namespace {

using test::flush_events;
using test::wait_until;

// The S1 in the path is the store id that SetUp gives the manager; the two must change together.
constexpr const char* kList = "/stores/S1/web-orders";

// Joins plain text without checking it, so a test that adds orders to another body has to bring
// its own comma.
QByteArray orders_body(const QByteArray& orders) { return "{\"orders\": [" + orders + "]}"; }

// Starts at the first step of the delivery path and sells 2 pieces at 50, which makes its total
// 100 and takes 2 from the stock when it is saved.
const QByteArray kPending = R"({"order_number": 1, "customer_name": "Ali", "wc_status": "pending",
    "store_subtotal": 100, "items": [{"sku": "111", "name": "Soda", "qty": 2, "price": 50, "total": 100}]})";

// The window owns the page as its Qt child, and the page works with the manager, so the window
// must go before the manager does. TearDown sees to that. The cloud keeps its request log for the
// whole test, so counts of requests add up over several pages.
class WebOrdersTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.set_server_url(cloud.base_url() + "/");
    manager.set_store_id(QString("S1"));
    manager.set_api_key(QString("K1"));
    // Pauses between attempts return at once, so tests with failing answers do not wait for them.
    manager.set_pause_function([](std::chrono::milliseconds) {});
    // Map and telephone links are collected in opened instead of starting another program. The
    // former openers are kept so that TearDown can put them back.
    previous_url = platform::set_url_opener([this](const QString& url) { opened << url; });
    previous_tel = set_tel_opener([this](const QString& url) { opened << url; });
  }
  void TearDown() override {
    // The page goes first, while the manager and both openers still exist. The openers are then
    // restored because the ones set here point into this fixture.
    window.reset();
    flush_events();
    platform::set_url_opener(previous_url);
    set_tel_opener(previous_tel);
  }
  WebOrdersTab* open(CloudSyncManager* m, QSize size = {1366, 768}) {
    // Assigning the new window deletes the previous one together with its page, so a test may call
    // open() repeatedly, but pointers to earlier cards or buttons are no longer valid.
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    UserData user;
    user.full_name = "Nadia";
    page = new WebOrdersTab(window.get(), user, m);
    layout->addWidget(page);
    window->resize(size);
    window->show();
    // The refresh button becomes usable again when the first fetch has ended, in success or
    // failure. This is an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(wait_until([&] { return page->refresh_enabled(); }));
    flush_events();
    return page;
  }
  WebOrdersTab* open() { return open(&manager); }
  // Gives null when the card has no such button, which the link test relies on. The card itself
  // has to exist.
  QPushButton* button(const QString& number, const char* name) {
    return page->card(number)->findChild<QPushButton*>(name);
  }
  int count(const QString& method, const QString& path) { return cloud.count(method, path); }
  // Waits until the cloud has received at least n such requests since the test began, then runs
  // the event loop once. This proves the request arrived, not that the page has dealt with the
  // answer, so callers add settle() before checking the page.
  bool idle(const QString& method, const QString& path, int n) {
    return wait_until([&] { return count(method, path) >= n; }) && wait_until([&] {
             flush_events();
             return true;
           });
  }
  // A fixed wait for the cases where there is no change to wait for, such as a request that must
  // not be sent.
  void settle(int ms = 300) {
    QTest::qWait(ms);
    flush_events();
  }

  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  CloudSyncManager manager;
  test::ShownBoxes boxes;
  // English unless a test sets another language, which lets most tests compare with literal texts.
  test::LanguageGuard english{"en"};
  QStringList opened;
  platform::ShellOpener previous_url;
  TelOpener previous_tel;
  std::unique_ptr<QWidget> window;
  // Owned by window and replaced at every open().
  WebOrdersTab* page = nullptr;
};

TEST_F(WebOrdersTabTest, CardsInReplyOrderHeldAsChipsCompletedNowhere) {
  cloud.on("GET", kList,
           {200, orders_body(R"({"order_number": 30, "wc_status": "processing", "table_number": 4},
               {"order_number": 10, "wc_status": "completed"},
               {"order_number": 20, "customer_name": "Sara", "local_status": "held", "wc_status": "completed"},
               {"order_number": 5},
               {"order_number": 7, "customer_name": "Omar", "local_status": "held"})")});
  open();
  // Cards keep the order of the reply, 30 before 5, and are not sorted by number.
  EXPECT_EQ(page->card_numbers(), (QStringList{"30", "5"}));
  // Order 20 is completed as well as held, and being held wins: it gets a chip. Order 10 is only
  // completed and appears nowhere.
  EXPECT_EQ(pos::test::said(page->chip_texts()), (QStringList{"Sara (#20)", "Omar (#7)"}));
  // Table 4 turns "Processing" into "Preparing".
  EXPECT_EQ(page->card("30")->badge_text(), "Preparing");
  EXPECT_TRUE(page->card("30")->has_hint());
  // Order 5 has no status at all, so there is no next step to hint at.
  EXPECT_FALSE(page->card("5")->has_hint());
  const auto requests = cloud.requests();
  // Opening the page fetches the list once.
  ASSERT_EQ(requests.size(), 1u);
}

// Every amount of a card has the two decimals of its grand total; an item's total as it came.
TEST_F(WebOrdersTabTest, CardAmountsShowTwoDecimals) {
  cloud.on("GET", kList, {200, orders_body(R"({"order_number": 9, "currency": "DZD",
      "store_subtotal": 260, "shipping_total": 100,
      "items": [{"name": "Soda", "qty": 2, "total": 260}]})")});
  open();
  ASSERT_TRUE(page->card("9"));
  QStringList texts;
  // The search goes through all levels of the card, so the test does not depend on how the labels
  // are nested.
  for (const QLabel* l : page->card("9")->findChildren<QLabel*>()) texts << l->text();
  // Subtotal, shipping and their sum: 260 + 100 = 360.
  for (const char* amount : {"260.00 DZD", "100.00 DZD", "360.00 DZD"})
    EXPECT_TRUE(texts.contains(amount)) << amount << ": " << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains("260.0 DZD"));
  EXPECT_TRUE(texts.contains("260"));
}

TEST_F(WebOrdersTabTest, ErrorViews) {
  // No credentials: nothing is sent.
  CloudSyncManager bare;
  // Without a store id and key the page ends its load by itself, with a message and a usable
  // refresh button.
  open(&bare);
  EXPECT_EQ(page->list_messages(),
            (QStringList{"The store is not registered with the cloud yet (store_id/api_key "
                         "missing) - see the settings tab"}));
  EXPECT_TRUE(page->refresh_enabled());
  EXPECT_EQ(cloud.requests().size(), 0u);

  // The body is 250 characters long and the view shows its first 200: all 150 of a and 50 of b.
  const QByteArray body = QByteArray(150, 'a') + QByteArray(100, 'b');
  cloud.on("GET", kList, {401, body, "text/plain"});
  open();
  ASSERT_EQ(page->list_messages().size(), 2);
  EXPECT_EQ(page->list_messages()[1], "HTTP 401 - " + QString(150, 'a') + QString(50, 'b'));

  // A 200 answer is still an error when orders is an object instead of a list.
  cloud.on("GET", kList, {200, R"({"orders": {"a": 1}})"});
  open();
  ASSERT_EQ(page->list_messages().size(), 2);
  EXPECT_EQ(page->list_messages()[1], "InvalidOrders: orders is not a list");
}

// The error view's heading says what failed, in the interface language: a store without its
// cloud identity is not registered, a store or key the service refuses is unknown there, any
// other answer is the service's failure; only when no answer came is the connection blamed.
TEST_F(WebOrdersTabTest, TheErrorViewSaysWhatFailed) {
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    CloudSyncManager bare;
    // The log already holds the requests of the earlier languages, so the check compares with the
    // count from just before opening.
    const size_t sent = cloud.requests().size();
    open(&bare);
    EXPECT_EQ(pos::test::said(page->list_messages()), QStringList{_("web_orders_not_registered")});
    EXPECT_EQ(cloud.requests().size(), sent);

    // The heading depends on the status, not on the body: 401, 403 and 404 mean the store is
    // unknown, while 500 counts as the service's failure. So does a 200 whose body is not JSON,
    // since an answer did come.
    const struct {
      int status;
      QByteArray body;
      const char* heading;
    } answers[] = {{401, R"({"error": "bad key"})", "web_orders_store_unknown"},
                   {403, R"({"error": "forbidden"})", "web_orders_store_unknown"},
                   {404, R"({"error": "store not found"})", "web_orders_store_unknown"},
                   {500, "oops", "web_orders_service_failed"},
                   {200, "not json", "web_orders_service_failed"}};
    for (const auto& a : answers) {
      SCOPED_TRACE(a.status);
      cloud.on("GET", kList, {a.status, a.body});
      open();
      ASSERT_EQ(page->list_messages().size(), 2);
      // The expected heading is looked up under the same language guard as the page's own text.
      // The first message is the heading, the second the detail.
      EXPECT_EQ(pos::test::said(page->list_messages()[0]), _(a.heading));
    }

    CloudSyncManager unreachable;
    // Nothing is expected to listen on this local port, so the request ends without any HTTP
    // answer, the one case blamed on the connection.
    unreachable.set_server_url("http://127.0.0.1:9/");
    unreachable.set_store_id(QString("S1"));
    unreachable.set_api_key(QString("K1"));
    unreachable.set_pause_function([](std::chrono::milliseconds) {});
    open(&unreachable);
    ASSERT_FALSE(page->list_messages().isEmpty());
    EXPECT_EQ(pos::test::said(page->list_messages()[0]), _("web_orders_load_error"));
    // bare and unreachable end with this round of the loop, so the page that uses the latter has
    // to be destroyed before them.
    window.reset();
    flush_events();
  }
}

TEST_F(WebOrdersTabTest, AFailedRefreshKeepsTheEarlierChips) {
  cloud.on("GET", kList,
           {200, orders_body(
                     R"({"order_number": 7, "customer_name": "Omar", "local_status": "held"})")});
  open();
  // From here on the list answers 404, so the refresh fails after a first load that worked.
  cloud.on("GET", kList, {404, "gone"});
  page->refresh_data();
  ASSERT_TRUE(wait_until([&] { return page->refresh_enabled(); }));
  // The chip stays while the list shows the error, so a held order does not vanish because one
  // fetch failed.
  EXPECT_EQ(pos::test::said(page->chip_texts()), (QStringList{"Omar (#7)"}));
  EXPECT_EQ(page->list_messages()[1], "HTTP 404 - gone");
}

TEST_F(WebOrdersTabTest, AnUnreadableOrderGetsAnErrorCardAndTheOthersTheirs) {
  cloud.on(
      "GET", kList,
      {200,
       orders_body(
           R"({"order_number": 1}, {"order_number": 2, "store_subtotal": "1,200"}, {"order_number": 3})")});
  open();
  // Order 2 fails on the comma in its subtotal. The failure is caught for that order alone, and
  // the message names its number so that it can be found.
  EXPECT_EQ(page->card_numbers(), (QStringList{"1", "3"}));
  EXPECT_EQ(page->card("2"), nullptr);
  EXPECT_EQ(page->list_messages(), (QStringList{"#2 — InvalidNumber: not a number: '1,200'"}));
}

// A figure no double holds, or one the sale would refuse, makes its own order an error card: the
// list is read, and every other order keeps its card.
TEST_F(WebOrdersTabTest, AnOrderWithAnAbsurdFigureGetsAnErrorCardAndTheOthersTheirs) {
  cloud.on("GET", kList,
           {200, orders_body(
                     R"({"order_number": 1}, {"order_number": 2, "store_subtotal": 1e999},
                        {"order_number": 3, "items": [{"sku": "111", "qty": -5, "price": 50}]},
                        {"order_number": 4, "items": [{"sku": "111", "qty": 1000000000, "price": 1000000000}]},
                        {"order_number": 5})")});
  open();
  EXPECT_EQ(page->card_numbers(), (QStringList{"1", "5"}));
  EXPECT_EQ(page->card("2"), nullptr);
  EXPECT_EQ(page->card("3"), nullptr);
  // Order 2 has an infinite subtotal, order 3 a quantity below zero, and order 4 a line of 1e9 x
  // 1e9 = 1e18, beyond the bound of 1e12. Their messages come in the order of the reply.
  const QStringList messages = page->list_messages();
  ASSERT_EQ(messages.size(), 3) << qPrintable(messages.join('\n'));
  EXPECT_TRUE(messages[0].startsWith("#2 — InvalidNumber")) << qPrintable(messages[0]);
  EXPECT_TRUE(messages[1].startsWith("#3 — InvalidNumber")) << qPrintable(messages[1]);
  EXPECT_TRUE(messages[2].startsWith("#4 — InvalidNumber")) << qPrintable(messages[2]);
}

TEST_F(WebOrdersTabTest, AStatusStepShowsAtOnceAndIsRevertedOn500) {
  cloud.on("GET", kList, {200, orders_body(kPending)});
  // The answer is held back for 200 ms, so the new badge can be seen before the failure takes it
  // back.
  cloud.on("POST", "/stores/S1/web-orders/1/status",
           {500, "down", "text/plain", std::chrono::milliseconds(200)});
  open();
  // The double click lands on the label inside the card and still has to step the status, so the
  // label must not swallow it.
  QTest::mouseDClick(page->card("1")->findChild<QLabel*>("cycle_hint"), Qt::LeftButton);
  // A mouse lets go after its double click.
  QTest::mouseRelease(page->card("1")->findChild<QLabel*>("cycle_hint"), Qt::LeftButton);
  EXPECT_EQ(page->card("1")->badge_text(), "Processing");
  // Busy: a second double click sends nothing more.
  QTest::mouseDClick(page->card("1"), Qt::LeftButton);
  // A mouse lets go after its double click.
  QTest::mouseRelease(page->card("1"), Qt::LeftButton);
  // The failed step puts back both the badge and the hint, and does so without a message box.
  ASSERT_TRUE(wait_until([&] { return page->card("1")->badge_text() == "Pending"; }));
  EXPECT_TRUE(page->card("1")->has_hint());
  // One request for two double clicks: the second came while the first was still under way.
  EXPECT_EQ(count("POST", "/stores/S1/web-orders/1/status"), 1);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WebOrdersTabTest, AStatusStepThatTheStoreDidNotGetIsWarned) {
  cloud.on("GET", kList, {200, orders_body(kPending)});
  // The service accepted the step but could not pass it on to the online store. This is a warning
  // and not a failure, so the new status stays on the card.
  cloud.on("POST", "/stores/S1/web-orders/1/status",
           {200, R"({"wp_pushed": false, "wp_detail": "store down"})"});
  open();
  QTest::mouseDClick(page->card("1"), Qt::LeftButton);
  // A mouse lets go after its double click.
  QTest::mouseRelease(page->card("1"), Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes[0].title, "Diagnostic");
  EXPECT_EQ(boxes.boxes[0].text,
            "The status was updated here, but sending it to the online store failed:\nstore down");
  EXPECT_EQ(page->card("1")->badge_text(), "Processing");
  // The request carries the status being moved to, not the one being left.
  EXPECT_EQ(cloud.requests().back().text(), R"({"status": "processing"})");
}

TEST_F(WebOrdersTabTest, HoldAndReleaseAreRevertedOnFailure) {
  cloud.on("GET", kList, {200, orders_body(kPending)});
  // The delay leaves time to see the order as a chip before the 404 turns it back into a card.
  cloud.on("POST", "/stores/S1/web-orders/1/hold",
           {404, "no", "text/plain", std::chrono::milliseconds(200)});
  open();
  QTest::mouseClick(button("1", "hold_btn"), Qt::LeftButton);
  flush_events();
  EXPECT_EQ(pos::test::said(page->chip_texts()), (QStringList{"Ali (#1)"}));
  EXPECT_TRUE(page->card_numbers().isEmpty());
  ASSERT_TRUE(wait_until([&] { return page->chip_texts().isEmpty(); }));
  EXPECT_EQ(page->card_numbers(), (QStringList{"1"}));
  EXPECT_EQ(cloud.requests().back().text(), R"({"held": true})");

  cloud.on("POST", "/stores/S1/web-orders/1/hold", {200, "{}"});
  QTest::mouseClick(button("1", "hold_btn"), Qt::LeftButton);
  // The count is 2 because the refused hold before it is in the log too.
  ASSERT_TRUE(idle("POST", "/stores/S1/web-orders/1/hold", 2));
  settle();
  ASSERT_EQ(pos::test::said(page->chip_texts()), (QStringList{"Ali (#1)"}));
  // Releasing uses the same address with held set to false. With a 500 the order first returns as
  // a card and then goes back to being a chip.
  cloud.on("POST", "/stores/S1/web-orders/1/hold", {500, "down"});
  QTest::mouseClick(page->findChild<QPushButton*>("held_chip"), Qt::LeftButton);
  EXPECT_EQ(page->card_numbers(), (QStringList{"1"}));
  ASSERT_TRUE(
      wait_until([&] { return pos::test::said(page->chip_texts()) == QStringList{"Ali (#1)"}; }));
  EXPECT_EQ(cloud.requests().back().text(), R"({"held": false})");
}

TEST_F(WebOrdersTabTest, DeleteIsConfirmedAnd204KeepsTheOrder) {
  cloud.on("GET", kList, {200, orders_body(QByteArray(kPending) + R"(, {"order_number": "a/b"})")});
  cloud.on("DELETE", "/stores/S1/web-orders/1", {204, ""});
  open();
  // Answering no must send nothing. Since that leaves no event to wait for, the test lets some
  // time pass and then counts the requests.
  boxes.answer_yes = false;
  QTest::mouseClick(button("1", "delete_btn"), Qt::LeftButton);
  settle();
  EXPECT_EQ(count("DELETE", "/stores/S1/web-orders/1"), 0);
  boxes.answer_yes = true;
  QTest::mouseClick(button("1", "delete_btn"), Qt::LeftButton);
  ASSERT_TRUE(idle("DELETE", "/stores/S1/web-orders/1", 1));
  settle();
  // Although 204 is a success code in HTTP, the page does not take it as proof of deletion and
  // keeps the card. The 200 that follows does remove it.
  EXPECT_EQ(page->card_numbers(), (QStringList{"1", "a/b"}));
  cloud.on("DELETE", "/stores/S1/web-orders/1", {200, "{}"});
  QTest::mouseClick(button("1", "delete_btn"), Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return page->card_numbers() == QStringList{"a/b"}; }));
  // The number is one path segment.
  cloud.on("DELETE", "/stores/S1/web-orders/a%2Fb", {200, "{}"});
  // The slash in a/b has to travel as %2F; unencoded it would split the number into two path
  // segments and miss the address set up above.
  QTest::mouseClick(button("a/b", "delete_btn"), Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return page->card_numbers().isEmpty(); }));
}

TEST_F(WebOrdersTabTest, ASlowFirstFetchOvertakenBySecondIsDropped) {
  // The first answer takes 1500 ms and the second comes at once, so the older reply arrives last.
  cloud.on_sequence("GET", kList,
                    {{200, orders_body(R"({"order_number": 1})"), "application/json",
                      std::chrono::milliseconds(1500)},
                     {200, orders_body(R"({"order_number": 2})")}});
  // Built by hand because open() waits for the first fetch to finish, and here the second must
  // start while the first is still running.
  window = std::make_unique<QWidget>();
  page = new WebOrdersTab(window.get(), std::nullopt, &manager);
  // The first request has to reach the cloud before the second is sent, or the answers could go to
  // the wrong fetches.
  ASSERT_TRUE(cloud.wait_for_requests(1));
  page->refresh_data();
  ASSERT_TRUE(wait_until([&] { return page->refresh_enabled(); }));
  // 1800 ms is longer than the 1500 ms delay, so the late reply has had time to arrive. Order 1
  // showing up afterwards would mean it had replaced the newer list.
  settle(1800);
  EXPECT_EQ(page->card_numbers(), (QStringList{"2"}));
}

TEST_F(WebOrdersTabTest, MapAndCallLinks) {
  cloud.on(
      "GET", kList,
      {200, orders_body(R"({"order_number": 1, "customer_phone": "+213 55", "address": "حي 5/2"},
      {"order_number": 2, "customer_phone": "", "address": "x", "table_number": 3})")});
  open();
  QTest::mouseClick(button("1", "map_btn"), Qt::LeftButton);
  QTest::mouseClick(button("1", "call_btn"), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[0].endsWith("/maps/search/?api=1&query=%D8%AD%D9%8A%205/2"));
  // The plus is kept and the blank becomes %20.
  EXPECT_EQ(opened[1], "tel:+213%2055");
  // Order 2 is for a table and has an empty phone. It gets no map button even though an address is
  // present, and no call button.
  EXPECT_EQ(button("2", "map_btn"), nullptr);
  EXPECT_EQ(button("2", "call_btn"), nullptr);
}

TEST_F(WebOrdersTabTest, SaveRecordsOneSaleAndTheCardLeaves) {
  {
    // The block closes this connection before the page starts to work with the database.
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name, stock) VALUES ('111', 'Soda', 10)");
    conn.commit();
  }
  cloud.on("GET", kList, {200, orders_body(kPending)});
  cloud.on("POST", "/stores/S1/web-orders/1/status", {200, R"({"wp_pushed": true})"});
  open();
  QTest::mouseClick(button("1", "save_btn"), Qt::LeftButton);
  ASSERT_TRUE(idle("POST", "/stores/S1/web-orders/1/status", 1));
  settle();
  EXPECT_TRUE(page->card_numbers().isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 2u);  // the question, then the success
  EXPECT_EQ(boxes.boxes[1].text, "Invoice recorded successfully");
  // After the sale is recorded the order is reported as completed, which would keep it out of
  // later lists.
  EXPECT_EQ(cloud.requests().back().text(), R"({"status": "completed"})");

  // The same order fetched again: refused, naming the invoice; the status is sent again.
  page->refresh_data();
  // The cloud here still answers with the pending order, so the refresh brings the card back. This
  // is what happens when the status did not take effect there.
  ASSERT_TRUE(wait_until([&] { return page->card_numbers() == QStringList{"1"}; }));
  QTest::mouseClick(button("1", "save_btn"), Qt::LeftButton);
  ASSERT_TRUE(idle("POST", "/stores/S1/web-orders/1/status", 2));
  settle();
  const qint64 id = connect_db().scalar("SELECT id FROM sales_transactions").toLongLong();
  EXPECT_EQ(boxes.boxes.back().kind, MessageKind::Warning);
  EXPECT_TRUE(boxes.boxes.back().text.contains("#" + QString::number(id)));
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
  // Two saves but one sale, so the stock drops once: 10 - 2 = 8.
  EXPECT_DOUBLE_EQ(connect_db().scalar("SELECT stock FROM products").toDouble(), 8);
}

TEST_F(WebOrdersTabTest, ACancelledOrderAsksASecondQuestion) {
  cloud.on(
      "GET", kList,
      {200,
       orders_body(
           R"({"order_number": 4, "wc_status": "cancelled", "items": [{"sku": "1", "qty": 1}]})")});
  open();
  int questions = 0;
  // The second question only comes after a yes to the first.
  boxes.answer_yes = true;
  QTest::mouseClick(button("4", "save_btn"), Qt::LeftButton);
  for (const auto& box : boxes.boxes) questions += box.kind == MessageKind::YesNo;
  EXPECT_EQ(questions, 2);
  // The second question names the status by its label, so the user sees why it is being asked.
  EXPECT_TRUE(boxes.boxes[1].text.contains("Cancelled"));
}

TEST_F(WebOrdersTabTest, LayoutIsCleanAtEverySize) {
  // The orders are chosen to strain the layout: cards beside chips, a card with map and call
  // buttons, long names and a seven-digit amount, 858 x 1440 = 1235520.
  cloud.on(
      "GET", kList,
      {200,
       orders_body(
           QByteArray(kPending) +
           R"(, {"order_number": 2, "customer_phone": "0555", "address": "Rue 5, Alger", "wc_status": "out-for-delivery"},
               {"order_number": 3, "customer_name": "Sara", "local_status": "held"},
               {"order_number": 123456, "customer_name": "Boulangerie et Pâtisserie Ben Youcef du Centre-Ville",
                "customer_phone": "0555 12 34 56", "address": "Zone industrielle de Rouiba, lot 112, Alger",
                "wc_status": "processing", "currency": "DZD", "store_subtotal": 1235520, "shipping_total": 1440,
                "items": [{"sku": "6139876543210", "name": "Huile d'olive vierge extra pressée à froid, bidon de cinq litres",
                           "qty": 858, "price": 1440, "total": 1235520}]},
               {"order_number": 123457, "customer_name": "Mohamed Amine Benyoucef Boulahrouz", "local_status": "held"})")});
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      // Each pair of language and size gets a page of its own, built while that language is
      // active, so nothing carries over from the size before.
      open();
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      // Pending layout events have to run before the audit, or it would measure positions from
      // before the resize.
      flush_events();
      test::expect_layout_clean(window.get(), std::string("web orders ") + lang);
    }
  }
}

}  // namespace
}  // namespace pos::web_orders
