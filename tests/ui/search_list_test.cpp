// The result list under a search field: rows of 35 px each, stacked without gaps inside the
// list's 1 px border, so the list is exactly as high as its rows.
#include "ui/search_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "support/language_guard.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

TEST(SearchList, RowsAre35PixelsHighAndFillTheListWithoutGaps) {
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard language(QString::fromLatin1(lang));
    for (int count : {1, 3, 5}) {
      SCOPED_TRACE(count);
      QWidget page;
      page.resize(600, 400);
      auto* field = new QLineEdit(&page);
      field->setGeometry(20, 20, 300, 35);
      auto* list = new SearchList(&page, QString(lang) == "en");
      QStringList texts;
      for (int i = 0; i < count; ++i) texts << QStringLiteral("Row %1").arg(i);
      page.show();
      list->show_rows(field, texts);
      list->set_highlight(count - 1);
      test::flush_events();

      EXPECT_EQ(list->height(), 35 * count + 2);
      EXPECT_EQ(list->y(), field->y() + field->height());
      const QList<QPushButton*> rows = list->row_buttons();
      ASSERT_EQ(rows.size(), count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i]->height(), 35) << "row " << i;
        EXPECT_EQ(rows[i]->y(), 1 + 35 * i) << "row " << i;
      }

      // The highlight fills the whole of the last row, down to the list's lower border.
      const QImage shown = list->grab().toImage();
      const QRgb fill = QColor("#e1e1e1").rgb();
      const int x = shown.width() - 6;
      int filled = 0;
      for (int y = 0; y < shown.height(); ++y) {
        if (shown.pixel(x, y) == fill) ++filled;
      }
      EXPECT_EQ(filled, 35);
      EXPECT_NE(shown.pixel(x, shown.height() - 1), fill);
      EXPECT_EQ(shown.pixel(x, shown.height() - 2), fill);
    }
  }
}

}  // namespace
}  // namespace pos
