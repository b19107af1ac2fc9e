// The result list under a search field: 35 px a row, its 1 px border included, the rows
// stacked without gaps inside the border.
#include "ui/search_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "support/language_guard.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

TEST(SearchList, RowsTake35PixelsEachBorderIncludedWithoutGaps) {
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

      EXPECT_EQ(list->height(), 35 * count);
      EXPECT_EQ(list->y(), field->y() + field->height());
      const QList<QPushButton*> rows = list->row_buttons();
      ASSERT_EQ(rows.size(), count);
      // Each row's band ends on a multiple of 35; the border takes the list's outer pixels.
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i]->y(), std::max(1, 35 * i)) << "row " << i;
        EXPECT_EQ(rows[i]->geometry().bottom() + 1, std::min(35 * (i + 1), 35 * count - 1))
            << "row " << i;
      }

      // The highlight fills the whole of the last row, down to the list's lower border.
      const QImage shown = list->grab().toImage();
      const QRgb fill = QColor("#e1e1e1").rgb();
      const int x = shown.width() - 6;
      int filled = 0;
      for (int y = 0; y < shown.height(); ++y) {
        if (shown.pixel(x, y) == fill) ++filled;
      }
      EXPECT_EQ(filled, rows.last()->height());
      EXPECT_NE(shown.pixel(x, shown.height() - 1), fill);
      EXPECT_EQ(shown.pixel(x, shown.height() - 2), fill);
    }
  }
}

}  // namespace
}  // namespace pos
