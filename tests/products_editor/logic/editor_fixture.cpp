/*
 * Gives each product-editor test its own program folder, working directory and time, and puts the
 * process-wide state back afterwards. The database helpers open a new connection per call, and
 * those that write commit before they return, so the code under test sees their rows at once.
 * Column names are spliced into the SQL text, while values are bound.
 */
#include "editor_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QThread>

#include "core/clock.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"

namespace pos::test {

void EditorTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  previous_cwd_ = QDir::currentPath();
  QDir::setCurrent(dir->path());
  clock_ = std::make_unique<TestClock>(QDateTime(QDate(2025, 3, 4), QTime(10, 20, 30)));
  // The cached value would otherwise carry over from the settings of another test's database.
  invalidate_decimal_places_cache();
  previous_language_ = translator().current_language();
}

void EditorTest::TearDown() {
  // Comes first, while the folder, the clock and the working directory of the test are still in
  // place.
  flush_events();
  translator().set_language(previous_language_);
  clock_.reset();
  // The process has to leave the folder before the object that owns it is destroyed below.
  QDir::setCurrent(previous_cwd_);
  dir.reset();
  invalidate_decimal_places_cache();
}

qint64 EditorTest::add_category(const QString& name, const QString& name_en,
                                const QString& name_fr) {
  auto conn = connect_db();
  // A null name is stored as NULL, an empty one as empty text.
  conn.execute("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)",
               {name, name_en.isNull() ? QVariant() : QVariant(name_en),
                name_fr.isNull() ? QVariant() : QVariant(name_fr)});
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

void EditorTest::add_product(const QString& barcode, const QString& name,
                             const std::vector<std::pair<QString, QVariant>>& columns) {
  QStringList names{"barcode", "name"};
  QVariantList values{barcode, name};
  QStringList marks{"?", "?"};
  for (const auto& [col, value] : columns) {
    names << col;
    values << value;
    marks << "?";
  }
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT INTO products (%1) VALUES (%2)")
                   .arg(names.join(", "), marks.join(", ")),
               values);
  conn.commit();
}

// The column may be an SQL expression such as typeof(stock). A barcode without a row gives an
// invalid QVariant, which tests use to check that a product is absent.
QVariant EditorTest::product_value(const QString& barcode, const QString& column) {
  auto conn = connect_db();
  return conn.scalar(QStringLiteral("SELECT %1 FROM products WHERE barcode = ?").arg(column),
                     {barcode});
}

int EditorTest::product_count() {
  auto conn = connect_db();
  return conn.scalar("SELECT COUNT(*) FROM products").toInt();
}

void EditorTest::put_setting(const QString& key, const QString& value) {
  auto conn = connect_db();
  conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  conn.commit();
  invalidate_decimal_places_cache();
}

QString EditorTest::make_picture(const QString& name, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(QColor(200, 30, 30, 128));
  const QString path = dir->file(name);
  image.save(path, "PNG");
  return path;
}

QStringList EditorTest::asset_files() {
  return QDir(dir->file("assets")).entryList(QDir::Files, QDir::Name);
}

}  // namespace pos::test
