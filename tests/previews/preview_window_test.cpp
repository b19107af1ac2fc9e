// The frame shared by the previews: titles, the action bar, the four actions and their failures,
// the logo helper and the background colour.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/format.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "platform/print_printers.h"
#include "preview_fixture.h"
#include "previews/delivery_preview.h"
#include "previews/formal_invoice_preview.h"
#include "previews/previews.h"
#include "previews/receipt_preview.h"
#include "previews/statement_preview.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/tax_breakdown.h"
#include "ui/colors.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

using previews::BasePreviewWindow;
using ShowFn = void (*)(QWidget*, const printing::InvoiceDocument&);

// Runs the pdftotext command, which must be on the path, and reads the text from its standard
// output. simplified() turns line breaks and runs of spaces into single spaces, so expected words
// match however the page was laid out. A failed run is reported as a test failure, but the
// function still returns what it has.
QString pdftotext(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Only the built-in PDF printer: the export writes a real file.
platform::SystemPrinters& pdf_only_printers() {
  // The two functions stand for the machine's printer list and its default printer, both empty
  // here. The object is static, so the returned reference stays valid for every preview that uses
  // it.
  static platform::SystemPrinters printers(
      {[] { return QStringList{}; }, [] { return QString(); }});
  return printers;
}

TEST_F(PreviewTest, TitlesCarryTheSaleNumberOrEndWhereItWouldBe) {
  struct Case {
    ShowFn show;
    const char* lang;
    QString id;
    QString title;
  };
  const Case cases[] = {
      {previews::show_receipt_preview, "en", "57", "Register Receipt Preview #57"},
      {previews::show_delivery_receipt_preview, "en", "57", "Delivery Slip Preview #57"},
      {previews::show_formal_invoice_preview, "en", "57", "Invoice 57"},
      {previews::show_formal_invoice_preview, "fr", QStringLiteral("W-88"), "Facture W-88"},
      {previews::show_receipt_preview, "en", {}, "Register Receipt Preview #"},
      {previews::show_formal_invoice_preview, "en", {}, "Invoice "},
  };
  // The window title carries only the sale number, "Invoice 57", whereas the title drawn on the
  // page also has the year. Without a number the title keeps its beginning, up to the "#" or the
  // space.
  for (const Case& c : cases) {
    set_language(c.lang);
    printing::InvoiceSale sale = saved_sale_record();
    sale.id = c.id;
    c.show(window_.get(), printing::build_invoice_document(sale));
    // The show functions return nothing, so the preview is fetched from the top of the modal
    // stack.
    BasePreviewWindow* preview = top_preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->lbl_title()->text(), c.title);
    preview->close_modal();
    settle();
  }
}

TEST_F(PreviewTest, ActionBarHasTwoOrFourButtonsOnTheSidesOfTheLanguage) {
  struct Case {
    ShowFn show;
    const char* lang;
    bool pdf_buttons;
  };
  const Case cases[] = {
      {previews::show_receipt_preview, "ar", false},
      {previews::show_delivery_receipt_preview, "en", false},
      {previews::show_formal_invoice_preview, "ar", true},
      {previews::show_formal_invoice_preview, "en", true},
      {previews::show_formal_invoice_preview, "fr", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    set_language(c.lang);
    c.show(window_.get(), saved_sale());
    BasePreviewWindow* p = top_preview();
    ASSERT_NE(p, nullptr);
    settle();
    // Print, Cancel and the "✕" make three buttons; Export and View bring the formal invoice to
    // five.
    EXPECT_EQ(p->findChildren<QPushButton*>().size(), c.pdf_buttons ? 5 : 3);  // with "✕"
    EXPECT_EQ(p->btn_print()->text(), _("preview_print_btn"));
    EXPECT_EQ(p->btn_cancel()->text(), _("preview_cancel_btn"));
    EXPECT_EQ(p->btn_export_pdf() != nullptr, c.pdf_buttons);
    EXPECT_EQ(p->btn_view_pdf() != nullptr, c.pdf_buttons);
    // All positions are measured inside the bar that holds the Print button, so the checks do not
    // depend on where the window stands.
    const QWidget* bar = p->btn_print()->parentWidget();
    const int print_l = left_in(p->btn_print(), bar), print_r = right_in(p->btn_print(), bar);
    const bool rtl = QString(c.lang) == "ar";
    // Print sits at the edge where reading starts and Cancel at the opposite one: right and left
    // in Arabic, left and right otherwise.
    if (rtl) {
      EXPECT_EQ(print_r, bar->width());
      EXPECT_EQ(left_in(p->btn_cancel(), bar), 0);
    } else {
      EXPECT_EQ(print_l, 0);
      EXPECT_EQ(right_in(p->btn_cancel(), bar), bar->width());
    }
    if (c.pdf_buttons) {
      // Export and View follow Print in reading order. From left to right, Export touches Print
      // and View comes 8 px later; from right to left, there are 8 px between Print and Export as
      // well as between Export and View.
      const int exp_l = left_in(p->btn_export_pdf(), bar),
                exp_r = right_in(p->btn_export_pdf(), bar);
      const int view_l = left_in(p->btn_view_pdf(), bar), view_r = right_in(p->btn_view_pdf(), bar);
      // The 8 px margins sit on the right of Export and View whatever the direction.
      if (rtl) {
        EXPECT_EQ(print_l - exp_r, 8);
        EXPECT_EQ(exp_l - view_r, 8);
      } else {
        EXPECT_EQ(exp_l, print_r);
        EXPECT_EQ(view_l, exp_r + 8);
      }
    }
    p->close_modal();
    settle();
  }
}

TEST_F(PreviewTest, PrintThatSucceedsClosesWithoutAMessage) {
  // The chosen printer is not the default one, "A4 Laser", so the name checked below shows that
  // the setting decides.
  set_setting("printer_name", "XP-80");
  auto* p = new previews::ReceiptPreviewWindow(window_.get(), cart_sale(), *printers_);
  QTest::mouseClick(p->btn_print(), Qt::LeftButton);
  // Read before any settle, while the closed window object still has its deletion pending.
  EXPECT_FALSE(p->winfo_exists());
  ASSERT_EQ(printers_->opened_names().size(), 1u);
  EXPECT_EQ(printers_->opened_names()[0], "XP-80");
  // The printed receipt is the previewed sale.
  EXPECT_NE(printers_->opened()[0]->find_text("Lait"), nullptr);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(top_preview(), nullptr);
}

TEST_F(PreviewTest, PrintThatFailsShowsTheErrorAndStaysOpenForAnotherTry) {
  // There is no default printer, and SetUp has blanked the chosen one, so printing has nowhere to
  // go and fails.
  platform::RecordingPrinters no_default({{"XP-80", 203}});
  auto* p = new previews::FormalInvoicePreviewWindow(window_.get(), saved_sale(), no_default);
  // The cashier reads the translated failure, not the printing layer's own words.
  QString expected;
  // Provokes the same failure directly and translates it the way the preview should. If nothing
  // were thrown here, the expected text would stay empty and the comparison with the boxes would
  // fail.
  try {
    no_default.default_printer();
  } catch (const platform::PrintError& e) {
    expected = printing::print_failure_text(e);
  }
  // The second click shows that the preview still works after a failure: each click must give its
  // own error box.
  p->btn_print()->click();
  p->btn_print()->click();
  EXPECT_TRUE(p->winfo_exists());
  EXPECT_EQ(top_preview(), p);
  ASSERT_EQ(boxes_.size(), 2u);
  for (const ShownBox& box : boxes_) {
    EXPECT_EQ(box.kind, MessageKind::Error);
    EXPECT_EQ(box.title, "Print Error");
    EXPECT_EQ(box.text, expected);
    // The message belongs to the main window, not to the preview.
    EXPECT_EQ(box.owner, window_.get());
  }
}

// With the built-in PDF printer chosen, Print asks where to save through the save chooser and
// writes that document there, a real PDF read back; no machine printer is asked.
TEST_F(PreviewTest, PrintOnThePdfPrinterAsksForAFileAndWritesTheDocumentThere) {
  set_setting("printer_name", platform::kBuiltInPdfPrinter);
  const printing::CustomerStatement statement{"Karim Haddad", "0555", 1200, {}};
  struct Case {
    const char* document;
    // The windows are opened through functions, so each one is created only in its own turn of the
    // loop, after the recorders have been cleared.
    std::function<BasePreviewWindow*()> open;
    QString suggested;
    QString printed;
  };
  const Case cases[] = {
      {"receipt",
       [&] {
         return new previews::ReceiptPreviewWindow(window_.get(), cart_sale(), pdf_only_printers());
       },
       "Invoice_" + cart_sale().id_text() + ".pdf", "Lait"},
      {"delivery note",
       [&] {
         return new previews::DeliveryReceiptPreviewWindow(window_.get(), saved_sale(),
                                                           pdf_only_printers());
       },
       "Goods_Delivery_Slip_" + saved_sale().id_text() + ".pdf", "Sucre 1kg"},
      {"formal invoice",
       [&] {
         return new previews::FormalInvoicePreviewWindow(window_.get(), saved_sale(),
                                                         pdf_only_printers());
       },
       "Invoice_" + saved_sale().id_text() + ".pdf", "Société Benali"},
      {"statement",
       [&] {
         return new previews::StatementPreviewWindow(window_.get(), statement, pdf_only_printers());
       },
       "Customer_Statement.pdf", "Karim Haddad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // The recorders collect over the whole test, so they are emptied for each document. Spaces in
    // the document's name become underscores in the file name, for instance delivery_note.pdf.
    boxes_.clear();
    save_suggestions_.clear();
    // No extension typed: the chooser's own is added.
    save_answer_ = dir_->file(QString::fromLatin1(c.document).replace(' ', '_'));
    BasePreviewWindow* p = c.open();
    p->btn_print()->click();
    settle();
    // The dialog must have been opened exactly once, with the name that belongs to this kind of
    // document.
    EXPECT_EQ(save_suggestions_, QStringList{c.suggested});
    const QString path = save_answer_ + ".pdf";
    // Asserted because the file is read back on the next line.
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(pdftotext(path).contains(c.printed)) << pdftotext(path).toStdString();
    EXPECT_TRUE(boxes_.empty()) << boxes_[0].text.toStdString();
    // Printing to a file counts as a successful print, so the preview closes as it does after
    // printing on paper.
    EXPECT_EQ(top_preview(), nullptr);
  }
}

TEST_F(PreviewTest, ACancelledPdfFilePrintsNothingAndSaysSo) {
  set_setting("printer_name", platform::kBuiltInPdfPrinter);
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    boxes_.clear();
    // An empty answer from the save dialog stands for the user cancelling it.
    save_answer_.clear();
    auto* p = new previews::ReceiptPreviewWindow(window_.get(), cart_sale(), pdf_only_printers());
    p->btn_print()->click();
    ASSERT_EQ(boxes_.size(), 1u);
    // Cancelling is reported as information, not as an error.
    EXPECT_EQ(boxes_[0].kind, MessageKind::Info);
    EXPECT_EQ(boxes_[0].text, _("print_pdf_cancelled"));
    // The text must differ from its own key; otherwise a missing translation, shown as the bare
    // key, could pass the check above.
    EXPECT_NE(boxes_[0].text, "print_pdf_cancelled");
    // Still open for another try; nothing was written anywhere in the program folder.
    EXPECT_TRUE(p->winfo_exists());
    EXPECT_TRUE(QDir(dir_->path()).entryList({"*.pdf"}).isEmpty());
    p->close_modal();
    settle();
  }
}

TEST_F(PreviewTest, CancelClosesOnlyThePreview) {
  previews::show_delivery_receipt_preview(window_.get(), saved_sale());
  BasePreviewWindow* p = top_preview();
  QTest::mouseClick(p->btn_cancel(), Qt::LeftButton);
  settle();
  EXPECT_EQ(top_preview(), nullptr);
  // Cancel must close the preview without opening a printer or showing a message.
  EXPECT_TRUE(printers_->opened().empty());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PreviewTest, EscapeClosesThePreviewAndLeavesTheDialogUnderIt) {
  // Opened first, so that the preview lands above it. Although the preview's parent is this
  // dialog, both are expected in the one modal stack of the main window.
  auto* details = new ModalWindow(window_.get(), "details", 450, 650);
  previews::show_formal_invoice_preview(details, saved_sale());
  ASSERT_NE(top_preview(), nullptr);
  // The key is sent to the main window, not to the preview. Only the topmost dialog may react, so
  // a single Escape closes one level.
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(top_preview(), nullptr);
  EXPECT_TRUE(details->winfo_exists());
  ASSERT_NE(modal_stack(window_.get()), nullptr);
  EXPECT_EQ(modal_stack(window_.get())->top(), details);
}

TEST_F(PreviewTest, ExportSuggestsTheInvoiceFileNameAndCancelDoesNothing) {
  struct Case {
    const char* lang;
    QString id;
    QString suggested;
  };
  // The first word of the file name follows the interface language, and a sale without a number
  // leaves nothing between the underscore and the extension.
  const Case cases[] = {
      {"en", "57", "Invoice_57.pdf"}, {"fr", "57", "Facture_57.pdf"}, {"en", {}, "Invoice_.pdf"}};
  for (const Case& c : cases) {
    set_language(c.lang);
    printing::InvoiceSale sale = saved_sale_record();
    sale.id = c.id;
    auto* p = new previews::FormalInvoicePreviewWindow(
        window_.get(), printing::build_invoice_document(sale), pdf_only_printers());
    save_suggestions_.clear();
    save_answer_.clear();
    p->btn_export_pdf()->click();
    EXPECT_EQ(save_suggestions_, QStringList{c.suggested});
    // A cancelled export stays silent, unlike a cancelled print on the PDF printer, which tells
    // the user that nothing was printed.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(p->winfo_exists());
    EXPECT_TRUE(QDir(dir_->path()).entryList({"*.pdf"}).isEmpty());
    p->close_modal();
    settle();
  }
}

TEST_F(PreviewTest, ExportWritesThePdfTheUserChoseAndSaysSo) {
  const printing::InvoiceDocument sale = saved_sale();
  auto* p = new previews::FormalInvoicePreviewWindow(window_.get(), sale, pdf_only_printers());
  // No extension typed: the dialog's default one is added.
  save_answer_ = dir_->file("facture-15");
  QTest::mouseClick(p->btn_export_pdf(), Qt::LeftButton);
  const QString path = dir_->file("facture-15.pdf");
  ASSERT_TRUE(QFile::exists(path));
  const QString text = pdftotext(path);
  // The amounts are taken from the document that was exported, so the file is compared with what
  // the preview was given.
  const printing::TaxBreakdown& tax = sale.tax;
  // A name, an item and two formatted amounts are looked for, which covers the customer box, the
  // rows and the totals of the written page.
  for (const QString& expected : {QStringLiteral("Société Benali"), QStringLiteral("Sucre 1kg"),
                                  format_currency(tax.total_ttc), format_currency(tax.vat_amount)})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes_[0].title, "Success");
  EXPECT_EQ(boxes_[0].text, "Invoice exported as PDF successfully");
  EXPECT_EQ(boxes_[0].owner, window_.get());
  // Unlike Print, a successful export leaves the preview open and confirms with a message.
  EXPECT_TRUE(p->winfo_exists());
}

TEST_F(PreviewTest, ExportWithoutAPdfPrinterShowsTheMessageAndWritesNothing) {
  auto* p = new previews::FormalInvoicePreviewWindow(window_.get(), saved_sale(), *printers_);
  // The user's answer is a complete file name, so the missing PDF printer is the only reason for
  // the failure: the fixture's printers are just "XP-80" and "A4 Laser".
  save_answer_ = dir_->file("out.pdf");
  p->btn_export_pdf()->click();
  EXPECT_FALSE(QFile::exists(save_answer_));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes_[0].title, "PDF Export Error");
  EXPECT_EQ(boxes_[0].text,
            "The printer \"Microsoft Print to PDF\" is not enabled on this computer. Enable it in "
            "Windows Settings > Devices > Printers & scanners, then try again.");
  EXPECT_TRUE(p->winfo_exists());
}

TEST_F(PreviewTest, ViewWritesANewPdfInTheProgramsFolderEachTimeAndRemovesThemOnClosing) {
  // The pattern has no extension, so leftovers of any type with this beginning would be noticed
  // when the list is compared again below.
  const QStringList shared_before =
      QDir::temp().entryList({QStringLiteral("invoice_preview_*")}, QDir::Files);
  auto* p =
      new previews::FormalInvoicePreviewWindow(window_.get(), saved_sale(), pdf_only_printers());
  QTest::mouseClick(p->btn_view_pdf(), Qt::LeftButton);
  p->btn_view_pdf()->click();
  // Asserted because both entries are read next. Two clicks must give two different files, so a
  // document already open in a viewer is not overwritten.
  ASSERT_EQ(opened_.size(), 2);
  EXPECT_NE(opened_[0], opened_[1]);
  for (const QString& path : opened_) {
    const QFileInfo info(path);
    // The files belong in preview_pdfs inside the program folder, not in the system's temporary
    // one.
    EXPECT_EQ(info.absolutePath(), QDir(dir_->path()).filePath("preview_pdfs"));
    EXPECT_TRUE(info.fileName().startsWith("invoice_preview_")) << path.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(".pdf")) << path.toStdString();
    // Still there after opening: the viewer reads it later.
    ASSERT_TRUE(info.exists());
    EXPECT_TRUE(pdftotext(path).contains("Société Benali"));
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(p->winfo_exists());
  // Nothing of the customer's is left in the folder every program shares.
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("invoice_preview_*")}, QDir::Files),
            shared_before);
  p->close_modal();
  settle();
  // The files live as long as the preview: they had to exist after opening and must be gone once
  // it is closed.
  for (const QString& path : opened_) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(PreviewTest, StartUpRemovesOnlyTheViewedPdfsAnEarlierRunLeft) {
  QDir().mkpath(previews::preview_pdf_dir());
  const QDir folder(previews::preview_pdf_dir());
  // One name follows the pattern of the viewed PDFs and the other does not. Opening for writing is
  // enough to create each file, empty, and it is closed at the end of its turn.
  for (const char* name : {"invoice_preview_a1B2c3.pdf", "keep.txt"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  previews::remove_preview_pdfs();
  EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(PreviewTest, ViewFailuresShowTheirTextAndKeepThePreview) {
  struct Case {
    // A pointer to the common base lets one table hold both the real PDF printer and the recording
    // ones.
    platform::PrinterSystem* printers;
    QString refusal;
    QString message;
    int opened;
  };
  const Case cases[] = {
      // The viewer could not be started: the file was written and handed over.
      {&pdf_only_printers(), "Could not open the file", "Could not open the file", 1},
      // No PDF printer: nothing to open.
      {printers_.get(), {}, _("print_no_pdf_printer"), 0},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    opened_.clear();
    // A non-empty text makes the fixture's file opener throw it; the preview must then show that
    // text unchanged.
    shell_refusal_ = c.refusal;
    auto* p = new previews::FormalInvoicePreviewWindow(window_.get(), saved_sale(), *c.printers);
    p->btn_view_pdf()->click();
    // Tells the two failures apart: a refused viewer was already given a path, while without a PDF
    // printer the opener is never reached.
    EXPECT_EQ(opened_.size(), c.opened);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "PDF View Error");
    EXPECT_EQ(boxes_[0].text, c.message);
    EXPECT_EQ(boxes_[0].owner, window_.get());
    EXPECT_TRUE(p->winfo_exists());
    // Deletes the written file while the preview is still open, so closing it also has to cope
    // with a file that is already gone.
    for (const QString& path : opened_) QFile::remove(path);
    p->close_modal();
    settle();
  }
}

// A document whose drawing fails half-way.
class FailingPreview : public BasePreviewWindow {
 public:
  // Drawing is started from this constructor's body because build_content is virtual: a call made
  // while the base class is still being constructed would not reach the override below. The print
  // function does nothing, as the test never gets as far as printing.
  explicit FailingPreview(QWidget* parent)
      : BasePreviewWindow(parent, "Broken", saved_sale(), platform::system_printers(), "Broken",
                          500, 600,
                          [](const printing::InvoiceDocument&, const printing::PrintTarget&) {}) {
    assemble();
  }

 protected:
  void build_content(QWidget*) override { throw platform::PrintError("cannot be drawn"); }
};

TEST_F(PreviewTest, ADocumentThatCannotBeDrawnLeavesNoCoverOverTheWindow) {
  // The exception leaves the constructor, so no pointer to the window is ever returned and the
  // test cannot close it. C++ destroys the finished base part, and the modal stack and dim overlay
  // have to be cleared along with it.
  EXPECT_THROW(new FailingPreview(window_.get()), platform::PrintError);
  settle();
  EXPECT_EQ(top_preview(), nullptr);
  // Both results are fine: a window that never got a stack and one whose stack has been emptied
  // again.
  EXPECT_TRUE(modal_stack(window_.get()) == nullptr || modal_stack(window_.get())->empty());
  EXPECT_TRUE(window_->findChildren<DimOverlay*>().isEmpty());
}

TEST_F(PreviewTest, LogoIsShrunkToFitButNeverEnlarged) {
  struct Case {
    QString setting;
    std::optional<QSize> expected;
  };
  // The three pictures cover a width that is too large, a size that fits and a height that is too
  // large. Two of them are saved without an alpha channel, although the loaded logo must have one.
  QImage(340, 100, QImage::Format_RGB32).save(dir_->file("wide.png"));
  QImage(50, 40, QImage::Format_ARGB32).save(dir_->file("small.png"));
  QImage(100, 400, QImage::Format_RGB32).save(dir_->file("tall.png"));
  QFile text(dir_->file("notes.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // The name ends in .png but the content is plain text, so the loader has to fail on the content
  // and not on the extension.
  text.write("not a picture");
  text.close();
  const Case cases[] = {
      {"", std::nullopt},
      {dir_->file("missing.png"), std::nullopt},
      {dir_->file("notes.png"), std::nullopt},
      {dir_->path(), std::nullopt},  // a folder
      {dir_->file("wide.png"), QSize(85, 25)},
      {dir_->file("small.png"), QSize(50, 40)},
      {dir_->file("tall.png"), QSize(21, 85)},
  };
  for (const Case& c : cases) {
    set_setting("store_logo", c.setting);
    // Both sides must fit in 85 px with the proportions kept. 340 x 100 is scaled by 0.25 to 85 x
    // 25; 100 x 400 is scaled by 0.2125, and its width of 21.25 is rounded to 21; 50 x 40 already
    // fits and stays as it is.
    const auto logo = previews::_load_logo_ctk_image(85);
    // Asserted because the expected size is dereferenced below. An unusable path gives no logo
    // rather than an exception.
    ASSERT_EQ(logo.has_value(), c.expected.has_value()) << c.setting.toStdString();
    if (logo) {
      EXPECT_EQ(logo->size(), *c.expected);
      EXPECT_TRUE(logo->hasAlphaChannel());
    }
  }
  set_setting("store_logo", dir_->file("wide.png"));
  // Without an argument the limit is 70 px: 340 becomes 70, and the height of 20.6 is rounded to
  // 21.
  EXPECT_EQ(previews::_load_logo_ctk_image()->size(), QSize(70, 21));
}

TEST_F(PreviewTest, BackgroundColourFollowsTheAppearanceMode) {
  // The mode is switched away from the light one set in SetUp and back again, so the colour must
  // be worked out on each call and not remembered.
  set_appearance_mode("dark");
  EXPECT_EQ(previews::_resolve_bg_color(), "#242424");
  set_appearance_mode("light");
  EXPECT_EQ(previews::_resolve_bg_color(), "#ffffff");
}

// Needs no fixture, as the function only works on the string. An extension in capitals is
// recognised and kept, and an empty name stays empty, so a cancelled dialog does not turn into a
// file called ".pdf".
TEST(DefaultPdfExtension, IsAddedOnlyWhenTheNameHasNone) {
  EXPECT_EQ(previews::with_default_pdf_extension("/tmp/a"), "/tmp/a.pdf");
  EXPECT_EQ(previews::with_default_pdf_extension("/tmp/a.pdf"), "/tmp/a.pdf");
  EXPECT_EQ(previews::with_default_pdf_extension("/tmp/a.PDF"), "/tmp/a.PDF");
  EXPECT_EQ(previews::with_default_pdf_extension(""), "");
}

}  // namespace
}  // namespace pos::test
