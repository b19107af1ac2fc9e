/*
 * Drives the restaurant floor page from both ends: mouse events go to its viewport, while rows are
 * written and read back over a connection opened for each call. open_page comes first, since the
 * page pointer is set there. The window owns the page, so the pointer is dead after TearDown.
 */
#include "floor_fixture.h"

#include <QTest>
#include <QVBoxLayout>

#include "support/widget_test_util.h"

namespace pos::restaurant {

void FloorPlanTest::TearDown() {
  window.reset();
  test::flush_events();
}

RestaurantTablesTab* FloorPlanTest::open_page(CloudSyncManager* manager, QSize size) {
  window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  page = new RestaurantTablesTab(window.get(), std::nullopt, manager);
  layout->addWidget(page);
  window->resize(size);
  window->show();
  test::flush_events();
  return page;
}

void FloorPlanTest::set_floor_size(int width, int height) {
  floor()->setFixedSize(width, height);
  test::flush_events();
  // Refreshed only after the new size has been laid out, so the page is redrawn for that size.
  page->refresh_all();
}

void FloorPlanTest::press(QPoint at) { QTest::mousePress(viewport(), Qt::LeftButton, {}, at); }
void FloorPlanTest::move(QPoint at) { QTest::mouseMove(viewport(), at); }
void FloorPlanTest::release(QPoint at) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at); }
void FloorPlanTest::click(QPoint at) {
  press(at);
  release(at);
}

qint64 FloorPlanTest::insert_table(const QString& number, double x, double y) {
  auto c = connect_db();
  c.execute("INSERT INTO restaurant_tables (table_number, pos_x, pos_y) VALUES (?, ?, ?)",
            {number, x, y});
  // The last row id belongs to the connection, so it is asked of the one that made the insert.
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

qint64 FloorPlanTest::insert_line(double x1, double y1, double x2, double y2) {
  auto c = connect_db();
  c.execute("INSERT INTO restaurant_wall_lines (x1, y1, x2, y2) VALUES (?, ?, ?, ?)",
            {x1, y1, x2, y2});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

db::Row FloorPlanTest::table_row(qint64 id) {
  auto c = connect_db();
  // The id must exist, as the row is taken without a check; line_row instead answers a missing id
  // with an empty vector.
  return *c.fetch_one(
      "SELECT table_number, capacity, pos_x, pos_y, is_active FROM restaurant_tables WHERE id = ?",
      {id});
}

std::vector<double> FloorPlanTest::line_row(qint64 id) {
  auto c = connect_db();
  const auto row =
      c.fetch_one("SELECT x1, y1, x2, y2 FROM restaurant_wall_lines WHERE id = ?", {id});
  if (!row) return {};
  return {row->real(0), row->real(1), row->real(2), row->real(3)};
}

int FloorPlanTest::count(const QString& table) {
  auto c = connect_db();
  // A table name cannot be bound as a parameter, so it is joined into the text.
  return c.scalar("SELECT COUNT(*) FROM " + table).toInt();
}

}  // namespace pos::restaurant
