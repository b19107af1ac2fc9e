// Takes a picture of the sales page as a cashier sees it, maximised on the real display
// (scripts/screens.sh runs it under Xvfb): a fresh program folder with a few products, a
// customer with debt, a held order and two scanned lines.
//
// sales_screens <language> <out.png>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/pos_app.h"
#include "app/startup.h"
#include "core/db.h"
#include "core/translator.h"
#include "screens_window.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "support/widget_test_util.h"

namespace {

void seed(const QString& lang) {
  pos::test::seed_till_shop();
  pos::set_setting(QStringLiteral("language"), lang);
}

void type_into_focus(const QString& text) {
  for (QChar c : text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
  if (QWidget* target = QApplication::focusWidget()) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sales_screens <language> <out.png>\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QString lang = QString::fromLocal8Bit(argv[1]);
  const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();

  pos::test::TempProgramDir dir;
  pos::screens::copy_program_files(qEnvironmentVariable("POS_PROGRAM_DIR"), dir.path());
  seed(lang);
  QDir::setCurrent(dir.path());
  pos::app::prepare_process(QString());

  const auto window_owner = pos::screens::open_admin_window("sales_screens");
  if (!window_owner) return 1;
  pos::app::POSApp& window = *window_owner;
  pos::test::wait_until([] { return false; }, 1500);
  // Two scans, each confirmed in the quantity dialog (quantity, then price).
  for (const char* barcode : {"6130001", pos::test::kTillLongNameBarcode}) {
    type_into_focus(QString::fromLatin1(barcode));
    pos::test::wait_until([] { return false; }, 300);
    type_into_focus(QString());
    type_into_focus(QString());
    pos::test::wait_until([] { return false; }, 300);
  }
  pos::test::wait_until([] { return false; }, 1200);

  const QPixmap shot = window.screen()->grabWindow(0);
  if (shot.isNull() || !shot.save(out)) {
    std::fprintf(stderr, "sales_screens: could not write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("sales_screens: %s (%dx%d), focus on %s\n", qPrintable(out), shot.width(),
              shot.height(),
              QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                          : "nothing");
  return 0;
}
