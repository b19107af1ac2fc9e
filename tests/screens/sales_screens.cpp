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
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace {

void seed(const QString& lang) {
  auto conn = pos::connect_db();
  const QString product_sql = QStringLiteral(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, stock) VALUES (?,?,?,?,?,?)");
  const struct {
    const char* barcode;
    const char* name;
    const char* name_en;
    double price;
  } products[] = {
      {"6130001", "حليب كامل الدسم", "Full-cream milk", 120},
      {"6130002", "خبز", "Bread", 20},
      {"6130003", "عصير برتقال طبيعي بدون سكر مضاف عبوة لتر",
       "Natural orange juice, no added sugar, 1 litre", 250},
      {"6130004", "قهوة", "Coffee", 480},
      {"6130005", "سكر أبيض", "White sugar", 95},
      {"6130006", "زيت زيتون", "Olive oil", 1350},
      {"6130007", "شاي أخضر", "Green tea", 310},
      {"6130008", "أرز", "Rice", 160},
  };
  for (const auto& p : products) {
    conn.execute(product_sql, {p.barcode, QString::fromUtf8(p.name), QString::fromUtf8(p.name_en),
                               QString::fromUtf8(p.name_en), p.price, 50});
  }
  conn.execute(QStringLiteral("INSERT INTO customers (name, phone, debt, price_type, allow_credit, "
                              "credit_limit) VALUES (?,?,?,?,?,?)"),
               {QStringLiteral("Karim Benali"), QStringLiteral("0555123456"), 1850.0,
                QStringLiteral("تجزئة"), 1, 5000.0});
  conn.execute(
      QStringLiteral("INSERT INTO pending_orders (customer_name, price_type, items_json, "
                     "paid_amount, payment_method) VALUES (?, ?, ?, ?, ?)"),
      {QStringLiteral("Karim Benali"), QStringLiteral("تجزئة"),
       QStringLiteral("[[\"Bread\", 2.0, \"20.00\", \"40.00\", \"6130002\"]]"), 0.0, QString()});
  conn.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"),
               {QStringLiteral("language"), lang});
  conn.commit();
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
  const QString build_program = QFileInfo(QString::fromLocal8Bit(argv[0])).dir().absolutePath();

  pos::test::TempProgramDir dir;
  // The shipped fonts and pictures of the built program folder.
  const QString program = qEnvironmentVariable("POS_PROGRAM_DIR");
  if (!program.isEmpty()) {
    QDir source(program);
    for (const QString& sub :
         {QStringLiteral("fonts"), QStringLiteral("assets"), QStringLiteral("assets/nav_icons")}) {
      QDir().mkpath(QDir(dir.path()).filePath(sub));
      for (const QString& name : QDir(source.filePath(sub)).entryList(QDir::Files)) {
        QFile::copy(source.filePath(sub + QLatin1Char('/') + name),
                    QDir(dir.path()).filePath(sub + QLatin1Char('/') + name));
      }
    }
    QFile::copy(source.filePath(QStringLiteral("icon.ico")),
                QDir(dir.path()).filePath(QStringLiteral("icon.ico")));
  }
  (void)build_program;
  seed(lang);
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
    std::fprintf(stderr, "sales_screens: the main window did not load\n");
    return 1;
  }
  window.activateWindow();
  pos::test::wait_until([] { return false; }, 1500);
  type_into_focus(QStringLiteral("6130001"));
  pos::test::wait_until([] { return false; }, 300);
  type_into_focus(QStringLiteral("6130003"));
  pos::test::wait_until([] { return false; }, 1500);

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
