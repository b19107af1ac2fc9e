/*
 * Drives the photo import on a real purchase form: choose a supplier, click the button, wait for
 * the background run, then look at the message boxes and the line list. The fixture supplies the
 * file chooser and collects the messages, so no dialog waits for a person. Recognition runs on a
 * worker, so a click returns while the button is still disabled and the tests must wait before
 * they look at results. The two tests that need real recognition are skipped when the engine is
 * not available.
 */
#include "inventory/ocr/ocr_import.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "inventory/logic/purchase_line.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/purchase_lines.h"
#include "inventory/supplier_row.h"
#include "support/invoice_page.h"
#include "support/language_guard.h"
#include "support/ocr_engine_built.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::inventory {
namespace {

// Builds a consistent line: the total is quantity times cost, so 2 at 150 gives 300, and the piece
// cost equals the cost.
PurchaseLine typed_line(const QString& name, double qty, double cost) {
  PurchaseLine l;
  l.barcode = QStringLiteral("T1");
  l.name = name;
  l.qty = qty;
  l.cost = cost;
  l.total = qty * cost;
  l.unit_label = QStringLiteral("Unit");
  l.piece_cost = cost;
  return l;
}

class OcrImportTest : public ::testing::Test {
 protected:
  // The English setting matters because several tests compare literal English texts.
  OcrImportTest() : lang(QStringLiteral("en")) {
    auto c = connect_db();
    // The recognition test relies on this name: a read "Sugar" has to be matched to barcode S1.
    c.execute("INSERT INTO products (barcode, name) VALUES ('S1', 'Sugar')");
    c.execute("INSERT INTO suppliers (name, debt) VALUES ('Ali Tea', 100)");
    c.commit();
  }
  ~OcrImportTest() override {
    // The order matters. The page goes first, then the workers get up to 20 seconds to end, and
    // then pending events are delivered. All of this happens while the temporary folder and the
    // message collector still exist, as members are destroyed after this body.
    host.reset();
    test::wait_until([] { return OcrImport::workers_running() == 0; }, 20000);
    test::flush_events();
  }

  PurchaseForm* open_form() {
    // Replaces the page of an earlier call, which deletes that form too. `form` is a plain pointer
    // owned through its parent and is valid only as long as `host` is.
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    auto* layout = new QHBoxLayout(host.get());
    form = new PurchaseForm(host.get(), true, std::nullopt);
    layout->addWidget(form);
    host->show();
    // Focus is only reported for the active window, and the blank supplier test asks where the
    // focus went.
    QApplication::setActiveWindow(host.get());
    test::flush_events();
    // There is no import object while the feature is off, and the form has to open without it.
    if (form->ocr_import()) {
      form->ocr_import()->set_file_chooser([this] {
        ++dialogs;
        return picture;
      });
    }
    return form;
  }
  // Needs the feature switched on; otherwise there is no import object to ask.
  QPushButton* button() const { return form->ocr_import()->button(); }
  // Id 1 is the supplier that the constructor inserts as the first row of a fresh database.
  void choose_supplier() { form->supplier_row()->select_supplier(1, QStringLiteral("Ali Tea")); }
  QString save(const QImage& image, const char* name) {
    const QString path = files.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // The enabled button marks the end of a run. This only works after a click has disabled it;
  // before that it would return true at once.
  bool wait_idle() {
    return test::wait_until([this] { return button()->isEnabled(); }, 20000);
  }
  bool idle_text() const { return button()->text() == _(QStringLiteral("inv_import_photo_btn")); }

  test::TempProgramDir dir;
  test::LanguageGuard lang;
  test::ShownBoxes shown;
  QTemporaryDir files;
  std::unique_ptr<QWidget> host;
  PurchaseForm* form = nullptr;
  // What the chooser returns. Left empty, it acts as a cancelled dialog.
  QString picture;
  int dialogs = 0;
};

TEST_F(OcrImportTest, TheButtonExistsOnlyWhileTheFeatureIsOn) {
  open_form();
  ASSERT_NE(form->ocr_import(), nullptr);
  EXPECT_EQ(button()->objectName(), QStringLiteral("ocr_import_btn"));
  EXPECT_EQ(button()->text(), QStringLiteral("Import from Photo"));
  EXPECT_TRUE(button()->isVisible());
  EXPECT_TRUE(button()->isEnabled());

  set_plugin_local_state(QStringLiteral("invoice_ocr"), false);
  // Opens a second form, because the test is about a form built after the switch was turned off.
  open_form();
  EXPECT_EQ(form->ocr_import(), nullptr);
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("ocr_import_btn")), nullptr);
}

TEST_F(OcrImportTest, ABlankSupplierWarnsAndTakesTheFocusWithoutAFileDialog) {
  open_form();
  // Spaces alone count as no supplier, so the check can't be a plain test for an empty string.
  form->supplier_row()->entry()->setText(QStringLiteral("   "));
  button()->click();
  test::flush_events();
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, QStringLiteral("Please select a supplier first"));
  EXPECT_EQ(QApplication::focusWidget(), form->supplier_row()->entry());
  EXPECT_TRUE(button()->isEnabled());
}

TEST_F(OcrImportTest, ACancelledFileDialogLeavesTheButtonIdle) {
  open_form();
  choose_supplier();
  button()->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(button()->isEnabled());
  EXPECT_TRUE(idle_text());
  EXPECT_TRUE(shown.boxes.empty());
}

TEST_F(OcrImportTest, AnUnreadableFileShowsAnErrorAndLeavesTheListAlone) {
  open_form();
  choose_supplier();
  form->lines_list()->add_line(typed_line(QStringLiteral("Tea"), 1, 19));
  picture = files.filePath(QStringLiteral("notes.png"));
  QFile f(picture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The name ends in .png, so the failure has to come from the content.
  f.write("not a picture");
  f.close();
  button()->click();
  // No events are processed between the click and this check, so the click itself must disable the
  // button. That also keeps a second run from being started.
  EXPECT_FALSE(button()->isEnabled());
  EXPECT_EQ(button()->text(), QStringLiteral("Analyzing..."));
  ASSERT_TRUE(wait_idle());
  EXPECT_TRUE(idle_text());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(shown.boxes[0].text.contains(QStringLiteral("notes.png")));
  EXPECT_EQ(form->lines_list()->count(), 1);
}

TEST_F(OcrImportTest, APictureWithoutItemsSaysSo) {
  POS_SKIP_WITHOUT_OCR_ENGINE();
  open_form();
  choose_supplier();
  QImage blank(400, 300, QImage::Format_RGB32);
  blank.fill(Qt::white);
  picture = save(blank, "blank.png");
  button()->click();
  ASSERT_TRUE(wait_idle());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, QStringLiteral("No items were found in this image"));
  EXPECT_EQ(form->lines_list()->count(), 0);
}

TEST_F(OcrImportTest, ReadLinesAreAddedAfterTheListedOnesWithASummary) {
  POS_SKIP_WITHOUT_OCR_ENGINE();
  open_form();
  choose_supplier();
  form->lines_list()->add_line(typed_line(QStringLiteral("Tea"), 1, 19));
  // One printed invoice row.
  QImage strip(900, 120, QImage::Format_RGB32);
  strip.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved, as a QPainter must be finished
    // before its image is used elsewhere.
    QPainter p(&strip);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    // The four pieces share the same vertical band, so they should be read back as the one row
    // "Sugar 2 150 300".
    p.drawText(QRect(20, 20, 400, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sugar"));
    p.drawText(QRect(420, 20, 100, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2"));
    p.drawText(QRect(560, 20, 150, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("150"));
    p.drawText(QRect(740, 20, 150, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("300"));
  }
  picture = save(strip, "strip.png");
  button()->click();
  ASSERT_TRUE(wait_idle());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text,
            QStringLiteral("Extracted 1 item: 1 auto-matched to a registered product, 0 unlinked "
                           "(review the table and adjust before confirming)"));
  const QList<PurchaseLine> lines = form->lines_list()->lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].name, QStringLiteral("Tea"));
  EXPECT_EQ(lines[1].barcode, QStringLiteral("S1"));
  EXPECT_EQ(lines[1].qty, 2.0);
  EXPECT_EQ(lines[1].total, 300.0);
  EXPECT_TRUE(idle_text());
}

TEST_F(OcrImportTest, AddedLinesCountInTheFiguresOnce) {
  open_form();
  choose_supplier();
  form->lines_list()->add_line(typed_line(QStringLiteral("Tea"), 1, 19));
  ocr::OcrMatchResult r;
  // Handing over a finished result keeps this test independent of the engine. The figures are 19 +
  // 300 + 81 = 400; counting the added lines twice would give 781.
  r.lines = {typed_line(QStringLiteral("Sugar"), 2, 150),
             typed_line(QStringLiteral("Rice"), 1, 81)};
  form->add_ocr_items(r);
  EXPECT_EQ(form->lines_list()->count(), 3);
  EXPECT_TRUE(form->footer()->total_label()->text().contains(QStringLiteral("400")))
      << form->footer()->total_label()->text().toStdString();
}

TEST_F(OcrImportTest, ClosingThePageMidRunDropsTheResult) {
  open_form();
  choose_supplier();
  picture = save(test::draw_invoice_page(), "invoice.png");
  button()->click();
  // The worker is already counted when the click returns, so the page below is destroyed in the
  // middle of a run.
  EXPECT_EQ(OcrImport::workers_running(), 1);
  host.reset();
  ASSERT_TRUE(test::wait_until([] { return OcrImport::workers_running() == 0; }, 20000));
  // Delivers whatever the worker posted at its end. With the page gone, nothing may react to it or
  // show a message.
  test::flush_events();
  EXPECT_TRUE(shown.boxes.empty());
}

}  // namespace
}  // namespace pos::inventory
