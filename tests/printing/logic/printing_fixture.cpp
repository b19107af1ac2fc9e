/*
 * Gives each printing test its own program folder and recorded printers, and keeps process-wide
 * state from leaking between tests. The decimal-places and currency-symbol caches outlive a test,
 * so they are dropped at setup, at teardown and after a setting is written. The language goes back
 * to "ar" at the end, whatever the test chose.
 */
#include "printing_fixture.h"

#include <QFile>
#include <QFontDatabase>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"

namespace pos::test {

void PrintingTest::SetUp() {
  dir_ = std::make_unique<TempProgramDir>();
  printers_ = std::make_unique<platform::RecordingPrinters>(
      std::vector<std::pair<QString, int>>{{"XP-80", 203}, {"A4 Laser", 300}}, "A4 Laser");
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
  set_language("en");
}

void PrintingTest::TearDown() {
  translator().set_language("ar");
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
  printers_.reset();
  dir_.reset();
}

void PrintingTest::set_setting(const QString& key, const QString& value) {
  auto conn = connect_db();
  conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  conn.commit();
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
}

void PrintingTest::set_language(const QString& lang) {
  // A failed assertion returns from this helper only; the calling test runs on.
  ASSERT_TRUE(translator().set_language(lang));
  invalidate_currency_symbol_cache();
}

platform::RecordingSurface& PrintingTest::surface(size_t i) {
  if (printers_->opened().size() <= i) throw std::out_of_range("no such surface");
  return *printers_->opened()[i];
}

void register_print_fonts() {
  static bool done = false;
  if (done) return;
  // Set before loading, so a run that finds no font is not repeated either.
  done = true;
  const QString dir = QStringLiteral(POS_TEST_FONT_DIR);
  bool any = false;
  for (const char* name : {"Cairo.ttf", "Cairo-Bold.ttf"}) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) any = true;
  }
  if (any) return;
  for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                           "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"})
    QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

}  // namespace pos::test
