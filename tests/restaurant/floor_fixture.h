#pragma once
// A floor plan page in a window of its own over a fresh database, and presses on its floor.

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>

#include "core/db.h"
#include "restaurant/floor_canvas.h"
#include "restaurant/restaurant_tables_tab.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "ui/modal_window.h"

namespace pos {
class CloudSyncManager;
}

namespace pos::restaurant {

class FloorPlanTest : public ::testing::Test {
 protected:
  void TearDown() override;

  RestaurantTablesTab* open_page(CloudSyncManager* manager = nullptr, QSize size = {1366, 768});
  FloorCanvas* floor() const { return page->findChild<FloorCanvas*>(); }
  QWidget* viewport() const { return floor()->viewport(); }
  // Gives the floor exactly this size and redraws it.
  void set_floor_size(int width, int height);

  void press(QPoint at);
  void move(QPoint at);
  void release(QPoint at);
  void click(QPoint at);

  qint64 insert_table(const QString& number, double x = 40, double y = 40);
  qint64 insert_line(double x1, double y1, double x2, double y2);
  db::Row table_row(qint64 id);
  std::vector<double> line_row(qint64 id);
  int count(const QString& table);
  ModalWindow* detail() const { return test::open_dialog<ModalWindow>(window.get()); }

  test::TempProgramDir dir;
  test::ShownBoxes boxes;
  std::unique_ptr<QWidget> window;
  RestaurantTablesTab* page = nullptr;
};

}  // namespace pos::restaurant
