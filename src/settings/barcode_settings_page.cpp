/*
 * Builds the form for printing barcode labels from cards of fields, and turns those fields back
 * into values to save or to sum up in a test. The constructor reads the stored settings into one
 * LabelPrintForm and hands it to the builders, which create the fields and keep pointers to them
 * in members. After that form() reads the fields back, so it needs the builders to have run first.
 * Saving goes through settings::label_print_values, and when that refuses the form nothing is
 * stored. The placeholder goes along wherever the printer list or the form is interpreted.
 */
#include "settings/barcode_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/translator.h"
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

// Translates the key, then adds a space and the emoji. The key is read as Latin-1 and the emoji as
// UTF-8, since an emoji has no Latin-1 form. With through_ic the whole text, not the emoji alone,
// passes through ic; the content and language cards pass false.
QString titled(const char* key, const char* emoji, bool through_ic) {
  const QString text = _(QString::fromLatin1(key)) + QLatin1Char(' ') + QString::fromUtf8(emoji);
  return through_ic ? ic(text) : text;
}

// One look for the four number fields of the page. The object name lets a field be found by name,
// and the centring is set after apply_text_direction so that it has the last word on the
// alignment.
QLineEdit* centred_entry(const QString& name, const QString& text, int height, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setFont(cairo_font(13));
  ui_style::hold_height(e, height);
  apply_text_direction(e);
  e->setAlignment(Qt::AlignCenter);
  e->setText(text);
  return e;
}

}  // namespace

// from_left_ and placeholder_ are set before the body runs because the builders read them. Both
// are taken once, so a page already built keeps its side and its placeholder text.
BarcodeSettingsPage::BarcodeSettingsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent),
      tab_(tab),
      from_left_(tab.starts_left()),
      placeholder_(_(QStringLiteral("select_printer_placeholder"))) {
  setObjectName(QStringLiteral("barcode_settings_page"));
  const QStringList printers = settings::get_printers_win32(tab.printers());
  // The settings arrive as a lookup by key, so label_form_from needs no knowledge of the tab. It
  // also gets the printers present now and the placeholder to work out which printer to show.
  const auto shown = settings::label_form_from(
      [&tab](const QString& key) { return tab.get_setting(key); }, printers, placeholder_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(40, 20, 40, 20);
  QVBoxLayout* container = nullptr;
  // page_scroll gives back the scroll area and, through its second argument, the layout the cards
  // go into. The cards take the scrolled widget as parent, not the page itself.
  QScrollArea* scroll = page_scroll(this, &container);
  QWidget* body = scroll->widget();
  outer->addWidget(scroll, 1);

  container->addWidget(page_title_row(_(QStringLiteral("barcode_tab_title")),
                                      ic(QString::fromUtf8("🏷️")), from_left_, body)
                           .row);

  auto* notice = new QFrame(body);
  notice->setObjectName(QStringLiteral("barcode_notice"));
  ui_style::style_panel(notice, ColorPair("#f8f9fa", "#2b2b2b"), 8);
  auto* notice_layout = new QVBoxLayout(notice);
  notice_layout->setContentsMargins(15, 10, 15, 10);
  auto* notice_text = new TextLabel(_(QStringLiteral("barcode_independent_notice")), notice);
  notice_text->setFont(cairo_font(12));
  // Wraps only where a narrow window leaves no room for the one line.
  notice_text->setWordWrap(true);
  notice_text->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(notice_text, ColorPair("#e67e22"));
  notice_layout->addWidget(notice_text);
  container->addWidget(notice);
  container->addSpacing(20);

  // The builders run in the order of the cards on the page. Each one fills its fields from the
  // same `shown`, so the page starts from one reading of the settings.
  container->addWidget(build_grid(body, shown));
  container->addSpacing(10);
  container->addWidget(build_content_card(body, shown));
  container->addSpacing(10);
  container->addWidget(build_language_card(body, shown));
  container->addSpacing(20);
  container->addWidget(build_actions(body));
  container->addSpacing(20);
  // Takes up spare height at the bottom, so a tall window does not pull the cards apart.
  container->addStretch(1);
}

// Lays out four cards two by two: type and printer in the upper row, copies and sizes in the
// lower. It makes the type and copies fields itself and leaves the printer and size fields to
// their own builders.
QWidget* BarcodeSettingsPage::build_grid(QWidget* parent, const settings::LabelPrintForm& shown) {
  auto* grid_frame = new QWidget(parent);
  QGridLayout* grid = card_grid(grid_frame, 0);

  QFrame* type_card = settings_card(grid_frame, QStringLiteral("type_card"));
  auto* type_layout = new QVBoxLayout(type_card);
  type_layout->setContentsMargins(20, 15, 20, 15);
  type_layout->addWidget(card_title(titled("barcode_type_title", "📊", true), type_card), 0,
                         start_alignment(from_left_));
  // The stored type goes in before the tiles are added. Only the descriptions are translated; the
  // names EAN13 and CODE128 stay the same in every language.
  barcode_type_var_ = new TileChoice(shown.barcode_type, from_left_, type_card);
  barcode_type_var_->build_option_tile(QStringLiteral("EAN13"), QStringLiteral("EAN13"),
                                       _(QStringLiteral("barcode_ean13_desc")));
  barcode_type_var_->build_option_tile(QStringLiteral("CODE128"), QStringLiteral("CODE128"),
                                       _(QStringLiteral("barcode_code128_desc")));
  type_layout->addWidget(barcode_type_var_);
  type_layout->addStretch(1);

  QFrame* copies_card = settings_card(grid_frame, QStringLiteral("copies_card"));
  auto* copies_layout = new QVBoxLayout(copies_card);
  copies_layout->setContentsMargins(20, 15, 20, 20);
  copies_layout->addWidget(
      card_title(titled("barcode_default_copies_title", "🔢", true), copies_card), 0,
      start_alignment(from_left_));
  // The number of copies stays text in the field and in the form. Whatever is typed therefore
  // reaches label_print_values unchanged, and it is judged only on saving.
  barcode_copies_ent_ =
      centred_entry(QStringLiteral("barcode_copies_ent"), shown.copies, 38, copies_card);
  barcode_copies_ent_->setFixedWidth(140);
  copies_layout->addWidget(barcode_copies_ent_, 0, Qt::AlignHCenter);
  copies_layout->addStretch(1);

  // The grid keeps its columns in every language: type and copies at the left.
  grid->addWidget(type_card, 0, 0);
  grid->addWidget(build_printer_card(grid_frame, shown), 0, 1);
  grid->addWidget(copies_card, 1, 0);
  grid->addWidget(build_dims_card(grid_frame, shown), 1, 1);
  return grid_frame;
}

// Fills a PrinterCardSpec and lets printer_card build the widgets. The printers are listed again
// here rather than passed in by the constructor.
QWidget* BarcodeSettingsPage::build_printer_card(QWidget* parent,
                                                 const settings::LabelPrintForm& shown) {
  PrinterCardSpec spec;
  spec.title = titled("barcode_printer_title", "🖨️", true);
  spec.combo_name = QStringLiteral("barcode_printer_combo");
  spec.refresh_name = QStringLiteral("refresh_barcode_printers_btn");
  spec.printers = settings::get_printers_win32(tab_.printers());
  spec.current = shown.printer;
  spec.first_item = placeholder_;
  const PrinterCard printer = printer_card(spec, from_left_, parent);
  // Only the combo is kept, because form() and the refresh need it later. The refresh button is
  // wired here and not stored.
  barcode_printer_combo_ = printer.combo;
  connect(printer.refresh, &QPushButton::clicked, this,
          &BarcodeSettingsPage::refresh_barcode_printers);
  return printer.card;
}

// Makes one column, a small label above its entry, and adds it to the row given as `parent`. It
// returns the entry so that the caller can keep it for form().
QLineEdit* BarcodeSettingsPage::dim_field(QWidget* parent, const QString& label_text,
                                          const QString& name, const QString& default_val) {
  auto* col = new QWidget(parent);
  auto* layout = new QVBoxLayout(col);
  layout->setContentsMargins(5, 0, 5, 0);
  layout->setSpacing(2);
  auto* label = new TextLabel(label_text, col);
  label->setFont(cairo_font(11));
  label->setAlignment(Qt::AlignHCenter);
  ui_style::set_text_color(label, ColorPair("#7f8c8d"));
  layout->addWidget(label);
  QLineEdit* ent = centred_entry(name, default_val, 36, col);
  ent->setMinimumWidth(60);
  layout->addWidget(ent);
  // The cast is unchecked, so `parent` must already carry a box layout. The stretch of 1 gives the
  // three columns equal shares of the spare width.
  static_cast<QBoxLayout*>(parent->layout())->addWidget(col, 1);
  return ent;
}

QWidget* BarcodeSettingsPage::build_dims_card(QWidget* parent,
                                              const settings::LabelPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("dims_card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 15, 20, 15);
  layout->addWidget(card_title(titled("label_dimensions_title", "📐", true), card), 0,
                    start_alignment(from_left_));
  auto* dims_row = new QWidget(card);
  // Installs the box layout on dims_row, which dim_field then fetches through parent->layout(). It
  // has to come before the first dim_field call.
  side_row(from_left_, dims_row);
  // The fields are added as gap, height, width, the same order in which save_barcode_settings
  // looks for a refused one.
  barcode_gap_ent_ = dim_field(dims_row, _(QStringLiteral("label_gap")),
                               QStringLiteral("barcode_gap_ent"), shown.gap);
  barcode_height_ = dim_field(dims_row, _(QStringLiteral("label_height")),
                              QStringLiteral("barcode_height"), shown.height);
  barcode_width_ = dim_field(dims_row, _(QStringLiteral("label_width")),
                             QStringLiteral("barcode_width"), shown.width);
  layout->addWidget(dims_row);
  layout->addSpacing(8);
  auto* hint = new TextLabel(_(QStringLiteral("label_dimensions_hint")), card);
  hint->setFont(cairo_font(10));
  ui_style::set_text_color(hint, ColorPair("#7f8c8d"));
  layout->addWidget(hint, 0, start_alignment(from_left_));
  layout->addStretch(1);
  return card;
}

QWidget* BarcodeSettingsPage::build_content_card(QWidget* parent,
                                                 const settings::LabelPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("content_card"));
  // The row is the card's own layout, so the title and both check boxes sit in it directly without
  // a widget between.
  auto* row = new FlowRow(from_left_, card, 30);
  row->setContentsMargins(20, 15, 20, 15);
  row->addWidget(card_title(titled("label_content_title", "✏️", false), card));
  print_price_checkbox_ =
      accent_check_box(_(QStringLiteral("print_price_checkbox")), shown.print_price, card);
  print_price_checkbox_->setObjectName(QStringLiteral("print_price_checkbox"));
  row->addWidget(print_price_checkbox_);
  print_name_checkbox_ =
      accent_check_box(_(QStringLiteral("print_name_checkbox")), shown.print_name, card);
  print_name_checkbox_->setObjectName(QStringLiteral("print_name_checkbox"));
  row->addWidget(print_name_checkbox_);
  return card;
}

QWidget* BarcodeSettingsPage::build_language_card(QWidget* parent,
                                                  const settings::LabelPrintForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("lang_card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 15, 20, 15);
  layout->addWidget(card_title(titled("printer_language_title", "⚙️", false), card), 0,
                    start_alignment(from_left_));
  // A second TileChoice with a state of its own: choosing a printer language leaves the barcode
  // type alone. As with the types, only the descriptions are translated.
  printer_language_var_ = new TileChoice(shown.printer_language, from_left_, card);
  printer_language_var_->build_option_tile(QStringLiteral("ESC/POS"), QStringLiteral("ESC/POS"),
                                           _(QStringLiteral("lang_escpos_desc")));
  printer_language_var_->build_option_tile(QStringLiteral("ZPL"), QStringLiteral("ZPL"),
                                           _(QStringLiteral("lang_zpl_desc")));
  printer_language_var_->build_option_tile(QStringLiteral("TSPL"), QStringLiteral("TSPL"),
                                           _(QStringLiteral("lang_tspl_desc")));
  layout->addWidget(printer_language_var_);
  layout->addSpacing(5);
  auto* hint = new TextLabel(_(QStringLiteral("printer_language_hint")), card);
  hint->setFont(cairo_font(11));
  hint->setWordWrap(true);
  hint->setAlignment(start_alignment(from_left_));
  ui_style::set_text_color(hint, ColorPair("#7f8c8d"));
  layout->addWidget(hint);
  return card;
}

// Both buttons lead to public methods without arguments, so code outside the page can save or test
// in the same way as a click.
QWidget* BarcodeSettingsPage::build_actions(QWidget* parent) {
  const SaveTestButtons foot = save_test_row(
      {_(QStringLiteral("save_settings")), QStringLiteral("save_barcode_settings_btn"), 200},
      {_(QStringLiteral("test_barcode_print")), QStringLiteral("test_barcode_print_btn"), 220},
      from_left_, parent);
  connect(foot.save, &QPushButton::clicked, this, &BarcodeSettingsPage::save_barcode_settings);
  connect(foot.test, &QPushButton::clicked, this, &BarcodeSettingsPage::test_barcode_print);
  return foot.row;
}

// Takes the fields as they stand, saved or not, and checks nothing. Copies and sizes stay text:
// "abc" typed as copies comes back as "abc". The printer may be the placeholder, which is why both
// callers pass placeholder_ along with the form.
settings::LabelPrintForm BarcodeSettingsPage::form() const {
  settings::LabelPrintForm f;
  f.barcode_type = barcode_type_var_->value();
  f.printer = chosen_printer(barcode_printer_combo_);
  f.copies = barcode_copies_ent_->text();
  f.gap = barcode_gap_ent_->text();
  f.height = barcode_height_->text();
  f.width = barcode_width_->text();
  f.print_price = print_price_checkbox_->isChecked();
  f.print_name = print_name_checkbox_->isChecked();
  f.printer_language = printer_language_var_->value();
  return f;
}

// Lists the printers anew and refills the combo without saving. The placeholder is passed again
// because the refilled list needs it as its first entry.
void BarcodeSettingsPage::refresh_barcode_printers() {
  refill_printers(barcode_printer_combo_, settings::get_printers_win32(tab_.printers()),
                  placeholder_);
}

// label_print_values either gives the complete set of values or nothing, so a single refused
// number stops the whole save.
void BarcodeSettingsPage::save_barcode_settings() {
  const auto values = settings::label_print_values(form(), placeholder_);
  if (!values) {
    show_warning(window(), _(QStringLiteral("warning")), _(QStringLiteral("label_number_invalid")));
    // Back to the first entry to mend.
    QLineEdit* bad = barcode_copies_ent_;
    // Copies are the assumed culprit, and the sizes are searched only when the copies pass. With
    // copies and gap accepted but height and width refused, the loop stops at height. If every
    // field passes by itself, the focus goes to copies.
    if (settings::label_copies_accepted(bad->text())) {
      for (QLineEdit* size : {barcode_gap_ent_, barcode_height_, barcode_width_}) {
        if (!settings::label_size_accepted(size->text())) {
          bad = size;
          break;
        }
      }
    }
    bad->setFocus(Qt::OtherFocusReason);
    // With the text selected, the next key typed replaces the refused entry.
    bad->selectAll();
    return;
  }
  // Reached only with an accepted form. The last argument is the key of the message for a
  // successful save.
  save_print_page(window(), tab_.cache(), *values, QStringLiteral("barcode_settings_saved"));
}

// Sums up the current fields, including changes not yet saved, and does not go through the check
// that saving uses.
void BarcodeSettingsPage::test_barcode_print() {
  show_test_summary(window(), settings::label_test_summary(form(), placeholder_));
}

}  // namespace pos::settings_ui
