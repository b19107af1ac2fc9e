// Takes a picture of each named back-office page as a shop owner sees it, maximised on the real
// display (scripts/screens.sh runs it under Xvfb), in the light or dark look: a fresh program
// folder with the till's shop and a supplier with debt.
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
#include "core/db.h"
#include "settings/settings_tab.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "support/widget_test_util.h"

namespace {

void seed(const QString& lang, const QString& mode) {
  pos::test::seed_till_shop();
  auto conn = pos::connect_db();
  conn.execute(QStringLiteral("INSERT INTO suppliers (name, phone, debt) VALUES (?,?,?)"),
               {QStringLiteral("Sahel Distribution"), QStringLiteral("0661000000"), 12500.0});
  conn.commit();
  pos::set_setting(QStringLiteral("language"), lang);
  pos::set_setting(QStringLiteral("appearance_mode"), mode);
}

// The shipped fonts and pictures of the built program folder.
void copy_program_files(const QString& program, const QString& into) {
  if (program.isEmpty()) return;
  const QDir source(program);
  for (const QString& sub :
       {QStringLiteral("fonts"), QStringLiteral("assets"), QStringLiteral("assets/nav_icons")}) {
    QDir().mkpath(QDir(into).filePath(sub));
    for (const QString& name : QDir(source.filePath(sub)).entryList(QDir::Files)) {
      QFile::copy(source.filePath(sub + QLatin1Char('/') + name),
                  QDir(into).filePath(sub + QLatin1Char('/') + name));
    }
  }
  QFile::copy(source.filePath(QStringLiteral("icon.ico")),
              QDir(into).filePath(QStringLiteral("icon.ico")));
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
  copy_program_files(qEnvironmentVariable("POS_PROGRAM_DIR"), dir.path());
  seed(lang, mode);
  QDir::setCurrent(dir.path());
  pos::app::prepare_process(QString());

  pos::UserData user;
  user.id = 1;
  user.username = QStringLiteral("admin");
  user.role = QStringLiteral("admin");
  user.full_name = QStringLiteral("Admin");
  pos::app::POSApp::Options options;
  options.loading_step_ms = 0;
  options.loading_done_ms = 0;
  pos::app::POSApp window(user, std::move(options));
  bool loaded = false;
  QObject::connect(&window, &pos::app::POSApp::interface_loaded, [&loaded] { loaded = true; });
  window.showMaximized();
  if (!pos::test::wait_until([&] { return loaded; }, 20000)) {
    std::fprintf(stderr, "page_screens: the main window did not load\n");
    return 1;
  }
  window.activateWindow();
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    // "settings:invoice" opens a page of the settings; "expenses>wages_btn>add_btn" then presses
    // the shown buttons of those object names (or texts) in turn, to open a dialog.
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
      if (auto* settings = window.findChild<pos::settings_ui::SettingsTab*>())
        settings->switch_subtab(subtab);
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
