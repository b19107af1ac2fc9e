/*
 * Checks the calendar at two levels: the month arithmetic and texts, called as plain functions,
 * and the popup itself, opened over a page with the clock stopped at a chosen day. The fixture's
 * open_at leaves the page, entry and popup in its fields, and day_buttons reads the drawn grid
 * back so that a test can inspect or click a day by its number. A closed popup is destroyed by
 * deferred deletion, so a test that must see it gone sends those events by hand. The last test
 * works without the fixture and checks the popup's place over pages of several sizes.
 */
#include "ui/calendar_popup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <map>

#include "core/clock.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/test_clock.h"
#include "ui/colors.h"
#include "ui_test_util.h"

namespace pos {
namespace {

// A page with a date entry, the clock stopped at the given day.
class CalendarTest : public ::testing::Test {
 protected:
  // The appearance mode outlives a test, so light is put back for the next one. Deferred deletions
  // are carried out here while page_ and entry_ still exist.
  void TearDown() override {
    set_appearance_mode("light");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The clock must be set before the popup is built, because the popup takes its first month from
  // it. Each call makes a new entry and popup; the fields then point at the newest pair.
  CalendarPopup* open_at(int year, int month, int day = 10) {
    clock_.set(QDateTime(QDate(year, month, day), QTime(9, 30)));
    page_.resize(400, 300);
    entry_ = new QLineEdit(&page_);
    popup_ = new CalendarPopup(&page_, entry_);
    return popup_;
  }

  // Day number -> button, as drawn now.
  std::map<int, QPushButton*> day_buttons() const {
    // A snapshot keyed by the button's number, to be asked for again after a change of month.
    std::map<int, QPushButton*> out;
    for (auto* b : popup_->days_frame()->findChildren<QPushButton*>()) out[b->text().toInt()] = b;
    return out;
  }

  // Declared before page_ and so destroyed after it.
  test::TestClock clock_{QDateTime::currentDateTime()};
  QWidget page_;
  QLineEdit* entry_ = nullptr;
  // Turns null by itself when the popup is destroyed, which lets a test tell a deleted popup from
  // one that is merely hidden.
  QPointer<CalendarPopup> popup_;
};

// Cells are day, row and column, with rows counted from 1 and Sunday as column 0. For August 2026
// day 1 stands in column 6, so day 31 has 6 + 30 = 36 places before it: 36 / 7 gives row 6 and the
// remainder 1 gives column 1.
TEST(CalendarLayout, WeeksStartOnSunday) {
  struct Case {
    int year, month;
    CalendarCell first, last;
    int rows;
  };
  const Case cases[] = {
      {2026, 2, {1, 1, 0}, {28, 4, 6}, 4},  // begins on a Sunday, exactly four rows
      {2026, 8, {1, 1, 6}, {31, 6, 1}, 6},  // begins on a Saturday, six rows
      {2025, 3, {1, 1, 6}, {31, 6, 1}, 6},
      {2024, 2, {1, 1, 4}, {29, 5, 4}, 5},  // leap year
  };
  for (const Case& c : cases) {
    const std::vector<CalendarCell> cells = month_layout(c.year, c.month);
    // Stops here on an empty layout, since front() and back() may not be called on one.
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), c.first) << c.year << "/" << c.month;
    EXPECT_EQ(cells.back(), c.last) << c.year << "/" << c.month;
    EXPECT_EQ(cells.back().row, c.rows);
  }
  // Day 1 of August 2026 is alone in its row.
  int in_first_row = 0;
  for (const CalendarCell& cell : month_layout(2026, 8)) in_first_row += cell.row == 1;
  EXPECT_EQ(in_first_row, 1);
}

TEST(CalendarTexts, HeaderAndDate) {
  EXPECT_EQ(month_header_text(2025, 3), "3/2025");
  EXPECT_EQ(month_header_text(2026, 12), "12/2026");
  EXPECT_EQ(calendar_date_text(2026, 3, 5), "2026-03-05");
  EXPECT_EQ(calendar_date_text(2025, 12, 31), "2025-12-31");
}

TEST_F(CalendarTest, TheTitleIsInTheInterfaceLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"ar", "اختر التاريخ"}, {"en", "Choose a Date"}, {"fr", "Choisir une date"}};
  for (const auto& [lang, title] : cases) {
    test::LanguageGuard guard(lang);
    CalendarPopup* popup = open_at(2025, 3);
    EXPECT_EQ(popup->windowTitle(), QString::fromUtf8(title));
    popup->close();
    // Destroys the popup before this pass's language guard ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(CalendarTest, OpensOnTheCurrentMonthWhateverTheEntryHolds) {
  CalendarPopup* popup = open_at(2025, 3);
  entry_->setText("2020-05-05");
  EXPECT_EQ(popup->view_year(), 2025);
  EXPECT_EQ(popup->view_month(), 3);
  EXPECT_EQ(popup->month_label()->text(), "3/2025");
  // No language guard is set here, so the title comes in the language the tests start with.
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("اختر التاريخ"));
  EXPECT_EQ(popup->size(), QSize(250, 280));
  EXPECT_TRUE(popup->isWindow());
  EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(popup->windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->prev_button()->width(), 30);
  EXPECT_EQ(popup->next_button()->width(), 30);
  EXPECT_LT(popup->prev_button()->x(), popup->next_button()->x());
}

TEST_F(CalendarTest, MonthArrowsCrossTheYear) {
  struct Case {
    int year, month;
    bool forward;
    const char* want;
  };
  const Case cases[] = {
      {2025, 1, false, "12/2024"},
      {2025, 12, true, "1/2026"},
      {2026, 1, false, "12/2025"},
      {2025, 6, true, "7/2025"},
  };
  for (const Case& c : cases) {
    CalendarPopup* popup = open_at(c.year, c.month);
    c.forward ? popup->next_month() : popup->prev_month();
    EXPECT_EQ(popup->month_label()->text(), c.want);
    // The label and the two view numbers must tell the same month.
    EXPECT_EQ(month_header_text(popup->view_year(), popup->view_month()), c.want);
    popup->close();
  }
  CalendarPopup* popup = open_at(2025, 5);
  // Twelve steps cross one year end and land on the same month a year later; the click after them
  // goes through the button instead of the method.
  for (int i = 0; i < 12; ++i) popup->next_month();
  EXPECT_EQ(popup->month_label()->text(), "5/2026");
  popup->prev_button()->click();
  EXPECT_EQ(popup->month_label()->text(), "4/2026");
}

TEST_F(CalendarTest, DrawsTheMonthGridAndNothingOfTheFormerMonth) {
  CalendarPopup* popup = open_at(2026, 2);
  auto* grid = qobject_cast<QGridLayout*>(popup->days_frame()->layout());
  ASSERT_NE(grid, nullptr);
  auto position = [grid](QWidget* w) {
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &col, &rs, &cs);
    return std::pair(row, col);
  };
  // Filled by column, so the order in which findChildren returns the labels does not matter.
  QStringList weekdays(7);
  for (auto* label : popup->days_frame()->findChildren<QLabel*>()) {
    const auto [row, col] = position(label);
    EXPECT_EQ(row, 0);
    weekdays[col] = label->text();
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 10);
  }
  EXPECT_EQ(weekdays.join(""), "SMTWTFS");

  auto feb = day_buttons();
  ASSERT_EQ(feb.size(), 28u);
  EXPECT_EQ(position(feb[1]), std::pair(1, 0));
  EXPECT_EQ(position(feb[28]), std::pair(4, 6));
  EXPECT_EQ(feb[1]->size(), QSize(30, 30));

  for (int i = 0; i < 6; ++i) popup->next_month();  // August 2026
  auto aug = day_buttons();
  ASSERT_EQ(aug.size(), 31u);
  EXPECT_EQ(position(aug[1]), std::pair(1, 6));
  EXPECT_EQ(position(aug[31]), std::pair(6, 1));
  // Counts the plain list, so weekday labels left over from an earlier drawing would show as more
  // than seven.
  EXPECT_EQ(popup->days_frame()->findChildren<QLabel*>().size(), 7);
}

TEST_F(CalendarTest, ChoosingADayReplacesTheEntryAndCloses) {
  struct Case {
    int year, month, day;
    const char* want;
  };
  for (const Case& c : {Case{2026, 3, 5, "2026-03-05"}, Case{2025, 12, 31, "2025-12-31"}}) {
    open_at(c.year, c.month);
    entry_->setText("old text");
    day_buttons()[c.day]->click();
    EXPECT_EQ(entry_->text(), c.want);
    // Read before the deferred deletion is sent: until then the popup is hidden but still exists.
    EXPECT_FALSE(popup_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup_.isNull());
  }
}

TEST_F(CalendarTest, ButtonsKeepTheirDayAfterMovingAway) {
  CalendarPopup* popup = open_at(2026, 3);
  // Going to April and back redraws the days, and day 12 must then stand for March, the month on
  // view.
  popup->next_month();
  popup->prev_month();
  day_buttons()[12]->click();
  EXPECT_EQ(entry_->text(), "2026-03-12");
}

TEST_F(CalendarTest, ClosingWithoutChoosingWritesNothing) {
  open_at(2026, 3);
  entry_->setText("2026-01-01");
  popup_->close();
  EXPECT_EQ(entry_->text(), "2026-01-01");
}

TEST_F(CalendarTest, DayNumbersAreWhiteInDarkMode) {
  for (const char* mode : {"light", "dark"}) {
    // Set before the popup opens, so that its buttons are drawn in this mode.
    set_appearance_mode(mode);
    open_at(2026, 3);
    const QString style = day_buttons()[1]->styleSheet();
    const QString want = QString::fromLatin1(mode) == "dark" ? "color: white" : "color: black";
    EXPECT_TRUE(style.contains(want)) << mode << ": " << style.toStdString();
    EXPECT_TRUE(style.contains("#720eec"));
    popup_->close();
  }
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

// The calendar opens over the page it was asked from, whole on that page's screen.
TEST(CalendarPlace, OpensOverItsPageOnThePagesScreen) {
  for (const QSize& size : test::kAuditSizes) {
    QWidget page;
    page.resize(size.width() - 100, size.height() - 120);
    ASSERT_TRUE(test::show_on_screen(&page, size, false));
    auto* entry = new QLineEdit(&page);
    entry->show();
    // The popup deletes itself after closing, so it is held by a pointer that follows this.
    QPointer<CalendarPopup> popup = new CalendarPopup(&page, entry);
    test::flush_events();
    EXPECT_TRUE(page.screen()->geometry().contains(popup->frameGeometry()));
    // Asks only that the popup covers the middle of the page, not that the two centres match to
    // the pixel.
    EXPECT_TRUE(popup->frameGeometry().contains(page.frameGeometry().center()));
    EXPECT_TRUE(test::audit_layout(popup).isEmpty())
        << test::audit_layout(popup).join('\n').toStdString();
    popup->close();
    test::flush_events();
  }
}

}  // namespace
}  // namespace pos
