/*
 * Shows the stored receipt settings in cards and turns the edited widgets back into values to save
 * or a test page to print. The constructor reads one form snapshot and hands it to the build
 * methods, which create the cards and set the member pointers. After that the widgets hold the
 * state: form() reads them afresh, and saving goes through it, while the test reads just the
 * printer and paper size. The build methods must therefore all have run before form(), a refresh,
 * a save or a test is called.
 */
#include "settings/print_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/translator.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "printing/send_document.h"
#include "settings/print_form_page.h"
#include "settings/settings_cards.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

// The receipt page's own tiles: regular radio text, 10 px above and below.
const OptionTile::Look kReceiptTile{false, 10, 2, 10};

// A `width` of 0 sets no minimum, as the footer entry needs. The alignment is set after
// apply_text_direction, so the page's start side is the last one asked for.
QLineEdit* entry(const QString& name, const QString& text, int height, int width, bool from_left,
                 QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setFont(cairo_font(13));
  ui_style::hold_height(e, height);
  if (width > 0) e->setMinimumWidth(width);
  apply_text_direction(e);
  e->setAlignment(start_alignment(from_left) | Qt::AlignVCenter);
  e->setText(text);
  return e;
}

// Lets a label text that ends in a colon serve as a card title. Both the ASCII and the full-width
// colon are cut, however many there are, then the spaces: "Footer ::" becomes "Footer " and
// finally "Footer". A text made of colons alone ends up empty.
QString without_trailing_colons(QString text) {
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  return text.trimmed();
}

}  // namespace

// `from_left_` is read once, before any card is built, and the build methods lay out their rows by
// it. A later change of side does not reach a page that already exists.
PrintSettingsPage::PrintSettingsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("print_settings_page"));
  const QStringList printers = settings::get_printers_win32(tab.printers());
  // Taken before any widget exists, so all cards start from the same snapshot even though each one
  // is built separately.
  const auto shown = settings::receipt_form_from(
      [&tab](const QString& key) { return tab.get_setting(key); }, printers);

  auto* container = new QVBoxLayout(this);
  container->setContentsMargins(30, 20, 30, 20);
  container->setSpacing(0);
  const PageTitle header = page_title_row(_(QStringLiteral("print_settings")),
                                          _(QStringLiteral("printer_icon")), from_left_, this);
  // The sizes given to register_scale repeat those the widget was built with, here 20 bold from
  // page_title_row. Change both places together, here and in the cards below.
  tab.register_scale(header.title, std::nullopt, std::nullopt, 20, true);
  tab.register_scale(header.icon, std::nullopt, std::nullopt, 20);
  container->addWidget(header.row);

  // page_scroll fills in `body_layout`, the layout of the scrolled widget. The cards take that
  // inner widget as parent, not the page, so that they scroll.
  QVBoxLayout* body_layout = nullptr;
  QScrollArea* scroll = page_scroll(this, &body_layout);
  QWidget* body = scroll->widget();
  body_layout->addWidget(build_grid(body, shown));
  // The braces build the three cards from left to right before the loop adds the first one, so
  // their order here is their order on the page.
  for (QWidget* card : {build_logo_card(body, shown), build_taxes_card(body, shown),
                        build_footer_card(body, shown)}) {
    body_layout->addWidget(card);
    body_layout->addSpacing(10);
  }
  // Adds to the 10 px that follow the last card, which leaves 20 px above the buttons.
  body_layout->addSpacing(10);
  body_layout->addWidget(build_actions(body));
  body_layout->addSpacing(20);
  // Takes the height left over on a tall window, so the cards keep their natural height at the
  // top.
  body_layout->addStretch(1);
  container->addWidget(scroll, 1);
}

// Builds the two tile cards first and places them afterwards with the printer and auto print
// cards, so the order of creation differs from the order in the grid.
QWidget* PrintSettingsPage::build_grid(QWidget* parent, const settings::ReceiptPrintForm& shown) {
  auto* grid_frame = new QWidget(parent);
  QGridLayout* grid = card_grid(grid_frame, 10);

  // Creates a titled card with an empty TileChoice and hands the choice back through `choice`. The
  // pointer is set before the call returns, so the build_option_tile calls must come after it. The
  // choice already holds the stored value, which lets each tile added later find out whether it is
  // the selected one.
  auto tile_card = [&](const char* name, const QString& title, TileChoice** choice,
                       const QString& value) {
    QFrame* card = settings_card(grid_frame, QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->addWidget(card_title(title, card), 0, start_alignment(from_left_));
    layout->addSpacing(10);
    *choice = new TileChoice(value, from_left_, card);
    layout->addWidget(*choice);
    layout->addStretch(1);
    return card;
  };

  QWidget* paper =
      tile_card("paper_card", _(QStringLiteral("paper_size")), &paper_size_var_, shown.paper_size);
  // The first argument is the value that form() returns and that is compared with the stored one;
  // the other texts are only for display. Changing "80mm" here would leave a stored "80mm" without
  // a selected tile.
  paper_size_var_->build_option_tile(QStringLiteral("80mm"), QStringLiteral("80mm"),
                                     _(QStringLiteral("large_printers")), kReceiptTile);
  paper_size_var_->build_option_tile(QStringLiteral("58mm"), QStringLiteral("58mm"),
                                     _(QStringLiteral("small_printers")), kReceiptTile);
  QWidget* copies =
      tile_card("copies_card", _(QStringLiteral("copies_count")), &print_copies_var_, shown.copies);
  // Copies are kept as the strings "2" and "1", not as numbers. With "1" stored, this tile stays
  // unselected and the next one gets the radio mark and the accent border.
  print_copies_var_->build_option_tile(QStringLiteral("2"),
                                       fix_arabic_bidi(_(QStringLiteral("two_copies"))),
                                       _(QStringLiteral("for_both")), kReceiptTile);
  print_copies_var_->build_option_tile(QStringLiteral("1"),
                                       fix_arabic_bidi(_(QStringLiteral("one_copy"))),
                                       QStringLiteral(" "), kReceiptTile);

  // The grid keeps its columns in every language: printer and auto print at the left.
  grid->addWidget(build_printer_card(grid_frame, shown), 0, 0);
  grid->addWidget(paper, 0, 1);
  grid->addWidget(build_auto_print_card(grid_frame, shown), 1, 0);
  grid->addWidget(copies, 1, 1);
  return grid_frame;
}

// Fills `printer_combo_`, which form(), refresh_printers() and test_printer() read without a null
// check. `first_item` stays empty, so the list holds printers only, and refresh_printers() keeps
// it that way by passing none either.
QWidget* PrintSettingsPage::build_printer_card(QWidget* parent,
                                               const settings::ReceiptPrintForm& shown) {
  PrinterCardSpec spec;
  spec.title = _(QStringLiteral("select_printer"));
  spec.combo_name = QStringLiteral("printer_combo");
  spec.refresh_name = QStringLiteral("refresh_printers_btn");
  spec.printers = settings::get_printers_win32(tab_.printers());
  spec.current = shown.printer;
  spec.title_gap = 10;
  const PrinterCard printer = printer_card(spec, from_left_, parent);
  printer_combo_ = printer.combo;
  // Height 40, minimum width 250 and font 13 are the values printer_card gives the box.
  tab_.register_scale(printer_combo_, 40, 250, 13);
  // The typed name's entry keeps its own font beside the card's style: it follows the box.
  if (QLineEdit* typed = printer_combo_->lineEdit())
    tab_.register_scale(typed, std::nullopt, std::nullopt, 13);
  tab_.register_scale(printer.refresh, 35, std::nullopt, 13, true);
  connect(printer.refresh, &QPushButton::clicked, this, &PrintSettingsPage::refresh_printers);
  return printer.card;
}

// Only the check box is kept as a member, since form() reads its state; the description below it
// is fixed text.
QWidget* PrintSettingsPage::build_auto_print_card(QWidget* parent,
                                                  const settings::ReceiptPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("auto_print_card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 15, 20, 15);
  layout->addWidget(card_title(_(QStringLiteral("auto_print")), card), 0,
                    start_alignment(from_left_));
  layout->addSpacing(10);
  auto_print_box_ =
      accent_check_box(_(QStringLiteral("enable_auto_print")), shown.auto_print, card);
  auto_print_box_->setObjectName(QStringLiteral("auto_print_box"));
  layout->addWidget(auto_print_box_, 0, start_alignment(from_left_));
  layout->addSpacing(5);
  auto* desc = new TextLabel(_(QStringLiteral("auto_print_desc")), card);
  desc->setFont(cairo_font(11));
  desc->setAlignment(start_alignment(from_left_));
  ui_style::set_text_color(desc, ColorPair("#7f8c8d"));
  layout->addWidget(desc, 0, start_alignment(from_left_));
  layout->addStretch(1);
  return card;
}

// Puts title, check box and hint in one FlowRow rather than a column, with 15 as its spacing
// argument.
QWidget* PrintSettingsPage::build_logo_card(QWidget* parent,
                                            const settings::ReceiptPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("logo_card"));
  auto* row = new FlowRow(from_left_, card, 15);
  row->setContentsMargins(20, 15, 20, 15);
  row->addWidget(card_title(_(QStringLiteral("store_logo")), card));
  print_logo_box_ = accent_check_box(_(QStringLiteral("print_logo")), shown.print_logo, card);
  print_logo_box_->setObjectName(QStringLiteral("print_logo_box"));
  row->addWidget(print_logo_box_);
  auto* hint = new TextLabel(_(QStringLiteral("print_logo_hint")), card);
  hint->setFont(cairo_font(11));
  ui_style::set_text_color(hint, ColorPair("#7f8c8d"));
  row->addWidget(hint);
  return card;
}

QWidget* PrintSettingsPage::build_taxes_card(QWidget* parent,
                                             const settings::ReceiptPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("taxes_card"));
  auto* row = new FlowRow(from_left_, card, 20);
  row->setContentsMargins(20, 15, 20, 15);
  row->addWidget(card_title(_(QStringLiteral("taxes_fees_title")), card));
  // Makes a label and entry as one widget, so the row handles the pair as a unit and cannot
  // separate them. It returns the entry for the member that form() and the percentage check read
  // later. The stored text is shown as it is; checking waits until the user saves.
  auto tax_column = [&](const char* label_key, const char* name, const QString& text) {
    auto* col = new QWidget(card);
    auto* line = side_row(from_left_, col);
    line->setSpacing(10);
    auto* label = new TextLabel(_(QString::fromLatin1(label_key)), col);
    label->setFont(cairo_font(13));
    QLineEdit* e = entry(QString::fromLatin1(name), text, 36, 100, from_left_, col);
    tab_.register_scale(e, 36, 100, 13);
    line->addWidget(label);
    line->addWidget(e);
    row->addWidget(col);
    return e;
  };
  vat_percentage_ent_ =
      tax_column("vat_percentage_label", "vat_percentage_ent", shown.vat_percentage);
  stamp_duty_percentage_ent_ = tax_column("stamp_percentage_label", "stamp_duty_percentage_ent",
                                          shown.stamp_duty_percentage);
  return card;
}

// The entry is added without an alignment and so stretches across the card, while the title keeps
// its own width at the start side.
QWidget* PrintSettingsPage::build_footer_card(QWidget* parent,
                                              const settings::ReceiptPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("footer_card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 15, 20, 15);
  layout->addWidget(card_title(without_trailing_colons(_(QStringLiteral("invoice_footer"))), card),
                    0, start_alignment(from_left_));
  layout->addSpacing(5);
  invoice_footer_ent_ =
      entry(QStringLiteral("invoice_footer_ent"), shown.footer, 40, 0, from_left_, card);
  tab_.register_scale(invoice_footer_ent_, 40, std::nullopt, 13);
  layout->addWidget(invoice_footer_ent_);
  return card;
}

// Connects the buttons to the save and test methods. The row's own widths, 250 and 200, are given
// twice: as minimum widths for save_test_row and again for scaling.
QWidget* PrintSettingsPage::build_actions(QWidget* parent) {
  const SaveTestButtons foot = save_test_row(
      {_(QStringLiteral("save_print_settings")), QStringLiteral("save_print_settings_btn"), 250},
      {_(QStringLiteral("test_print")), QStringLiteral("test_print_btn"), 200}, from_left_, parent);
  tab_.register_scale(foot.save, 45, 250, 15, true);
  tab_.register_scale(foot.test, 45, 200, 15, true);
  connect(foot.save, &QPushButton::clicked, this, &PrintSettingsPage::save_printer_settings);
  connect(foot.test, &QPushButton::clicked, this, &PrintSettingsPage::test_printer);
  return foot.row;
}

// Reads the widgets as they stand now, saved or not. The percentages are raw text and may be
// invalid, so the result has to pass receipt_print_values before it is stored.
settings::ReceiptPrintForm PrintSettingsPage::form() const {
  settings::ReceiptPrintForm f;
  f.printer = chosen_printer(printer_combo_);
  f.paper_size = paper_size_var_->value();
  f.auto_print = auto_print_box_->isChecked();
  f.copies = print_copies_var_->value();
  f.print_logo = print_logo_box_->isChecked();
  f.vat_percentage = vat_percentage_ent_->text();
  f.stamp_duty_percentage = stamp_duty_percentage_ent_->text();
  f.footer = invoice_footer_ent_->text();
  return f;
}

// Asks the system for its printers again; refill_printers then restores the name shown before,
// even if that printer is no longer listed.
void PrintSettingsPage::refresh_printers() {
  refill_printers(printer_combo_, settings::get_printers_win32(tab_.printers()));
}

// Stores nothing unless receipt_print_values accepts the whole form: one refused percentage holds
// back the other settings too.
void PrintSettingsPage::save_printer_settings() {
  const auto values = settings::receipt_print_values(form());
  if (!values) {
    show_warning(window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("print_percentage_invalid")));
    // Back to the entry to mend.
    QLineEdit* bad = settings::percentage_accepted(vat_percentage_ent_->text())
                         ? stamp_duty_percentage_ent_
                         : vat_percentage_ent_;
    // Done after the warning, with the text selected, so that typing replaces the refused value at
    // once.
    bad->setFocus(Qt::OtherFocusReason);
    bad->selectAll();
    return;
  }
  // The result is not needed: save_print_page reports success and failure itself, and the widgets
  // already show what was saved.
  save_print_page(window(), tab_.cache(), *values, QStringLiteral("print_settings_saved"));
}

// Works from the printer and paper size on screen, which need not be saved yet. A printer that is
// not ready skips the sending and ends in the warning of show_test_summary. A ready one is sent a
// test page first, and the summary appears only if that was neither cancelled nor failed.
void PrintSettingsPage::test_printer() {
  const QString printer = chosen_printer(printer_combo_);
  const settings::TestSummary summary = settings::receipt_test_summary(printer);
  if (summary.ready) {
    try {
      platform::PrinterSystem& printers = tab_.printers();
      const QString paper_size = paper_size_var_->value();
      // send_document supplies the target, and the callback prints to that target's printer and
      // output path rather than to `printer` directly. The callback holds references to local
      // variables, so it must not be kept beyond this call.
      const printing::Sent sent = printing::send_document(
          window(), printers, printer,
          printing::document_file_name(_(QStringLiteral("printer_info"))),
          [&](const printing::PrintTarget& target) {
            printing::print_test_page(target.printer, paper_size, printers, target.output_path);
          });
      // The user's own cancel ends quietly: neither an error nor a summary follows.
      if (sent == printing::Sent::Cancelled) return;
    } catch (const std::exception& e) {
      show_error(window(), _(QStringLiteral("print_error_title")), printing::print_failure_text(e));
      return;
    }
  }
  show_test_summary(window(), summary);
}

}  // namespace pos::settings_ui
