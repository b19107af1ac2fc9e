/*
 * Exercises adding a supplier at two levels: save_new_supplier called directly against the
 * database, and the form opened over a host window, filled in and saved by a click. The fixture
 * replaces the message box handler, so boxes are recorded and answered at once instead of waiting
 * for a user. Results are read back through fresh connections, which see just what was committed.
 * The form tests also fix the order after a save: commit, confirmation, closing, then the caller's
 * callback.
 */
#include "ui/add_supplier_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/db.h"
#include "support/language_guard.h"
#include "support/log_failure.h"
#include "support/temp_program_dir.h"
#include "ui/direct_sync_host.h"
#include "ui/logic/add_supplier_store.h"
#include "ui/message_box.h"
#include "ui_test_util.h"

namespace pos {
namespace {

using test::LanguageGuard;

// One message box as the form asked for it, kept so that a test can check its kind, owner and
// wording afterwards.
struct Box {
  MessageKind kind;
  QWidget* owner;
  QString title;
  QString text;
};

// A main window that owns a cloud manager, as far as the form can tell.
class HostWindow : public QWidget, public DirectSyncHost {
 public:
  // The call is counted before the throw, so a failing sync still shows up in sync_calls.
  void trigger_direct_sync() override {
    ++sync_calls;
    if (fail_sync) throw std::runtime_error("offline");
  }
  int sync_calls = 0;
  bool fail_sync = false;
};

// Records message boxes for the length of one test. GoogleTest builds a new fixture for each test,
// so the recorded boxes start empty.
class SupplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so the previous one is kept and must be put back before
    // the fixture is destroyed; otherwise a later box would call into a dead object.
    previous_ = set_message_box_handler(
        [this](MessageKind kind, QWidget* owner, const QString& title, const QString& text) {
          boxes.push_back({kind, owner, title, text});
          return MessageAnswer::Ok;
        });
  }
  void TearDown() override {
    set_message_box_handler(previous_);
    // Objects released with deleteLater are freed here and not during a later test, since no event
    // loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A table name can't be bound as a parameter, so it is joined into the statement. Callers in
  // these tests pass literals.
  static qint64 count(const char* table) {
    db::Connection conn = connect_db();
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
  }
  // The tests read the row by position: 0 name, 1 phone, 2 email, 3 address, 4 debt, 5 notes, 6
  // is_synced, 7 remote_id. A change to the column order has to be carried into them. An unknown
  // name gives nullopt.
  static std::optional<db::Row> supplier(const QString& name) {
    db::Connection conn = connect_db();
    return conn.fetch_one(
        "SELECT name, phone, email, address, debt, notes, is_synced, remote_id FROM suppliers "
        "WHERE name = ?",
        {name});
  }

  test::TempProgramDir dir_;
  std::vector<Box> boxes;
  MessageBoxHandler previous_;
};

// Only the full name varies. The id and username are always filled, so even an empty full name
// still makes a real employee, unlike a default UserData.
UserData employee(const QString& full_name) {
  UserData u;
  u.id = 3;
  u.username = "sara";
  u.role = "cashier";
  u.full_name = full_name;
  return u;
}

// The fields are given as name, phone, email, address, debt, notes. Text is trimmed before it is
// tested for emptiness, so a phone of two spaces is stored as NULL just like an empty address. An
// empty debt is the exception: it becomes 0.
TEST_F(SupplierTest, StoresTrimmedFieldsWithNullsForEmptyOnes) {
  const SupplierSaveResult r =
      save_new_supplier({"  Atlas Foods  ", "  ", " a@b.dz ", "", "", "  "}, nullptr);
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(r.name, "Atlas Foods");
  const auto row = supplier("Atlas Foods");
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->is_null(1));
  EXPECT_EQ(row->text(2), "a@b.dz");
  EXPECT_TRUE(row->is_null(3));
  EXPECT_DOUBLE_EQ(row->real(4), 0.0);
  EXPECT_TRUE(row->is_null(5));
  EXPECT_EQ(row->integer(6), 0);
  EXPECT_TRUE(row->is_null(7));
  EXPECT_EQ(count("activity_log"), 0);  // no employee, no log row
  EXPECT_EQ(count("supplier_transactions"), 0);
}

// Surrounding spaces and Arabic-Indic digits are accepted, and so are negative values and
// exponents. A comma, an inner space or a trailing Arabic decimal separator makes the text no
// number, and then nothing is stored.
TEST_F(SupplierTest, OpeningDebtMustBeANumber) {
  struct Case {
    QString typed;
    std::optional<double> stored;  // nullopt: refused
  };
  const Case cases[] = {
      {"", 0.0},
      {"12.5", 12.5},
      {"-40", -40.0},
      {"1e3", 1000.0},
      {" ١٢٫", std::nullopt},
      {" ١٢ ", 12.0},
      {"12,5", std::nullopt},
      {"abc", std::nullopt},
      {"1 000", std::nullopt},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Supplier names are unique in the table, so each case gets its own: S1, S2 and so on. A
    // shared name would make later cases fail as duplicates and not because of their debt.
    const QString name = QStringLiteral("S%1").arg(++n);
    const SupplierSaveResult r = save_new_supplier({name, "", "", "", c.typed, ""}, nullptr);
    const auto row = supplier(name);
    if (c.stored) {
      ASSERT_TRUE(r.ok()) << c.typed.toStdString();
      ASSERT_TRUE(row) << c.typed.toStdString();
      EXPECT_DOUBLE_EQ(row->real(4), *c.stored) << c.typed.toStdString();
    } else {
      EXPECT_EQ(r.error, SupplierSaveError::DebtNotNumber) << c.typed.toStdString();
      EXPECT_FALSE(row) << c.typed.toStdString();
    }
  }
}

// A log row is written only when there is an employee to name. Of the three suppliers stored here,
// Nour and Atlas get a row and Omar gets none.
TEST_F(SupplierTest, LogsTheAdditionInTheSameTransaction) {
  const UserData sara = employee("Sara");
  ASSERT_TRUE(save_new_supplier({" Nour ", "", "", "", "", ""}, &sara).ok());
  // This employee has an id and a username but no full name; the log then shows a general Arabic
  // word for an employee, not the username.
  const UserData nameless = employee("");
  ASSERT_TRUE(save_new_supplier({"Atlas", "", "", "", "", ""}, &nameless).ok());
  const UserData nobody;  // a record with nothing in it counts as none
  ASSERT_TRUE(save_new_supplier({"Omar", "", "", "", "", ""}, &nobody).ok());

  db::Connection conn = connect_db();
  const auto rows = conn.execute(
      "SELECT user_name, action_type, entity_type, entity_name, details, is_synced "
      "FROM activity_log ORDER BY id");
  ASSERT_EQ(rows.size(), 2u);
  // The user name is the full name followed by #computer, and the supplier name appears trimmed,
  // as it was stored.
  EXPECT_EQ(rows[0].values(),
            QVariantList({"Sara#computer", "إضافة", "مورد", "Nour", "إضافة مورد جديد: Nour", 0}));
  EXPECT_EQ(rows[1].text(0), "موظف#computer");

  // A duplicate is refused by the table; neither row survives.
  const SupplierSaveResult dup = save_new_supplier({"Nour", "", "", "", "5", ""}, &sara);
  EXPECT_EQ(dup.error, SupplierSaveError::Database);
  EXPECT_TRUE(dup.message.contains("UNIQUE constraint failed: suppliers.name"))
      << dup.message.toStdString();
  // Still three suppliers (Nour, Atlas, Omar) and two log rows, the same as before the duplicate.
  EXPECT_EQ(count("suppliers"), 3);
  EXPECT_EQ(count("activity_log"), 2);
}

// The supplier and its log row stand or fall together: when the log refuses its row, the supplier
// insert is undone too.
TEST_F(SupplierTest, ARefusedLogRowStoresNoSupplier) {
  const UserData sara = employee("Sara");
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    const SupplierSaveResult r = save_new_supplier({"Nour", "", "", "", "5", ""}, &sara);
    EXPECT_EQ(r.error, SupplierSaveError::Database) << kind.toStdString();
    // A failed save reports id 0, so no caller can take the id of a row that was rolled back.
    EXPECT_EQ(r.id, 0) << kind.toStdString();
    // The table has to be empty again after each round, because the next one uses the name Nour
    // once more.
    EXPECT_EQ(count("suppliers"), 0) << kind.toStdString();
  }
}

// A window big enough for the whole form.
std::unique_ptr<HostWindow> make_host() {
  auto host = std::make_unique<HostWindow>();
  host->resize(1366, 768);
  return host;
}

// Opens the form in a left-to-right, a right-to-left and a second left-to-right language, and
// measures where labels and entries really end up.
TEST_F(SupplierTest, FormRowsSitOnTheSideOfTheLanguage) {
  struct Case {
    const char* lang;
    bool label_left;
    Qt::Alignment align;
    const char* title;
    QStringList labels;
  };
  const Case cases[] = {
      {"en",
       true,
       Qt::AlignLeft,
       "Add New Supplier",
       {"Supplier Name: *", "Phone Number:", "Email:", "Address:", "Initial debt:", "Notes:"}},
      {"ar",
       false,
       Qt::AlignRight,
       "إضافة مورد جديد",
       // The e-mail label is closed by colon_label, between right-to-left marks.
       {"اسم المورد: *", "رقم الهاتف:", test::marks("<البريد الإلكتروني:<"),
        "العنوان:", "الدين الأولي:", "ملاحظات:"}},
      // French sets each colon apart, as on its other screens.
      {"fr",
       true,
       Qt::AlignLeft,
       "Ajouter un nouveau fournisseur",
       {"Nom du fournisseur : *",
        "Téléphone :", "E-mail :", "Adresse :", "Dette initiale :", "Remarques :"}},
  };
  for (const Case& c : cases) {
    // The guard lives for one pass of the loop, so each case starts from the original language.
    LanguageGuard lang(QString::fromLatin1(c.lang));
    auto host = make_host();
    // The form is opened from a nested widget on purpose: dialog_win must still turn out to be the
    // top-level host and not this child.
    auto* child = new QWidget(host.get());
    host->show();
    AddSupplierWindow* form = open_add_supplier_window(child);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->lbl_title()->text(), c.title);
    EXPECT_EQ(form->size(), QSize(480, 640));
    EXPECT_EQ(form->dialog_win(), host.get());

    // Listed from top to bottom as they appear on the form. Both the label comparison and the
    // check on rising y positions rely on this order.
    const std::vector<QLineEdit*> entries = {form->name_entry(),  form->phone_entry(),
                                             form->email_entry(), form->address_entry(),
                                             form->debt_entry(),  form->notes_entry()};
    QStringList labels;
    // Starts below zero so that a first row at y 0 still counts as lower than the one before.
    int last_y = -1;
    for (QLineEdit* entry : entries) {
      QWidget* row = entry->parentWidget();
      auto* label = row->findChild<QLabel*>();
      ASSERT_NE(label, nullptr);
      labels << label->text();
      // 110 px at the least, wider for a label that would otherwise be cut.
      EXPECT_GE(label->width(), 110);
      EXPECT_GE(label->width(), label->fontMetrics().boundingRect(label->text()).width());
      EXPECT_EQ(entry->height(), std::max(38, entry->sizeHint().height()));
      EXPECT_EQ(label->x() < entry->x(), c.label_left) << c.lang;
      // AlignAbsolute keeps Qt from swapping left and right under a right-to-left layout, so the
      // expected side is the one seen on screen.
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.align | Qt::AlignAbsolute);
      EXPECT_EQ(entry->alignment() & Qt::AlignHorizontal_Mask, c.align | Qt::AlignAbsolute);
      // The 10 pixels: between label and entry in English, between label and edge in Arabic.
      if (c.label_left) {
        EXPECT_EQ(entry->x() - (label->x() + label->width()), 10);
        EXPECT_EQ(label->x(), 0);
      } else {
        EXPECT_EQ(label->x() - (entry->x() + entry->width()), 0);
        EXPECT_EQ(row->width() - (label->x() + label->width()), 10);
      }
      EXPECT_GT(row->y(), last_y);
      last_y = row->y();
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_TRUE(form->name_entry()->placeholderText().isEmpty());
    EXPECT_TRUE(form->email_entry()->placeholderText().isEmpty());
    EXPECT_EQ(form->debt_entry()->placeholderText(), "0");
    EXPECT_TRUE(form->debt_entry()->text().isEmpty());
    EXPECT_EQ(form->save_button()->height(), 45);
    EXPECT_GT(form->save_button()->mapTo(form, QPoint(0, 0)).y(), last_y);
    // The form is closed while its host still exists; the host is destroyed at the end of this
    // pass.
    form->close_modal();
  }
}

// The callback runs last, once the form is already closing, so a caller may refresh its list or
// open another window without the form in the way.
TEST_F(SupplierTest, SaveStoresConfirmsClosesThenCallsBack) {
  LanguageGuard lang("en");
  auto host = make_host();
  host->show();
  std::vector<QString> saved;
  // A QPointer turns null when the form is deleted, so both the callback and the second press
  // below can test it before use.
  QPointer<AddSupplierWindow> form;
  bool closed_before_callback = false;
  form = open_add_supplier_window(host.get(), employee("Sara"), [&](const QString& name) {
    saved.push_back(name);
    closed_before_callback = form && form->is_closing();
  });
  form->name_entry()->setText("  Atlas  ");
  form->debt_entry()->setText("250.5");
  form->save_button()->click();

  EXPECT_EQ(saved, std::vector<QString>({"Atlas"}));
  EXPECT_TRUE(closed_before_callback);
  EXPECT_EQ(host->sync_calls, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Info);
  // The box belongs to the host and not to the form, which is about to close.
  EXPECT_EQ(boxes[0].owner, host.get());
  EXPECT_EQ(boxes[0].title, "Success");
  EXPECT_EQ(boxes[0].text, "Supplier 'Atlas' added successfully");
  EXPECT_DOUBLE_EQ(supplier("Atlas")->real(4), 250.5);
  EXPECT_EQ(count("activity_log"), 1);

  // A second press on the closed form stores nothing more.
  if (form) form->save_supplier();
  EXPECT_EQ(count("suppliers"), 1);
  EXPECT_EQ(saved.size(), 1u);
}

// Covers the three ways a save can be turned down: no name, a debt that is no number, and a name
// the table already holds. The first two give a warning, the last an error with the database's own
// message.
TEST_F(SupplierTest, RefusalsKeepTheFormOpenAndStoreNothing) {
  LanguageGuard lang("en");
  {
    db::Connection conn = connect_db();
    conn.execute("INSERT INTO suppliers (name) VALUES ('Atlas')");
    // Without the commit the row would be lost with this connection, and the duplicate case below
    // would succeed.
    conn.commit();
  }
  struct Case {
    const char* name;
    const char* debt;
    MessageKind kind;
    const char* title;
    const char* text;  // the start of the box's text
  };
  const Case cases[] = {
      {"   ", "", MessageKind::Warning, "Warning", "Please enter supplier name"},
      {"Nour", "12,5", MessageKind::Warning, "Warning", "Please enter valid numbers: Initial debt"},
      {" Atlas ", "", MessageKind::Error, "Error",
       "Failed to add supplier: UNIQUE constraint failed: suppliers.name"},
  };
  for (const Case& c : cases) {
    // The handler only appends, so boxes from the previous case have to go before the count is
    // checked.
    boxes.clear();
    auto host = make_host();
    host->show();
    int callbacks = 0;
    AddSupplierWindow* form = open_add_supplier_window(host.get(), employee("Sara"),
                                                       [&](const QString&) { ++callbacks; });
    form->name_entry()->setText(c.name);
    form->debt_entry()->setText(c.debt);
    form->save_button()->click();
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].kind, c.kind) << c.text;
    EXPECT_EQ(boxes[0].owner, host.get());
    EXPECT_EQ(boxes[0].title, c.title);
    EXPECT_TRUE(boxes[0].text.startsWith(c.text)) << boxes[0].text.toStdString();
    EXPECT_FALSE(form->is_closing()) << c.text;
    EXPECT_EQ(form->name_entry()->text(), c.name);  // typed values stay for correction
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(host->sync_calls, 0);
    // The one supplier is the row inserted at the start. It was written by plain SQL, which is why
    // the log stays empty.
    EXPECT_EQ(count("suppliers"), 1);
    EXPECT_EQ(count("activity_log"), 0);
    form->close_modal();
  }
}

// Once the supplier is committed, a later failure can't undo it. Here the sync and the callback
// both throw: the sync failure brings up no box, while the callback's message is shown in an error
// box after the confirmation.
TEST_F(SupplierTest, StepsAfterTheCommitReportOnTheirOwn) {
  LanguageGuard lang("en");
  auto host = make_host();
  host->fail_sync = true;
  host->show();
  AddSupplierWindow* form = open_add_supplier_window(
      host.get(), std::nullopt, [](const QString&) { throw std::runtime_error("list is gone"); });
  QPointer<AddSupplierWindow> guard(form);
  form->name_entry()->setText("Nour");
  form->save_button()->click();

  EXPECT_TRUE(supplier("Nour").has_value());
  // The form is closing or already deleted; a throwing callback must not leave it open, or the
  // user might save the same supplier again.
  EXPECT_TRUE(!guard || guard->is_closing());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes[1].kind, MessageKind::Error);
  EXPECT_EQ(boxes[1].title, "Error");
  EXPECT_EQ(boxes[1].text, "list is gone");
}

// A plain QWidget does not implement DirectSyncHost, so there is nothing to sync with. The save
// goes through and shows just the confirmation.
TEST_F(SupplierTest, AWindowWithoutCloudManagerStillSaves) {
  LanguageGuard lang("en");
  QWidget plain;
  plain.resize(1366, 768);
  plain.show();
  AddSupplierWindow* form = open_add_supplier_window(&plain);
  form->name_entry()->setText("Nour");
  form->save_button()->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Info);
  EXPECT_TRUE(supplier("Nour").has_value());
}

}  // namespace
}  // namespace pos
