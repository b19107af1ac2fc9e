// Every file and folder chooser of the program, opened the way its page opens it, on the program
// folder beside the database: listing that folder must leave SQLite's locks on the database in
// place, or a second process takes the open database for unused, resets or removes its
// write-ahead log and the next sale is lost or the file reads as malformed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <set>

#include "car_parts/add_part_form.h"
#include "car_parts/camera_access.h"
#include "car_parts/car_parts_catalog_tab.h"
#include "car_parts/picture_path_row.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/store_profile_window.h"
#include "cloud_ui/store_qr_window.h"
#include "core/db.h"
#include "core/translator.h"
#include "inventory/ocr/ocr_import.h"
#include "previews/preview_window.h"
#include "previews/previews.h"
#include "printing/logic/invoice_document.h"
#include "products/category_form.h"
#include "products/products_list_tab.h"
#include "products_editor/picture_chooser.h"
#include "products_editor/product_editor.h"
#include "reports/grouped_reports_page.h"
#include "reports/sales_history_tab.h"
#include "restaurant/table_qr_section.h"
#include "settings/settings_tab.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"

namespace pos {
namespace {

using test::flush_events;
using test::wait_until;

constexpr const char* kChildDirEnv = "POS_DIALOG_LOCKS_CHILD_DIR";
constexpr const char* kChildExpectEnv = "POS_DIALOG_LOCKS_CHILD_EXPECT";

// The second process: with no expectation it writes and checkpoints the log into the file, as a
// second copy of the program or a backup tool would; with one it reads what the first wrote.
TEST(DialogLocksChild, WritesOrReads) {
  const QString dir = qEnvironmentVariable(kChildDirEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by FileChoosers only";
  set_app_base_dir_for_tests(dir);
  auto conn = db::Connection::open(db_path());
  const QString expect = qEnvironmentVariable(kChildExpectEnv);
  if (expect.isEmpty()) {
    set_setting(conn, QStringLiteral("second_process"), QStringLiteral("wrote"));
    conn.commit();
    conn.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return;
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key='first_process'"))
                .toString(),
            expect);
}

bool run_child(const QString& dir, const QString& expect, QString* output) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildDirEnv, dir);
  env.insert(kChildExpectEnv, expect);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=DialogLocksChild.WritesOrReads"});
  const bool finished = child.waitForFinished(120000);
  *output = QString::fromLocal8Bit(child.readAll());
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

ino_t inode_of(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Inodes this process holds a lock on, from the "lock:" lines of its descriptors' fdinfo
// ("lock:\t1: POSIX ADVISORY READ pid maj:min:inode start end"). Each is a page read at once;
// /proc/locks is listed afresh for each page read, so while other processes take and drop locks
// it can miss lines.
std::set<ino_t> locked_inodes() {
  std::set<ino_t> out;
  for (const QString& fd : QDir(QStringLiteral("/proc/self/fd"))
                               .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
    if (!info.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : info.readAll().split('\n')) {
      if (!line.startsWith("lock:")) continue;
      const QList<QByteArray> f = line.mid(5).simplified().split(' ');
      if (f.size() < 6 || f[1] == "->") continue;
      out.insert(static_cast<ino_t>(f[5].split(':').value(2).toULongLong()));
    }
  }
  return out;
}

// Watches for the chooser: once one is shown it is taken to `folder` (a chooser that opens
// elsewhere can be taken there by the user too), left until its file model has named every entry
// (the moment a dialog that reads contents has read them: it reads the whole folder, whatever it
// shows), or ten seconds, then cancelled.
class ChooserCanceller {
 public:
  explicit ChooserCanceller(const QString& folder) : folder_(QDir(folder).absolutePath()) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start(20);
  }

  bool cancelled() const { return cancelled_; }
  bool listed() const { return listed_; }
  // What the chooser showed when it was cancelled: its filters, and its type column by name.
  QStringList filters() const { return filters_; }
  QMap<QString, QString> types() const { return types_; }

 private:
  void step() {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    if (!dialog) return;
    if (dialog->directory().absolutePath() != folder_) {
      dialog->setDirectory(folder_);
      clock_.restart();
      return;
    }
    bool listed = false;
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
      // Files the filter hides are named by the model all the same; shown greyed, they can be
      // waited for.
      model->setNameFilterDisables(true);
      const QModelIndex root = model->index(folder_);
      const int rows = model->rowCount(root);
      listed = rows > 0;
      for (int r = 0; r < rows; ++r)
        if (model->index(r, 2, root).data().toString().isEmpty()) listed = false;
    }
    if (!listed && clock_.elapsed() < 10000) return;
    listed_ = listed;
    filters_ = dialog->nameFilters();
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
      const QModelIndex root = model->index(folder_);
      for (int r = 0; r < model->rowCount(root); ++r)
        types_.insert(model->index(r, 0, root).data().toString(),
                      model->index(r, 2, root).data().toString());
    }
    timer_.stop();
    cancelled_ = true;
    dialog->reject();
  }

  QString folder_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool cancelled_ = false;
  bool listed_ = false;
  QStringList filters_;
  QMap<QString, QString> types_;
};

QPushButton* button_in(QWidget* root, const char* name) {
  auto* b = root ? root->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
  EXPECT_NE(b, nullptr) << name;
  return b;
}

// What each chooser needs around it: a shown window over the program folder, a cloud manager
// that talks to a loopback stand-in with the store's identity, recorded boxes that answer yes.
struct Shop {
  Shop() {
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    (new QHBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
    window->show();
    manager.set_key_store(std::make_shared<test::FakeKeyStore>());
    manager.set_server_url(cloud.base_url());
    manager.set_store_id(QStringLiteral("S1"));
    manager.set_api_key(QStringLiteral("K1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
    admin.username = QStringLiteral("admin");
    admin.role = QStringLiteral("admin");
  }
  ~Shop() {
    window.reset();
    flush_events();
    cloud.stop();
    manager.wait_for_log();
  }
  template <class T>
  T* put(T* page) {
    window->layout()->addWidget(page);
    flush_events();
    return page;
  }
  settings_ui::SettingsTab* settings(const char* subtab) {
    auto* tab = put(new settings_ui::SettingsTab(window.get(), admin));
    tab->switch_subtab(QString::fromLatin1(subtab));
    flush_events();
    return tab;
  }
  products::ProductsListTab* products_page() {
    auto* page = put(new products::ProductsListTab(window.get(), admin));
    EXPECT_TRUE(wait_until([page] { return !page->products_table()->loading(); }));
    return page;
  }

  test::ShownBoxes boxes;
  test::CloudStandIn cloud;
  QObject root;
  CloudSyncManager manager{&root};
  UserData admin;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<QWidget> kept;  // a page the case made outside the window
};

QByteArray png_bytes() {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

struct Chooser {
  const char* name;
  // Opens the chooser through its page; returns once the page has asked.
  std::function<void(Shop&)> open;
};

const Chooser kChoosers[] = {
    {"products: import a CSV file", [](Shop& shop) { shop.products_page()->import_products(); }},
    {"products: export to Excel",
     [](Shop& shop) {
       auto conn = connect_db();
       conn.execute(
           QStringLiteral("INSERT INTO products (barcode, name, price, stock) VALUES "
                          "('1', 'Tea', 10, 5)"));
       conn.commit();
       shop.products_page()->export_products();
     }},
    {"product editor: the product's picture",
     [](Shop& shop) {
       products::CategoryDisplayMap by_display;
       products::CategoryIdMap by_id;
       auto* editor = open_add_product_dialog(shop.window.get(), PageColors{}, false, "right", "e",
                                              shop.admin, &by_display, &by_id, [] {});
       ASSERT_NE(editor, nullptr);
       flush_events();
       auto choosers = editor->findChildren<PictureChooser*>();
       ASSERT_FALSE(choosers.isEmpty());
       choosers.first()->findChild<QPushButton*>()->click();
     }},
    {"categories: the category's picture",
     [](Shop& shop) {
       products::CategoryFormArgs args;
       args.parent = shop.window.get();
       args.screen = products::CategoryScreen::ProductsList;
       auto* form = products::open_category_form(std::move(args));
       ASSERT_NE(form, nullptr);
       flush_events();
       form->choose_button()->click();
     }},
    {"settings: instant backup",
     [](Shop& shop) {
       if (auto* b = button_in(shop.settings("backup"), "create_backup_btn")) b->click();
     }},
    {"settings: restore a backup",
     [](Shop& shop) {
       if (auto* b = button_in(shop.settings("backup"), "import_file_btn")) b->click();
     }},
    {"settings: the automatic backups' folder",
     [](Shop& shop) {
       if (auto* b = button_in(shop.settings("backup"), "browse_backup_path")) b->click();
     }},
    {"settings: the store's logo",
     [](Shop& shop) {
       if (auto* b = button_in(shop.settings("store"), "choose_file_btn")) b->click();
     }},
    {"restaurant: a table's QR code",
     [](Shop& shop) {
       shop.cloud.on("GET", "/stores/S1/table-qr/12", {200, png_bytes(), "image/png"});
       auto* dialog = new ModalWindow(shop.window.get(), QStringLiteral("12"), 420, 600);
       auto* section = new restaurant::TableQrSection(dialog->root(), dialog, QStringLiteral("12"),
                                                      &shop.manager);
       dialog->content_layout()->addWidget(section);
       ASSERT_TRUE(wait_until([section] {
         return section->findChild<QPushButton*>(QStringLiteral("download_qr_btn")) != nullptr;
       }));
       button_in(section, "download_qr_btn")->click();
     }},
    {"cloud: the store's QR code",
     [](Shop& shop) {
       ModalWindow* window = cloud_ui::show_qr_code_window(shop.window.get(), shop.manager);
       ASSERT_NE(window, nullptr);
       if (auto* b = button_in(window, "download_qr_btn")) b->click();
     }},
    {"cloud: the store profile's logo",
     [](Shop& shop) {
       auto* window = new cloud_ui::StoreProfileWindow(shop.window.get(), shop.manager);
       flush_events();
       if (auto* b = button_in(window, "choose_logo_btn")) b->click();
     }},
    {"invoice preview: export as PDF",
     [](Shop& shop) {
       previews::show_formal_invoice_preview(
           shop.window.get(),
           printing::build_invoice_document(
               {.id = "1", .customer = {.name = "Client"}, .lines = {{"Tea", 1, 2, 2, {}}}}));
       auto* preview = test::open_dialog<previews::BasePreviewWindow>(shop.window.get());
       ASSERT_NE(preview, nullptr);
       flush_events();
       preview->btn_export_pdf()->click();
     }},
    {"purchases: read an invoice from a photo",
     [](Shop& shop) {
       auto* holder = new QWidget(shop.window.get());
       auto* ocr = new inventory::OcrImport(
           holder, [] { return QStringLiteral("Supplier"); }, QStringLiteral("piece"),
           [](const inventory::ocr::OcrMatchResult&) {});
       ocr->setParent(holder);
       shop.put(holder);
       ocr->button()->click();
     }},
    {"reports: export a report",
     [](Shop& shop) {
       auto conn = connect_db();
       conn.execute(
           QStringLiteral("INSERT INTO sales_transactions (customer_name, total_amount, "
                          "date) VALUES ('Ali', 20, '2024-03-10 08:00:00')"));
       conn.commit();
       auto* page = shop.put(new SalesHistoryTab(shop.window.get(), shop.admin));
       page->show_sales_reports();
       ASSERT_TRUE(wait_until([page] {
         return !page->grouped().loading() && page->grouped().panel() &&
                page->grouped().panel()->rendered();
       }));
       page->report_page()->excel_button()->click();
     }},
    {"car parts: the new part's picture",
     [](Shop& shop) {
       auto* page =
           shop.put(new CarPartsCatalogTab(shop.window.get(), std::nullopt, &shop.manager));
       if (auto* b = button_in(page, "add_part_btn")) b->click();
       flush_events();
       auto* form = test::open_dialog<AddPartForm>(shop.window.get());
       ASSERT_NE(form, nullptr);
       auto rows = form->findChildren<PicturePathRow*>();
       ASSERT_FALSE(rows.isEmpty());
       if (auto* b = button_in(rows.last(), "browse_btn")) b->click();
     }},
    {"car parts: read the barcode from a picture",
     [](Shop& shop) {
       auto* page = shop.put(new CarPartsCatalogTab(shop.window.get()));
       CameraAccess access = system_camera();
       access.support = [] { return CameraSupport::NoCamera; };
       page->set_camera_access(std::move(access));
       page->open_barcode_scanner(page, [](const QString&) {});
     }},
};

TEST(FileChoosers, CancellingAnyChooserKeepsTheDatabaseWholeForTheNextWrite) {
  for (const Chooser& c : kChoosers) {
    SCOPED_TRACE(c.name);
    test::TempProgramDir program;
    // A folder beside the database, so that a folder chooser lists something too.
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("assets")));
    const QString previous_dir = QDir::currentPath();
    QDir::setCurrent(program.path());  // as the program runs
    auto conn = connect_db();
    set_setting(conn, QStringLiteral("first_process"), QStringLiteral("1"));
    conn.commit();
    ASSERT_TRUE(locked_inodes().count(inode_of(db_path() + QStringLiteral("-shm"))));
    {
      Shop shop;
      ChooserCanceller canceller(program.path());
      c.open(shop);
      EXPECT_TRUE(wait_until([&] { return canceller.cancelled(); })) << "no chooser was shown";
      EXPECT_TRUE(canceller.listed()) << "the chooser never listed the program folder";

      const std::set<ino_t> held = locked_inodes();
      EXPECT_TRUE(held.count(inode_of(db_path()))) << "lock on the database file dropped";
      EXPECT_TRUE(held.count(inode_of(db_path() + QStringLiteral("-shm"))))
          << "lock on the shared-memory file dropped";
    }

    QString out;
    ASSERT_TRUE(run_child(program.path(), QString(), &out)) << out.toStdString();
    ASSERT_NO_THROW({
      set_setting(conn, QStringLiteral("first_process"), QStringLiteral("2"));
      conn.commit();
      EXPECT_EQ(conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key='second_process'"))
                    .toString(),
                "wrote");
    });
    EXPECT_TRUE(run_child(program.path(), QStringLiteral("2"), &out)) << out.toStdString();
    QDir::setCurrent(previous_dir);
  }
}

// Every chooser, opened the way its page opens it in French and in Arabic, names its file types
// and its type column in that language: no English "PDF files", "Folder" or "unknown".
TEST(FileChoosers, EveryChooserNamesItsFileTypesInTheInterfaceLanguage) {
  for (const char* lang : {"fr", "ar"}) {
    test::LanguageGuard guard(lang);
    QStringList named;
    for (FileKind kind : {FileKind::Pdf, FileKind::Png, FileKind::Database, FileKind::Excel,
                          FileKind::Csv, FileKind::All})
      named << file_filter(kind);
    const QString pictures = image_files_filter(QString()).chopped(1);  // up to its patterns
    const QStringList qt_default = QFileDialog().nameFilters();
    for (const Chooser& c : kChoosers) {
      SCOPED_TRACE(std::string(lang) + " " + c.name);
      test::TempProgramDir program;
      ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("assets")));
      const QString previous_dir = QDir::currentPath();
      QDir::setCurrent(program.path());
      (void)connect_db();
      QStringList filters;
      QMap<QString, QString> types;
      {
        Shop shop;
        ChooserCanceller canceller(program.path());
        c.open(shop);
        EXPECT_TRUE(wait_until([&] { return canceller.cancelled(); })) << "no chooser was shown";
        filters = canceller.filters();
        types = canceller.types();
      }
      QDir::setCurrent(previous_dir);
      for (const QString& f : filters) {
        // The folder chooser names no type: what it shows is Qt's own, in Qt's catalogues.
        if (qt_default.contains(f)) continue;
        EXPECT_TRUE(named.contains(f) || f.startsWith(pictures)) << f.toStdString();
      }
      EXPECT_EQ(types.value(QStringLiteral("assets")), _("file_type_folder"));
      if (types.contains(QStringLiteral("pos_system.db"))) {
        EXPECT_EQ(types.value(QStringLiteral("pos_system.db")), _("file_type_named", {"DB"}));
      }
    }
  }
}

TEST(FileChoosers, ChoosingTheDatabaseItselfIsRefused) {
  test::TempProgramDir program;
  test::ShownBoxes boxes;
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        d->selectFile(db_path());
        static_cast<QDialog*>(d)->accept();
      }
    }
  });
  // Read as a picture, it would be opened and closed beside SQLite.
  EXPECT_TRUE(ask_open_path(nullptr, QString(), QStringLiteral("All files (*)")).isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Warning);
}

}  // namespace
}  // namespace pos
