// Takes a picture of each named back-office page as a shop owner sees it, maximised on the real
// display (scripts/screens.sh runs it under Xvfb), in the light or dark look: a fresh program
// folder with the till's shop, a supplier with debt, a raw material and a recipe, and two lines of
// the activity log.
//
// page_screens <language> <light|dark> <out folder> <page key>...
// writes <out folder>/<page key>_<width>x<height>_<language>[_dark].png for each page.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <cstdio>

#include "app/pos_app.h"
#include "app/startup.h"
#include "core/activity_log.h"
#include "core/db.h"
#include "screens_window.h"
#include "settings/settings_tab.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "support/widget_test_util.h"
#include "ui/modal_window.h"

namespace {

void seed(const QString& lang, const QString& mode) {
  pos::test::seed_till_shop();
  auto conn = pos::connect_db();
  conn.execute(QStringLiteral("INSERT INTO suppliers (name, phone, debt) VALUES (?,?,?)"),
               {QStringLiteral("Sahel Distribution"), QStringLiteral("0661000000"), 12500.0});
  // A raw material and a recipe of a finished product, for the manufacturing page.
  conn.execute(QStringLiteral("INSERT INTO products (barcode, name, stock, cost, is_raw_material, "
                              "unit) VALUES (?,?,?,?,1,?)"),
               {QStringLiteral("RM-1"), QString::fromUtf8("سكر أبيض"), 40.0, 120.0,
                QString::fromUtf8("كغ")});
  conn.execute(QStringLiteral("INSERT INTO recipes (finished_barcode, name, is_active) VALUES "
                              "(?, ?, 1)"),
               {QString::fromLatin1(pos::test::kTillLongNameBarcode), QString()});
  conn.execute(QStringLiteral("INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) "
                              "VALUES (?, 'RM-1', 0.25)"),
               {conn.last_insert_rowid()});
  conn.commit();
  // The activity log with a line whose details run past their column.
  pos::log_activity(QStringLiteral("admin"), QStringLiteral("إضافة"), QStringLiteral("عميل"),
                    QStringLiteral("Karim Benali"), QStringLiteral("Credit limit 5,000.00"));
  pos::log_activity(
      QStringLiteral("admin"), QStringLiteral("تعديل"), QStringLiteral("منتج"),
      QStringLiteral("6130003"),
      QString::fromUtf8("تعديل السعر من 220.00 إلى 250.00 والمخزون من 12 إلى 40 قطعة بعد جرد "
                        "المخزن الرئيسي وإضافة ملاحظة للمورد حول التسليم القادم"));
  pos::set_setting(QStringLiteral("language"), lang);
  pos::set_setting(QStringLiteral("appearance_mode"), mode);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: page_screens <language> <light|dark> <out folder> <page>...\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QString lang = QString::fromLocal8Bit(argv[1]);
  const QString mode = QString::fromLocal8Bit(argv[2]);
  const QDir out(QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath());

  pos::test::TempProgramDir dir;
  pos::screens::copy_program_files(qEnvironmentVariable("POS_PROGRAM_DIR"), dir.path());
  seed(lang, mode);
  QDir::setCurrent(dir.path());
  pos::app::prepare_process(QString());

  const auto window_owner = pos::screens::open_admin_window("page_screens");
  if (!window_owner) return 1;
  pos::app::POSApp& window = *window_owner;
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    // "settings:invoice" opens a page of the settings; "expenses>wages_btn>add_btn" then presses
    // the shown buttons of those object names (or texts) in turn, to open a dialog.
    // A dialog the last picture opened closes first: it stands over every page.
    for (auto* dialog : window.findChildren<pos::ModalWindow*>()) {
      if (dialog->isVisible()) dialog->close_modal();
    }
    // So does a card laid over the window on a cover of its own (the customer form).
    for (auto* cover : window.findChildren<pos::DimOverlay*>()) {
      if (!cover->isVisible()) continue;
      cover->hide();
      cover->deleteLater();
    }
    pos::test::wait_until([] { return false; }, 300);
    const QString page = QString::fromLocal8Bit(argv[i]);
    QStringList presses = page.split(QLatin1Char('>'));
    const QString opened = presses.takeFirst();
    const QString main_page = opened.section(QLatin1Char(':'), 0, 0);
    const QString subtab = opened.section(QLatin1Char(':'), 1);
    if (!window.show_page(main_page)) {
      std::fprintf(stderr, "page_screens: no page %s\n", qPrintable(page));
      ++failures;
      continue;
    }
    if (!subtab.isEmpty()) {
      // The settings page shown now: one shown before may still wait for its deletion.
      for (auto* settings : window.findChildren<pos::settings_ui::SettingsTab*>()) {
        if (settings->isVisible()) settings->switch_subtab(subtab);
      }
    }
    pos::test::wait_until([] { return false; }, 1500);
    for (const QString& name : presses) {
      QAbstractButton* found = nullptr;
      for (auto* b : window.findChildren<QAbstractButton*>()) {
        if (b->isVisible() && (b->objectName() == name || b->text().contains(name))) found = b;
      }
      if (!found) {
        std::fprintf(stderr, "page_screens: no button %s\n", qPrintable(name));
        ++failures;
        break;
      }
      found->click();
      pos::test::wait_until([] { return false; }, 800);
    }
    const QPixmap shot = window.screen()->grabWindow(0);
    const QString name = QStringLiteral("%1_%2x%3_%4%5.png")
                             .arg(QString(page).replace(QRegularExpression("[:>]"), "_"))
                             .arg(shot.width())
                             .arg(shot.height())
                             .arg(lang, mode == QLatin1String("dark") ? "_dark" : "");
    if (shot.isNull() || !shot.save(out.filePath(name))) {
      std::fprintf(stderr, "page_screens: could not write %s\n", qPrintable(name));
      ++failures;
      continue;
    }
    std::printf("page_screens: %s\n", qPrintable(out.filePath(name)));
  }
  return failures == 0 ? 0 : 1;
}
