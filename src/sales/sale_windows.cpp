/*
 * Two dialogs over one recorded sale: a details card that only shows it and opens its print
 * previews, and an editor that changes its lines and paid amount or deletes it. The card loads its
 * sale in its constructor, while the editor is reached through open(), which loads first and
 * builds the window only for a sale that could be read. In the editor the entries themselves hold
 * the edits: recalculate() rereads them for the figures on screen, and saving sends their raw
 * texts along with the sale as loaded. A save or deletion ends in an exception, a refusal or
 * finish(), and only finish() closes the window and runs the caller's callback.
 */
#include "sales/sale_windows.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "previews/preview_layout.h"
#include "previews/previews.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/select_on_focus.h"
#include "ui/whole_lines_box.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

// Widgets are added in reading order whatever the language: the first one added sits at the left
// when `ltr` is true and at the right otherwise.
QHBoxLayout* row_layout(QWidget* parent, bool ltr) {
  auto* row = new QHBoxLayout(parent);
  row->setDirection(ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return row;
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  ui_style::style_panel(line, ColorPair("#e0e0e0", "#3a3a3a"), 0);
  return line;
}

// The label goes through ui::caption(), so code that sizes the button has to measure b->text() and
// not the text it passed in. The height is held here, while the width is left to the caller.
QPushButton* flat_button(QWidget* parent, const QString& text, const char* fill, const char* hover,
                         int font_size, int height) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(font_size, true));
  ui_style::style_button(b, ColorPair(QString::fromLatin1(fill)),
                         ColorPair(QString::fromLatin1(hover)));
  ui_style::hold_height(b, height);
  return b;
}

// The remove column: its heading's text in the interface language fits, and 45 pixels at least.
int remove_column_width() {
  // Measured in the same 13 font as the column's heading, with 6 pixels to spare: a text of 30
  // pixels gives 45, one of 60 gives 66. A change of the heading's font has to be made here too.
  return std::max(45, QFontMetrics(cairo_font(13)).horizontalAdvance(_("delete")) + 6);
}

// A column of quantities, prices or totals in `font`: at least `least` px, and wide enough for an
// amount in the millions, so a line's figure is never cut.
int figure_column_width(const QFont& font, int least) {
  return figure_width(font, 9999999.99, 16, least);
}
// The editor's heading and each of its rows are separate layouts, so their figure columns agree
// only because both take this same fixed width.
int figure_column_width() { return figure_column_width(cairo_font(13), 90); }

// Between two cells of a line of the details card: figures side by side read as one otherwise.
constexpr int kCellGap = 10;

// The entries' texts as numbers, an empty text counting as 0; none for a text that is no number.
std::optional<double> entry_number(const QLineEdit* entry) {
  // Trimming comes first, so an entry holding only spaces counts as 0 like an empty one.
  const QString text = entry->text().trimmed();
  if (text.isEmpty()) return 0.0;
  return parse_amount(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Details

InvoiceDetailsPopup::InvoiceDetailsPopup(QWidget* parent, qint64 invoice_id)
    : ModalWindow(parent, QString(), 500, 650), invoice_id_(invoice_id) {
  setObjectName(QStringLiteral("invoice_details_popup"));
  // A failure is printed and the dialog still opens. If the load throws, invoice_ stays empty and
  // build_content() adds nothing; if only show_product_names() throws, the sale is already
  // assigned and is still shown.
  try {
    auto conn = connect_db();
    invoice_ = load_sale_details(conn, invoice_id_);
    if (invoice_) show_product_names(conn, invoice_->lines);
  } catch (const std::exception& e) {
    std::printf("Error loading invoice: %s\n", e.what());
  }
  const QString customer = invoice_ && !invoice_->customer_name.isEmpty()
                               ? shown_customer_name(invoice_->customer_name)
                               : _("cash_customer");
  // The base was given an empty title because the customer is known only after the load. A sale
  // without a name and one that did not load both get the cash customer here.
  lbl_title()->setText(_("sh_invoice_details_title_customer", {customer}));
  build_content();
  // A long customer's name takes more lines in the title.
  heighten_to_content();
  focus_force();
}

// Fills the dialog from top to bottom, so the order of the blocks is the order on screen. Without
// a sale it leaves the content empty, which also means there are no print buttons. Each call adds
// a new card, so it is meant to run once.
void InvoiceDetailsPopup::build_content() {
  if (!invoice_) return;
  const bool ltr = is_ltr();
  const Qt::Alignment start = ltr ? Qt::AlignLeft : Qt::AlignRight;

  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("invoice_card"));
  ui_style::style_panel(card, ColorPair("white", "#242424"), 10, ColorPair("#e0e0e0"), 1);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(15, 12, 15, 12);
  col->setSpacing(6);
  content_layout()->addWidget(card, 1);

  auto* heading = new QLabel(
      _("inv_facture_title") + QStringLiteral(" #") + QString::number(invoice_->id), card);
  heading->setFont(cairo_font(22, true));
  heading->setAlignment(Qt::AlignCenter);
  col->addWidget(heading);
  auto* date = new QLabel(invoice_->date, card);
  date->setFont(cairo_font(14));
  date->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(date, ColorPair("gray"));
  col->addWidget(date);
  col->addWidget(separator(card));

  // Name, quantity, price, total: each figure column as wide as its widest figure or heading, the
  // name taking what they leave. A line shows its quantity in grey and its total in bold.
  std::vector<std::vector<QLabel*>> figure_columns(3);
  // Used for the heading and for each line, so both get the same margins, gap and alignment. The
  // texts must come as name, quantity, price, total: text i goes to figure_columns[i - 1], so the
  // price (i = 2) lands in column 1, and a fifth text would index past the three columns. Only the
  // name gets a stretch, which leaves the figures at their own width.
  const auto add_cells = [&](QWidget* row, QBoxLayout* line, const QStringList& texts,
                             bool heading) {
    line->setContentsMargins(4, 2, 4, 2);
    // Each column as wide as its widest text: the gap between two of them is the spacing alone,
    // the same in the heading and the lines (a line's own layout would take its column's 0).
    line->setSpacing(kCellGap);
    for (int i = 0; i < texts.size(); ++i) {
      auto* cell = new QLabel(texts[i], row);
      cell->setFont(cairo_font(12, heading || i == 3));
      if (!heading && i == 1) ui_style::set_text_color(cell, ColorPair("gray"));
      cell->setAlignment(i == 0 ? (start | Qt::AlignVCenter) : Qt::AlignCenter);
      if (i == 0) {
        cell->setWordWrap(true);
        line->addWidget(cell, 1);
      } else {
        figure_columns[static_cast<size_t>(i - 1)].push_back(cell);
        line->addWidget(cell);
      }
    }
  };
  auto* head = new QWidget(card);
  add_cells(head, row_layout(head, ltr), {_("product"), _("quantity"), _("price"), _("total")},
            true);
  col->addWidget(head);

  // A long name wraps over lines the box shows whole, or scrolls to.
  auto* scroll = new WholeLinesBox(card);
  scroll->setObjectName(QStringLiteral("invoice_lines"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumHeight(120);
  auto* lines = new QWidget(scroll);
  auto* lines_col = new QVBoxLayout(lines);
  lines_col->setContentsMargins(0, 0, 0, 0);
  lines_col->setSpacing(0);
  // Each line a row of the lines' own layout, not a widget of its own: the box measures the
  // names' lines where that layout has just put them.
  for (const DetailLine& l : invoice_->lines) {
    auto* line = new QHBoxLayout();
    line->setDirection(ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    lines_col->addLayout(line);
    add_cells(lines, line,
              {l.name, QStringLiteral("x") + l.qty_text, format_amount(l.price),
               format_amount(l.line_total)},
              false);
  }
  // Takes the spare height, so a sale with few lines keeps them together at the top.
  lines_col->addStretch(1);
  // Has to follow the loop: it works on the cells collected so far, heading included, and a cell
  // added later would not share its column's width.
  previews::align_columns(figure_columns);
  scroll->setWidget(lines);
  col->addWidget(scroll, 1);
  col->addWidget(separator(card));

  // A null `color` leaves both labels in their default text colour. The stretch between them
  // pushes the label to the reading start and the amount to the opposite edge.
  const auto summary_row = [&](const QString& label, double value, bool bold, const char* color,
                               int size) {
    auto* row = new QWidget(card);
    auto* line = row_layout(row, ltr);
    line->setContentsMargins(10, 1, 10, 1);
    auto* caption = new QLabel(label, row);
    caption->setFont(cairo_font(size, bold));
    auto* amount = new ArabicLabel(row, format_amount(value));
    amount->setFont(cairo_font(size, bold));
    if (color) {
      ui_style::set_text_color(caption, ColorPair(QString::fromLatin1(color)));
      ui_style::set_text_color(amount, ColorPair(QString::fromLatin1(color)));
    }
    line->addWidget(caption);
    line->addStretch(1);
    line->addWidget(amount);
    col->addWidget(row);
  };
  summary_row(_("final_total_label"), invoice_->total, true, "#720eec", 18);
  summary_row(_("paid"), invoice_->paid, true, nullptr, 14);
  // The two debt rows take their figures from shown_totals(), whereas the total and paid rows
  // above use the sale's own fields.
  const printing::InvoiceTotals totals = invoice_->shown_totals();
  summary_row(_("previous_debt_label"), totals.previous_debt, false, nullptr, 14);
  summary_row(_("new_debt_label"), totals.remaining, true, "#e74c3c", 14);

  // Two rows: the three texts side by side are wider than the 500-pixel card.
  auto* buttons = new QWidget(card);
  auto* bar = new QGridLayout(buttons);
  bar->setContentsMargins(0, 6, 0, 0);
  bar->setSpacing(6);
  int slot = 0;
  // `key` serves both as the translation key of the text and as the button's object name, so
  // renaming it changes both. The order of the calls decides the places, through `slot`.
  const auto add_print = [&](const char* key, void (InvoiceDetailsPopup::*action)()) {
    auto* b = flat_button(buttons, ic(_(key)), "#34495e", "#2c3e50", 12, 38);
    b->setObjectName(QString::fromLatin1(key));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    connect(b, &QPushButton::clicked, this, action);
    // Placed from the end of the line: the first button sits at the reading end.
    const int column = (slot % 2 == 0) == ltr ? 1 : 0;
    // With `ltr` true, slot 0 goes to column 1 and slot 1 to column 0; otherwise the two swap.
    // Slot 2 takes the whole second row, and a fourth button would fall on that same place.
    if (slot < 2)
      bar->addWidget(b, 0, column);
    else
      bar->addWidget(b, 1, 0, 1, 2);
    ++slot;
    return b;
  };
  receipt_btn_ = add_print("sh_print_receipt_btn", &InvoiceDetailsPopup::print_receipt);
  add_print("sh_print_delivery_btn", &InvoiceDetailsPopup::print_delivery_receipt);
  add_print("sh_print_invoice_btn", &InvoiceDetailsPopup::print_formal_invoice);
  col->addWidget(buttons);
}

printing::InvoiceDocument InvoiceDetailsPopup::invoice_document() const {
  // The documents name the customer, the walk-in one of a sale without a name included, in the
  // interface language.
  auto conn = connect_db();
  // Dereferences invoice_ without a test, so a caller has to check it first, as the three print
  // methods do. The connection is opened anew for each document, since the one used for loading
  // ended with the constructor's try block.
  return printing::build_invoice_document(
      details_invoice_sale(conn, *invoice_, invoice_->customer_name));
}

// The button that leads here exists only when a sale was loaded; the test covers a direct call on
// a dialog without one. The other two print methods follow the same pattern.
void InvoiceDetailsPopup::print_receipt() {
  if (invoice_) previews::show_receipt_preview(this, invoice_document());
}

void InvoiceDetailsPopup::print_delivery_receipt() {
  if (invoice_) previews::show_delivery_receipt_preview(this, invoice_document());
}

void InvoiceDetailsPopup::print_formal_invoice() {
  if (invoice_) previews::show_formal_invoice_preview(this, invoice_document());
}

// ---------------------------------------------------------------------------------------------
// Editor, laid out from the reading start of the interface language.

EditSalePopup* EditSalePopup::open(QWidget* parent, qint64 invoice_id, const UserData& user_data,
                                   std::function<void()> on_saved) {
  // Returns nullptr after a message in three cases: the load threw, a stored value could not be
  // read, or there is no such sale. A caller must allow for that. The editor itself can rely on a
  // complete sale and never tests invoice_.
  LoadSaleResult loaded;
  try {
    auto conn = connect_db();
    loaded = load_sale_for_edit(conn, invoice_id);
  } catch (const std::exception& e) {
    show_error(parent->window(), _("error"),
               _("sale_edit_load_failed", {QString::fromUtf8(e.what())}));
    return nullptr;
  }
  // Tested before the missing sale, so a value that cannot be read is reported by name and not as
  // an invoice that was not found.
  if (loaded.unreadable) {
    show_warning(parent->window(), _("warning"),
                 _("sale_edit_invalid_value", {loaded.unreadable->name}));
    return nullptr;
  }
  if (!loaded.sale) {
    // The title shows the id that was asked for while the box is up.
    auto* empty =
        new ModalWindow(parent, _("sale_edit_title", {QString::number(invoice_id)}), 680, 720);
    show_error(empty->dialog_win(), _("error"), _("invoice_not_found"));
    empty->close_modal();
    return nullptr;
  }
  return new EditSalePopup(parent, std::move(*loaded.sale), user_data, std::move(on_saved));
}

// The base is initialised before the members, so the title takes sale.id before the sale is moved
// into invoice_. In the body, create_widgets() must come first: recalculate() and the focus both
// use the entries it creates.
EditSalePopup::EditSalePopup(QWidget* parent, SaleForEdit sale, const UserData& user_data,
                             std::function<void()> on_saved)
    : ModalWindow(parent, _("sale_edit_title", {QString::number(sale.id)}), 680, 720),
      invoice_(std::move(sale)),
      user_name_(user_data.full_name),
      on_saved_(std::move(on_saved)) {
  setObjectName(QStringLiteral("edit_sale_popup"));
  create_widgets();
  // The entries were filled by code, which does not emit textEdited, so the line totals and the
  // sum would stay blank without this call.
  recalculate();
  if (!rows_.empty())
    rows_.front().qty->setFocus();
  else
    paid_ent_->setFocus();
}

// Builds the rows before paid_ent_ and total_lbl_ exist. add_line_row() may therefore connect
// recalculate() but must not call it.
void EditSalePopup::create_widgets() {
  QVBoxLayout* body = content_layout();
  const bool ltr = is_ltr();
  const Qt::Alignment start = (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
  const Qt::Alignment end = (ltr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;

  auto* info = new QLabel(
      mixed_text("sale_edit_info", {shown_customer_name(invoice_.customer_name), invoice_.date}),
      this);
  info->setObjectName(QStringLiteral("info_row"));
  info->setFont(cairo_font(13));
  info->setAlignment(start);
  // A long customer's name goes on to a second line.
  info->setWordWrap(true);
  info->setContentsMargins(20, 10, 20, 5);
  ui_style::set_text_color(info, ColorPair("gray"));
  body->addWidget(info);

  auto* header = new QFrame(this);
  header->setObjectName(QStringLiteral("table_header"));
  ui_style::style_panel(header, ColorPair("#f0f0f0", "#2b2b2b"), 0);
  auto* head = row_layout(header, ltr);
  head->setContentsMargins(10, 6, 10, 6);
  head->setSpacing(4);
  // A width of 0 marks the column that takes the remaining space, the product name; the others are
  // fixed and centred. The order of the calls must match the order in which add_line_row() adds
  // its cells.
  const auto heading = [&](const QString& text, int width) {
    auto* l = new QLabel(text, header);
    l->setFont(cairo_font(13));
    if (width > 0) {
      l->setFixedWidth(width);
      l->setAlignment(Qt::AlignCenter);
      head->addWidget(l);
    } else {
      l->setAlignment(start);
      head->addWidget(l, 1);
    }
  };
  heading(_("product"), 0);
  heading(_("quantity"), figure_column_width());
  heading(_("price"), figure_column_width());
  heading(_("total"), figure_column_width());
  heading(_("delete"), remove_column_width());
  auto* header_wrap = new QVBoxLayout();
  header_wrap->setContentsMargins(20, 10, 20, 0);
  header_wrap->addWidget(header);
  body->addLayout(header_wrap);

  auto* scroll = new WholeLinesBox(this);
  scroll->setObjectName(QStringLiteral("items_scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumHeight(120);
  auto* holder = new QWidget(scroll);
  auto* lines = new QVBoxLayout(holder);
  // These 10 pixels and the 20 of scroll_wrap give the rows the same 30-pixel side inset as the
  // heading, which has 20 from header_wrap and 10 of its own.
  lines->setContentsMargins(10, 0, 10, 0);
  lines->setSpacing(0);
  for (const EditableLine& line : invoice_.lines) add_line_row(lines, line);
  lines->addStretch(1);
  scroll->setWidget(holder);
  auto* scroll_wrap = new QVBoxLayout();
  scroll_wrap->setContentsMargins(20, 5, 20, 5);
  scroll_wrap->addWidget(scroll);
  body->addLayout(scroll_wrap, 1);

  auto* summary = new QFrame(this);
  summary->setObjectName(QStringLiteral("summary_row"));
  ui_style::style_panel(summary, ColorPair("#f8f9fa", "#1a1a1a"), 10);
  auto* sum = row_layout(summary, ltr);
  sum->setContentsMargins(15, 10, 15, 10);
  auto* paid_label = new QLabel(_("paid"), summary);
  paid_label->setFont(cairo_font(13));
  // The entries are filled with format_amount_plain() and not the format_amount() of the labels,
  // because their text is read back as a number.
  paid_ent_ = new QLineEdit(format_amount_plain(invoice_.paid), summary);
  paid_ent_->setObjectName(QStringLiteral("paid_ent"));
  paid_ent_->setFixedWidth(110);
  paid_ent_->setAlignment(Qt::AlignCenter);
  paid_ent_->setFont(cairo_font(13));
  ui_style::hold_height(paid_ent_, 32);
  ui::select_all_on_focus(paid_ent_);
  // textEdited fires for the user's typing only. Code that sets this text itself has to call
  // recalculate() afterwards.
  connect(paid_ent_, &QLineEdit::textEdited, this, &EditSalePopup::recalculate);
  total_lbl_ = new QLabel(summary);
  total_lbl_->setObjectName(QStringLiteral("total_lbl"));
  total_lbl_->setFont(cairo_font(14, true));
  total_lbl_->setAlignment(end);
  total_lbl_->setWordWrap(true);
  ui_style::set_text_color(total_lbl_, kAccentText);
  sum->addWidget(paid_label);
  sum->addWidget(paid_ent_);
  sum->addSpacing(15);
  sum->addWidget(total_lbl_, 1);
  auto* summary_wrap = new QVBoxLayout();
  summary_wrap->setContentsMargins(20, 10, 20, 10);
  summary_wrap->addWidget(summary);
  body->addLayout(summary_wrap);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("btn_row"));
  auto* bar = row_layout(buttons, ltr);
  bar->setContentsMargins(20, 0, 20, 20);
  bar->setSpacing(10);
  save_btn_ = flat_button(buttons, ic(_("sale_edit_save_btn")), "#2ecc71", "#27ae60", 14, 45);
  delete_btn_ = flat_button(buttons, ic(_("sale_edit_delete_btn")), "#e74c3c", "#c0392b", 14, 45);
  cancel_btn_ = flat_button(buttons, _("cancel"), "#95a5a6", "#7f8c8d", 14, 45);
  // The order of this list is the order in the row, from the reading start. The equal stretches
  // share the width, and the minimum keeps each text whole with 20 pixels to spare.
  for (QPushButton* b : {save_btn_, delete_btn_, cancel_btn_}) {
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
    bar->addWidget(b, 1);
  }
  connect(save_btn_, &QPushButton::clicked, this, &EditSalePopup::save_changes);
  connect(delete_btn_, &QPushButton::clicked, this, &EditSalePopup::delete_invoice);
  // Edits live only in the entries and rows_, so closing here drops them and writes nothing.
  connect(cancel_btn_, &QPushButton::clicked, this, &ModalWindow::close_modal);
  body->addWidget(buttons);
}

// Adds one row of widgets and records it in rows_. Row keeps plain pointers; the widgets are
// children of row.frame, so deleting the frame deletes them all and its Row must leave rows_ at
// the same time. The line's id identifies the row and must be unique within the sale.
void EditSalePopup::add_line_row(QVBoxLayout* lines, const EditableLine& line) {
  Row row;
  row.id = line.id;
  row.frame = new QFrame(lines->parentWidget());
  const bool ltr = is_ltr();
  auto* layout = row_layout(row.frame, ltr);
  layout->setContentsMargins(0, 3, 0, 3);
  layout->setSpacing(4);

  auto* name_area = new QWidget(row.frame);
  auto* name_row = row_layout(name_area, ltr);
  name_row->setContentsMargins(10, 0, 10, 0);
  auto* name = new QLabel(line.name, name_area);
  name->setFont(cairo_font(13));
  name->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  name->setWordWrap(true);
  name_row->addWidget(name, 1);
  if (line.barcode.isEmpty()) {
    // Its stock follows a product found by this exact name, if any.
    auto* mark = new QLabel(QStringLiteral("⚠"), name_area);
    mark->setObjectName(QStringLiteral("no_barcode_mark"));
    mark->setFont(cairo_font(13));
    mark->setFixedWidth(20);
    ui_style::set_text_color(mark, ColorPair("#f39c12"));
    name_row->addWidget(mark);
  }
  layout->addWidget(name_area, 1);

  // Adds the entry to the row as it creates it, so calling it for the quantity and then the price
  // is what puts them in that order.
  const auto entry = [&](const QString& text) {
    auto* e = new QLineEdit(text, row.frame);
    e->setFixedWidth(figure_column_width());
    e->setAlignment(Qt::AlignCenter);
    e->setFont(cairo_font(13));
    ui::select_all_on_focus(e);
    connect(e, &QLineEdit::textEdited, this, &EditSalePopup::recalculate);
    layout->addWidget(e);
    return e;
  };
  row.qty = entry(line.qty_text);
  row.price = entry(format_amount_plain(line.price));
  row.total = new QLabel(row.frame);
  row.total->setFont(cairo_font(13));
  row.total->setFixedWidth(figure_column_width());
  row.total->setAlignment(Qt::AlignCenter);
  layout->addWidget(row.total);
  row.remove = flat_button(row.frame, QStringLiteral("✕"), "#e74c3c", "#c0392b", 13, 30);
  row.remove->setFixedWidth(remove_column_width() - 5);
  layout->addWidget(row.remove);
  // The button captures the id and not the row: `row` is a local, and the elements of rows_ shift
  // whenever one is erased.
  const int id = line.id;
  connect(row.remove, &QPushButton::clicked, this, [this, id] { remove_row(id); });

  lines->addWidget(row.frame);
  rows_.push_back(row);
}

// Takes the line out of the editor only. The sale itself changes when it is saved, through the
// line's absence from the request. An id no longer in rows_ is ignored.
void EditSalePopup::remove_row(int line_id) {
  const auto it =
      std::find_if(rows_.begin(), rows_.end(), [line_id](const Row& r) { return r.id == line_id; });
  if (it == rows_.end()) return;
  // Hidden at once because deleteLater() waits for the event loop. A direct delete would destroy
  // the remove button while its own click is still being handled.
  it->frame->hide();
  it->frame->deleteLater();
  // Erased before recalculate(), which reads the entries of each row in rows_ and would otherwise
  // still count this line.
  rows_.erase(it);
  recalculate();
}

void EditSalePopup::recalculate() {
  double total = 0;
  for (const Row& row : rows_) {
    const auto qty = entry_number(row.qty);
    const auto price = entry_number(row.price);
    // A quantity or price that is no number makes the line show 0 and add nothing, so half-typed
    // input raises no message. Saving sends the text itself, not this 0.
    const double line = qty && price ? *qty * *price : 0.0;
    row.total->setText(format_amount(line));
    total += line;
  }
  // A paid text that is no number counts as 0 here, leaving the whole total as remaining.
  const double paid = entry_number(paid_ent_).value_or(0.0);
  // Paying more than the total shows 0 remaining, not a negative amount: a total of 7.5 with 10
  // paid gives 0.
  const double remaining = std::max(0.0, total - paid);
  total_lbl_->setText(_("sale_edit_totals", {format_currency(total), format_currency(remaining)}));
}

// `result.refusal` must be set, as it is dereferenced at once; both callers test it. The window
// stays open with its entries as typed. The switch has no default, so a new refusal needs its own
// case or the warning comes up with an empty text.
void EditSalePopup::show_refusal(const CorrectionResult& result) {
  QString text;
  switch (*result.refusal) {
    case CorrectionRefusal::InvalidValue:
      text = _("sale_edit_invalid_value", {result.line_name});
      break;
    case CorrectionRefusal::NonPositiveQty:
      text = _("sale_edit_qty_not_positive", {result.line_name});
      break;
    case CorrectionRefusal::InvalidPaid:
      text = _("sale_edit_invalid_paid");
      break;
    case CorrectionRefusal::InvalidFigures:
      text = _("sale_edit_invalid_figures");
      break;
    case CorrectionRefusal::BelowReturned:
      text = _("sale_edit_below_returned", {result.line_name});
      break;
    case CorrectionRefusal::RemovedWithReturns:
      text = _("sale_edit_removed_with_returns", {result.line_name});
      break;
    case CorrectionRefusal::HasReturns:
      text = _("sale_edit_has_returns");
      break;
    case CorrectionRefusal::ChangedSinceOpened:
      text = _("sale_edit_changed_meanwhile");
      break;
  }
  show_warning(dialog_win(), _("warning"), text);
}

// Call it only after the sale has been written or deleted: it reports success, closes the window
// and hands over to the caller.
void EditSalePopup::finish(const QString& message) {
  nudge_direct_sync(this);
  show_info(dialog_win(), _("success"), message);
  // The sale is written: the window closes even if the caller's reload fails.
  const std::function<void()> on_saved = on_saved_;
  // The callback was copied to a local because closing may end this window's life, and on_saved_
  // with it. Nothing after this call may use a member.
  close_modal();
  if (on_saved) on_saved();
}

// Sends the texts as typed and checks none of them here; save_sale_correction() answers with a
// refusal when it does not accept them. Declining the question leaves everything as it was.
void EditSalePopup::save_changes() {
  if (!ask_yes_no(dialog_win(), _("confirm"), _("sale_edit_save_confirm"))) return;
  SaleCorrectionRequest request;
  // The editor never changes invoice_, so the request carries the sale as it was opened beside the
  // new texts. One of the refusals is for a sale that changed since then.
  request.loaded = invoice_;
  // Removed lines are no longer in rows_, so a line that is in `loaded` but not in `lines` is one
  // the user took out.
  for (const Row& row : rows_)
    request.lines.push_back({row.id, row.qty->text(), row.price->text()});
  request.paid_text = paid_ent_->text();
  request.user_name = user_name_;
  CorrectionResult result;
  try {
    // Takes a function that opens a connection, not an open one, so a connection that fails during
    // the call is reported by the catch below like any other failure.
    result = save_sale_correction([] { return connect_db(); }, request);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _("error"), _("sale_edit_save_failed", {QString::fromUtf8(e.what())}));
    // The window stays open with the entries untouched, so the user can try again without
    // retyping.
    return;
  }
  if (result.refusal) return show_refusal(result);
  finish(_("sale_edit_saved"));
}

// Follows the same path as save_changes(): question, attempt, refusal or finish().
void EditSalePopup::delete_invoice() {
  if (!ask_yes_no(dialog_win(), _("inv_confirm_delete_title"), _("sale_edit_delete_confirm")))
    return;
  CorrectionResult result;
  try {
    // Passes the sale as loaded and the user's name. The entries are not read, so unsaved edits or
    // removed rows have no part in a deletion.
    result = delete_sale([] { return connect_db(); }, {invoice_, user_name_});
  } catch (const std::exception& e) {
    show_error(dialog_win(), _("error"),
               _("sale_edit_delete_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) return show_refusal(result);
  finish(ic(_("sale_edit_deleted")));
}

}  // namespace pos::sales
