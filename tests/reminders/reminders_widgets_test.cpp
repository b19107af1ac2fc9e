// The reminder card and the activity log page on screen: size, place and focus of the card; the
// log page's filters, its loads off the user-interface thread, scaling and layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "reminders/logs_tab.h"
#include "reminders/reminder_popup.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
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

TEST(ReminderCard, SizeCountPlaceAndFocus) {
  for (const auto& [n, height, more] : std::vector<std::tuple<int, int, QString>>{
           {1, 100, ""}, {8, 310, ""}, {9, 330, "+1"}, {20, 330, "+12"}}) {
    QWidget app;
    auto* popup = new DebtNotificationPopup(&app, lines(n));
    EXPECT_EQ(popup->height(), height) << n;
    EXPECT_EQ(popup->line_texts().size(), std::min(n, 8));
    auto* more_label = popup->findChild<QLabel*>(QStringLiteral("reminder_more"));
    EXPECT_EQ(more_label ? more_label->text() : QString(), more);
  }
  for (const char* lang : test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    QWidget app;
    app.setGeometry(100, 50, 600, 700);  // inside the 800 x 800 test screen
    auto* entry = new QLineEdit(&app);
    app.show();
    app.activateWindow();
    entry->setFocus();
    ASSERT_TRUE(pos::test::wait_until([&] { return QApplication::focusWidget() == entry; }));
    auto* popup = new DebtNotificationPopup(&app, lines(3));
    ASSERT_TRUE(
        pos::test::wait_until([&] { return popup->geometry().width() == 360 && popup->y() != 0; }));
    // A part of the window, in its coordinates, never a window of its own.
    EXPECT_FALSE(popup->isWindow());
    const int expected_x = QString::fromLatin1(lang) != "ar" ? 20 : 600 - 380;
    EXPECT_EQ(popup->geometry(), QRect(expected_x, 700 - 160 - 20, 360, 160)) << lang;
    pos::test::expect_layout_clean(popup, "reminder card");
    // The card never keeps the focus.
    EXPECT_TRUE(pos::test::wait_until([&] { return QApplication::focusWidget() == entry; }));
    EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    popup->close_button()->click();
    pos::test::flush_events();
    EXPECT_TRUE(app.findChildren<DebtNotificationPopup*>().isEmpty());
  }
}

// A due-debt line in French runs past the card's usual width: the card widens for it, and a line
// longer than the widest card wraps; no line is cut at the card's edge.
TEST(ReminderCard, ALongLineWidensTheCardOrWrapsNeverCut) {
  pos::test::LanguageGuard guard("fr");
  const QString due =
      _("debt_notification_line", {QStringLiteral("Boulangerie Ben Youcef"),
                                   QStringLiteral("125,000.00 DA"), QStringLiteral("2026-12-28")});
  struct Case {
    const char* what;
    QString text;
    bool widened;
    bool wraps;
  } cases[] = {
      {"a due date", due, true, false},
      {"a very long name", due + QStringLiteral(" — Boulangerie et pâtisserie du centre-ville"),
       true, true},
      {"a short line", QStringLiteral("Lait"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget app;
    app.setGeometry(0, 0, 1280, 720);
    app.show();
    auto* popup =
        new DebtNotificationPopup(&app, {{QStringLiteral("💰"), c.text, QStringLiteral("#f1c40f")}});
    ASSERT_TRUE(pos::test::wait_until([&] { return popup->y() != 0; }));
    EXPECT_EQ(popup->width() > kPopupWidth, c.widened) << popup->width();
    EXPECT_LE(popup->width(), kPopupMaxWidth);
    auto* line = popup->findChild<QLabel*>(QStringLiteral("reminder_line"));
    ASSERT_TRUE(line);
    // Whole: on one line within the label, or wrapped to lines the label is tall enough for.
    const int one_line = line->fontMetrics().horizontalAdvance(line->text());
    EXPECT_EQ(one_line > line->contentsRect().width(), c.wraps) << one_line;
    EXPECT_LE(line->heightForWidth(line->width()), line->height());
    pos::test::expect_layout_clean(popup, c.what);
    delete popup;
  }
}

// A control shown under the card moves it to the other corner, one there too folds it to its
// title row; the user may open it again, and that choice holds.
TEST(ReminderCard, StandsWhereThePageLeavesRoomElseFolds) {
  pos::test::LanguageGuard guard("en");
  QWidget app;
  app.setGeometry(0, 0, 1000, 700);
  auto* start_button = new QPushButton(QStringLiteral("Save"), &app);
  start_button->setGeometry(100, 560, 120, 36);
  start_button->hide();
  auto* end_button = new QPushButton(QStringLiteral("Print"), &app);
  end_button->setGeometry(800, 560, 120, 36);
  end_button->hide();
  app.show();
  auto* popup = new DebtNotificationPopup(&app, lines(3));
  pos::test::flush_events();
  EXPECT_EQ(popup->geometry(), QRect(20, 520, 360, 160));
  EXPECT_FALSE(popup->folded());

  start_button->show();
  pos::test::flush_events();
  EXPECT_EQ(popup->geometry(), QRect(620, 520, 360, 160)) << "the other corner";
  end_button->show();
  pos::test::flush_events();
  EXPECT_TRUE(popup->folded());
  EXPECT_EQ(popup->geometry().bottom(), 700 - 20 - 1);
  for (QPushButton* b : {start_button, end_button})
    EXPECT_FALSE(popup->geometry().intersects(b->geometry())) << b->text().toStdString();
  EXPECT_TRUE(popup->findChild<QLabel*>(QStringLiteral("reminder_count"))->isVisible());
  EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("reminder_count"))->text(), "(3)");
  EXPECT_FALSE(popup->findChild<QLabel*>(QStringLiteral("reminder_line"))->isVisible());
  pos::test::expect_layout_clean(popup, "folded card");

  popup->fold_button()->click();
  pos::test::flush_events();
  EXPECT_FALSE(popup->folded()) << "opened by the user";
  EXPECT_TRUE(popup->findChild<QLabel*>(QStringLiteral("reminder_line"))->isVisible());
  app.resize(1000, 690);
  pos::test::flush_events();
  EXPECT_FALSE(popup->folded()) << "the user's choice holds";
  popup->fold_button()->click();
  pos::test::flush_events();
  EXPECT_TRUE(popup->folded());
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
  EXPECT_EQ(page->search_entry()->size(), QSize(540, 54));
  EXPECT_EQ(page->search_entry()->font().pointSize(), 19);
}

TEST_F(LogsTabTest, SidesFollowTheLanguageAndFitsTillScreens) {
  for (const char* lang : test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      open_page();
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      pos::test::expect_layout_clean(host.get());
      const int search_x = page->search_entry()->mapTo(page, QPoint(0, 0)).x();
      EXPECT_EQ(search_x < page->width() / 2, QString::fromLatin1(lang) != "ar") << lang;
      EXPECT_EQ(page->table()->columns().first(), "id");
    }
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
