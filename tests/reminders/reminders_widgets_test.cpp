// The reminder card and the activity log page on screen: the card's grid in its room, its fold
// and focus; the log page's filters, its loads off the user-interface thread, scaling and layout,
// and how it tells a refused payment and a customer to rename.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "reminders/logs_tab.h"
#include "reminders/reminder_popup.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/tree_table_parts.h"

namespace pos::reminders {
namespace {

std::vector<NotificationLine> lines(int n) {
  std::vector<NotificationLine> out;
  for (int i = 0; i < n; ++i)
    out.push_back(
        {QStringLiteral("📦"), QStringLiteral("Line %1").arg(i), QStringLiteral("#ff6b6b")});
  return out;
}

// A window laid out as the main window's content: a page above and the card's room below it.
struct CardHost {
  QWidget window;
  QWidget* page = nullptr;
  QWidget* room = nullptr;

  explicit CardHost(QSize size) {
    window.resize(size);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    page = new QWidget(&window);
    column->addWidget(page, 1);
    room = new QWidget(&window);
    new QVBoxLayout(room);
    room->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(room);
  }
  // On the largest till screen, at its own size.
  void show() { ASSERT_TRUE(pos::test::show_on_screen(&window, pos::test::kAuditSizes[2], false)); }
  DebtNotificationPopup* add(std::vector<NotificationLine> lines, bool folded = false) {
    auto* card = new DebtNotificationPopup(room, std::move(lines), folded);
    room->layout()->addWidget(card);
    pos::test::flush_events();
    return card;
  }
};

std::vector<NotificationLine> due_lines(int n) {
  std::vector<NotificationLine> out;
  for (int i = 0; i < n; ++i)
    out.push_back({QStringLiteral("💰"),
                   _("debt_notification_line",
                     {QStringLiteral("Boulangerie Ben Youcef %1").arg(i),
                      QStringLiteral("125,000.00 DZD"), QStringLiteral("2026-12-28")}),
                   QStringLiteral("#f1c40f")});
  return out;
}

// Open, the card shows its first lines in as many columns as its room's width holds, in two
// rows at most, and counts the rest in its title row; the page above keeps the rest of the
// height and never lies under the card.
TEST(ReminderCard, ShowsItsFirstLinesInTheColumnsItsRoomHoldsAndCountsTheRest) {
  struct Case {
    const char* language;
    int width;
    int lines;
    int shown;
    QString more;
  } cases[] = {
      {"fr", 1100, 1, 1, ""},  {"fr", 1100, 3, 3, ""},   {"fr", 1100, 9, 4, "+5"},
      {"fr", 1600, 3, 3, ""},  {"fr", 1600, 8, 6, "+2"}, {"ar", 1900, 20, 6, "+14"},
      {"fr", 700, 4, 2, "+2"},
  };
  for (const Case& c : cases) {
    pos::test::LanguageGuard guard(c.language);
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width) + " px, " +
                 std::to_string(c.lines) + " lines");
    CardHost host(QSize(c.width, 700));
    host.show();
    DebtNotificationPopup* card = host.add(due_lines(c.lines));
    ASSERT_TRUE(pos::test::wait_until([&] { return card->width() == c.width; }));
    pos::test::flush_events();
    EXPECT_EQ(card->line_texts().size(), c.shown);
    auto* more = card->findChild<QPushButton*>(QStringLiteral("reminder_more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->isVisible() ? more->text() : QString(), c.more);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("reminder_count"))->text(),
              QStringLiteral("(%1)").arg(c.lines));
    // Two rows of lines under the title row at most: the page keeps the rest.
    EXPECT_LE(card->height(), 2 * kPopupLineHeight + 60);
    EXPECT_LT(host.page->geometry().bottom(), card->mapTo(&host.window, QPoint()).y());
    // The first line at the language's start side.
    const auto shown = card->findChildren<QLabel*>(QStringLiteral("reminder_line"));
    const QLabel* first = shown.first();
    const int first_x = first->mapTo(card, QPoint()).x();
    for (const QLabel* other : shown) {
      if (other->isHidden() || other->y() != first->y() || other == first) continue;
      const int x = other->mapTo(card, QPoint()).x();
      EXPECT_EQ(first_x < x, QString::fromLatin1(c.language) != "ar");
    }
    pos::test::expect_layout_clean(&host.window, "the card in its room");
  }
}

// The count of the lines left out opens every line, long ones among them, in a dialog of the
// window over the card, in each language and appearance on each till screen: each reads whole,
// the list scrolls to the last, and the dialog goes with its close button or the card.
TEST(ReminderCard, TheCountOpensEveryLineInADialogWhereTheyScroll) {
  for (const test::AuditCase& c : test::audit_cases()) {
    SCOPED_TRACE(c.name());
    const test::AuditCaseScope scope(c);
    std::vector<NotificationLine> all = due_lines(19);
    all.push_back({QStringLiteral("📦"),
                   _("low_stock_notification_line",
                     {QStringLiteral("Boulangerie et pâtisserie du centre-ville, farine T55 sac "
                                     "de 25 kg, levure fraîche et beurre doux"),
                      QStringLiteral("2"), QStringLiteral("10")}),
                   QStringLiteral("#ff6b6b")});
    CardHost host(c.size);
    ASSERT_TRUE(pos::test::show_on_screen(&host.window, c.size));
    QPointer<DebtNotificationPopup> card = host.add(all);
    auto* more = card->findChild<QPushButton*>(QStringLiteral("reminder_more"));
    ASSERT_TRUE(more && more->isVisible());
    EXPECT_EQ(more->focusPolicy(), Qt::NoFocus);
    more->click();
    pos::test::flush_events();
    auto* dialog = host.window.findChild<ModalWindow*>(QStringLiteral("reminder_all_lines"));
    ASSERT_TRUE(dialog && dialog->isVisible());
    const auto lines = dialog->findChildren<QLabel*>(QStringLiteral("reminder_all_line"));
    ASSERT_EQ(lines.size(), 20);
    auto* area = dialog->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "twenty lines outgrow the dialog";
    for (int i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i]->text().endsWith(all[i].text));
      EXPECT_GE(lines[i]->height(), lines[i]->heightForWidth(lines[i]->width()));
      EXPECT_LE(lines[i]->width(), area->viewport()->width());
    }
    pos::test::expect_layout_clean(&host.window, "every reminder, the first");
    area->ensureWidgetVisible(lines.back(), 0, 0);
    pos::test::flush_events();
    const QRect last(lines.back()->mapTo(area->viewport(), QPoint()), lines.back()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(last)) << "the last line scrolled to";
    pos::test::expect_layout_clean(&host.window, "every reminder, the last");
    dialog->btn_close()->click();
    pos::test::flush_events();
    EXPECT_FALSE(host.window.findChild<ModalWindow*>(QStringLiteral("reminder_all_lines")));
    ASSERT_TRUE(card);
    more->click();
    pos::test::flush_events();
    ASSERT_TRUE(host.window.findChild<ModalWindow*>(QStringLiteral("reminder_all_lines")));
    delete card.data();
    pos::test::flush_events();
    EXPECT_FALSE(host.window.findChild<ModalWindow*>(QStringLiteral("reminder_all_lines")))
        << "a dialog of the lines of a card gone";
  }
}

// The card never takes the focus, is a part of its window, never a window of its own, and its
// close button removes it.
TEST(ReminderCard, NeverTakesTheFocusAndClosesOnItsButton) {
  for (const char* lang : test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    CardHost host(QSize(1000, 700));
    auto* entry = new QLineEdit(host.page);
    host.show();
    host.window.activateWindow();
    entry->setFocus();
    ASSERT_TRUE(pos::test::wait_until([&] { return QApplication::focusWidget() == entry; }));
    DebtNotificationPopup* card = host.add(lines(3));
    EXPECT_FALSE(card->isWindow());
    EXPECT_TRUE(pos::test::wait_until([&] { return QApplication::focusWidget() == entry; }));
    EXPECT_TRUE(card->testAttribute(Qt::WA_ShowWithoutActivating));
    card->close_button()->click();
    pos::test::flush_events();
    EXPECT_TRUE(host.window.findChildren<DebtNotificationPopup*>().isEmpty());
  }
}

// A due-debt line in French runs long: it shows on one line in its column; a line two columns
// would wrap takes a row of its own, whole, and only a line wider than the card wraps; no line is
// cut at its column's edge.
TEST(ReminderCard, ALongLineWrapsInItsColumnNeverCut) {
  pos::test::LanguageGuard guard("fr");
  const QString due =
      _("debt_notification_line", {QStringLiteral("Boulangerie Ben Youcef"),
                                   QStringLiteral("125,000.00 DA"), QStringLiteral("2026-12-28")});
  struct Case {
    const char* what;
    QString text;
    bool wraps;
  } cases[] = {
      {"a due date", due, false},
      {"a long name", due + QStringLiteral(" — Boulangerie et pâtisserie du centre-ville"),
       false},
      {"a name wider than the card",
       due + QStringLiteral(" — Boulangerie et pâtisserie du centre-ville, pains spéciaux, "
                            "viennoiseries, gâteaux d'anniversaire et de mariage sur commande"),
       true},
      {"a short line", QStringLiteral("Lait"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardHost host(QSize(1280, 720));
    host.show();
    DebtNotificationPopup* card =
        host.add({{QStringLiteral("💰"), c.text, QStringLiteral("#f1c40f")},
                  {QStringLiteral("📦"), QStringLiteral("Lait"), QStringLiteral("#ff6b6b")}});
    auto* line = card->findChild<QLabel*>(QStringLiteral("reminder_line"));
    ASSERT_TRUE(line);
    // Whole: on one line within the label, or wrapped to lines the label is tall enough for.
    const int one_line = line->fontMetrics().horizontalAdvance(line->text());
    EXPECT_EQ(one_line > line->contentsRect().width(), c.wraps) << one_line;
    EXPECT_LE(line->heightForWidth(line->width()), line->height());
    pos::test::expect_layout_clean(&host.window, c.what);
  }
}

// Folded, the card is its title row and the page above takes back the height of its lines;
// opened again, the page gives it back. The count stays in the title row both ways.
TEST(ReminderCard, FoldingGivesThePageBackTheHeightOfTheLines) {
  pos::test::LanguageGuard guard("en");
  CardHost host(QSize(1000, 700));
  host.show();
  DebtNotificationPopup* card = host.add(lines(3));
  const int open_page = host.page->height();
  const int open_card = card->height();
  EXPECT_FALSE(card->folded());
  EXPECT_EQ(card->line_texts().size(), 3);

  card->fold_button()->click();
  pos::test::flush_events();
  EXPECT_TRUE(card->folded());
  EXPECT_LT(card->height(), open_card);
  EXPECT_EQ(host.page->height(), open_page + open_card - card->height());
  EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("reminder_count"))->isVisible());
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("reminder_count"))->text(), "(3)");
  EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("reminder_line"))->isVisible());
  EXPECT_EQ(card->fold_button()->text(), QString::fromUtf8("▴"));
  pos::test::expect_layout_clean(&host.window, "folded card");

  card->fold_button()->click();
  pos::test::flush_events();
  EXPECT_FALSE(card->folded());
  EXPECT_EQ(card->height(), open_card);
  EXPECT_EQ(host.page->height(), open_page);
  EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("reminder_line"))->isVisible());

  // Built folded, as after a live switch of a folded card.
  delete card;
  card = host.add(lines(3), true);
  EXPECT_TRUE(card->folded());
  EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("reminder_line"))->isVisible());
}

class LogsTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = connect_db();
    c.execute(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, "
        "details, timestamp) VALUES ('Ali#computer', 'إضافة', 'منتج', 'Tea', '', "
        "datetime('now', 'localtime')), ('Sara#mobile', 'حذف', 'مصروف', 'Rent', '', "
        "'2020-01-01 10:00:00')");
    c.commit();
  }
  void TearDown() override {
    host.reset();
    pos::test::flush_events();
  }
  LogsTab* open_page() {
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new LogsTab(host.get());
    layout->addWidget(page);
    host->show();
    EXPECT_TRUE(pos::test::wait_until([&] { return !page->loading(); }));
    return page;
  }
  int rows() const { return static_cast<int>(page->table()->get_children().size()); }
  bool reload_done() {
    pos::test::flush_events();
    return pos::test::wait_until([&] { return !page->loading(); });
  }

  pos::test::TempProgramDir dir;
  std::unique_ptr<QWidget> host;
  LogsTab* page = nullptr;
};

TEST_F(LogsTabTest, FiltersReloadTheListOffTheInterfaceThread) {
  pos::test::LanguageGuard en("en");
  open_page();
  EXPECT_EQ(rows(), 2);
  EXPECT_TRUE(page->date_button(LogDateMode::All)->property("active").toBool());
  page->date_button(LogDateMode::Today)->click();
  ASSERT_TRUE(reload_done());
  EXPECT_EQ(rows(), 1);
  page->date_button(LogDateMode::All)->click();
  page->type_filter()->setCurrentText("Delete");
  emit page->type_filter()->activated(page->type_filter()->currentIndex());
  ASSERT_TRUE(reload_done());
  ASSERT_EQ(rows(), 1);
  const auto row = page->table()->item(page->table()->get_children().front()).values;
  EXPECT_EQ(row.value(2).toString(), "Phone\n(Sara)");
  EXPECT_EQ(row.value(4).toString(), "Expense");
  // Several quick reloads: only the newest result shows.
  page->type_filter()->setCurrentIndex(0);
  page->search_entry()->setText("Rent");
  page->load_data();
  page->search_entry()->setText("Tea");
  page->load_data();
  ASSERT_TRUE(reload_done());
  ASSERT_EQ(rows(), 1);
  EXPECT_EQ(page->table()->item(page->table()->get_children().front()).values.value(5).toString(),
            "Tea");
  page->start_date_entry()->setText("2020-01-01");
  page->end_date_entry()->setText("2020-01-31");
  page->search_entry()->clear();
  page->apply_custom_date();
  ASSERT_TRUE(reload_done());
  EXPECT_EQ(rows(), 1);
  for (LogDateMode m : {LogDateMode::All, LogDateMode::Today, LogDateMode::Week})
    EXPECT_FALSE(page->date_button(m)->property("active").toBool());
}

TEST_F(LogsTabTest, TheWindowKeepsHandlingEventsWhileALongSearchRuns) {
  {
    auto c = connect_db();
    c.execute("BEGIN");
    for (int i = 0; i < 150000; ++i)
      c.execute(
          "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, "
          "details) VALUES ('Ali#computer', 'بيع', 'فاتورة بيع', ?, 'a long sentence of "
          "details that the search has to read')",
          {QString::number(i)});
    c.commit();
  }
  open_page();
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);
  page->search_entry()->setText("%no such text%");
  page->load_data();
  EXPECT_TRUE(page->loading());
  ASSERT_TRUE(pos::test::wait_until([&] { return !page->loading(); }, 20000));
  EXPECT_GT(ticks, 2);  // events ran while the statement did
  EXPECT_EQ(rows(), 0);
}

TEST_F(LogsTabTest, ScalesWithThePageUpToItsLimit) {
  open_page();
  host->resize(2000, 1000);
  pos::test::flush_events();
  EXPECT_EQ(page->search_entry()->width(), 540);
  // 54 px, or what its font asks for where that is more.
  EXPECT_EQ(page->search_entry()->height(),
            std::max(54, page->search_entry()->sizeHint().height()));
  EXPECT_EQ(page->search_entry()->font().pointSize(), 19);
}

// With the shop's purchase in the log: the default administrator's name on the computer, a long
// supplier, its figures and full date.
TEST_F(LogsTabTest, SidesFollowTheLanguageAndFitsTillScreens) {
  pos::test::seed_long_texts_shop();
  for (const char* lang : test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      open_page();
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      ASSERT_FALSE(page->table()->get_children().isEmpty());
      pos::test::expect_layout_clean(host.get());
      const int search_x = page->search_entry()->mapTo(page, QPoint(0, 0)).x();
      EXPECT_EQ(search_x < page->width() / 2, QString::fromLatin1(lang) != "ar") << lang;
      EXPECT_EQ(page->table()->columns().first(), "id");
    }
  }
}

// A payment of a customer to rename ("Cash Customer" with a Cyrillic "а") and the row the sync
// writes when the service refuses it: in each language the refusal reads as one, its action and
// sentence in the interface language, and both rows name her with the mark to rename her, as
// every screen does.
TEST_F(LogsTabTest, ARefusedPaymentReadsAsARefusalAndACustomerToRenameIsMarked) {
  const QString name = QString::fromUtf8("C\u0430sh Customer");
  {
    auto c = connect_db();
    c.execute("DELETE FROM activity_log");
    c.execute(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
        "timestamp) VALUES ('Ali#computer', 'دفع', 'عميل', ?1, 'تسجيل دفعة بقيمة 15.0 للعميل ' "
        "|| ?1, '2026-12-29 10:00:00'), ('نظام#computer', 'رفض', 'عميل', ?1, "
        "'رفض الخادم دفعة بقيمة 15.0 للعميل ' || ?1, '2026-12-29 10:05:00')",
        {name});
    c.commit();
  }
  for (const char* lang : test::kAuditLanguages) {
    SCOPED_TRACE(lang);
    pos::test::LanguageGuard guard(lang);
    open_page();
    const QStringList ids = page->table()->get_children();
    ASSERT_EQ(ids.size(), 2);
    // Newest first: the refusal, then the payment.
    const QVariantList refusal = page->table()->item(ids[0]).values;
    const QVariantList payment = page->table()->item(ids[1]).values;
    const QString marked = _("crm_customer_to_rename", {name});
    EXPECT_EQ(refusal.value(3).toString(), _("logw_refusal"));
    EXPECT_EQ(refusal.value(6).toString(),
              _("logd_customer_payment_refused", {QStringLiteral("15.0"), marked}));
    EXPECT_EQ(payment.value(6).toString(),
              _("logd_customer_payment", {QStringLiteral("15.0"), marked}));
    for (const QVariantList& row : {refusal, payment}) EXPECT_EQ(row.value(5).toString(), marked);
  }
}

// A line's details longer than their column were cut off mid-letter at the column's edge: they
// end in an ellipsis, whole in the tooltip, and the short columns beside them show whole.
TEST_F(LogsTabTest, LongDetailsEndInAnEllipsisAndShowWholeInTheTooltip) {
  const QString details = QString::fromUtf8(
      "تعديل السعر من 220.00 إلى 250.00 والمخزون من 12 إلى 40 قطعة بعد جرد المخزن الرئيسي "
      "وإضافة ملاحظة للمورد حول التسليم القادم وتغيير الفئة والمورد ورمز المنتج");
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
        "timestamp) VALUES ('Ali#computer', 'تعديل', 'منتج', '6130003', ?, "
        "'2021-03-04 11:12:13')",
        {details});
    c.commit();
  }
  for (const char* lang : {"ar", "en"}) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      open_page();
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      CustomTreeTable* table = page->table();
      table->model()->flush();
      const auto* delegate = static_cast<const TreeTableDelegate*>(table->body()->itemDelegate());
      const QStringList shown = table->displaycolumns();
      int row = -1;
      for (const QString& id : table->get_children()) {
        if (table->item(id).values.value(6).toString() == details)
          row = table->model()->find(id)->pos;
      }
      ASSERT_GE(row, 0);
      for (const char* col : {"id", "timestamp", "action_type", "entity_type", "entity_name"}) {
        const QModelIndex index = table->model()->index(row, shown.indexOf(col));
        EXPECT_FALSE(delegate->is_cut(index, table->body()->visualRect(index))) << col;
      }
      const QModelIndex index = table->model()->index(row, shown.indexOf("details"));
      const QRect cell = table->body()->visualRect(index);
      EXPECT_TRUE(delegate->is_cut(index, cell));
      QToolTip::hideText();
      QWidget* viewport = table->body()->viewport();
      QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
      QApplication::sendEvent(viewport, &help);
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), details);
      QToolTip::hideText();
    }
  }
}

}  // namespace
}  // namespace pos::reminders
