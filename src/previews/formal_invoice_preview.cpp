#include "previews/formal_invoice_preview.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>

#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/number_to_words.h"
#include "core/text.h"
#include "core/translator.h"
#include "previews/preview_layout.h"
#include "printing/logic/formal_invoice.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/tax_breakdown.h"
#include "ui/colors.h"

namespace pos::previews {
namespace {

const ColorPair kBoxBorder{"#e0e0e0", "#3a3a3a"};
const ColorPair kBoxFill{"#fafafa", "#242424"};

QWidget* make_rounded_box(const QString& name) {
  return make_box(name, resolve_color(kBoxFill), 12, 1, resolve_color(kBoxBorder));
}

QString labelled(const char* key, const QString& value) {
  return _(QString::fromLatin1(key)) + QStringLiteral(": ") + value;
}

// Unit price and line total with two decimals; a value that is no number is shown as it is.
QString money_cell(const QVariant& value) {
  std::optional<double> number;
  if (value.typeId() == QMetaType::QString) {
    number = parse_number(value.toString());
  } else if (value.isValid() && !value.isNull()) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok) number = d;
  }
  return number ? QString::number(*number, 'f', 2) : printing::plain_text(value);
}

struct RowValues {
  QString idx, name, unit, qty, price, total;
};

void build_row(QWidget* parent, const Direction& dir, const RowValues& values, bool bold,
               const QString& bg) {
  QWidget* row = bg.isEmpty() ? make_frame() : make_box(QStringLiteral("heading_row"), bg);
  if (bg.isEmpty()) row->setObjectName(QStringLiteral("item_row"));
  const QFont font = cairo(14, bold);
  const QString text_color = bold ? QString::fromLatin1(kAccentColor) : QString();
  {
    SideRow cells(row);
    const auto cell = [&](const QString& text, int width, const char* name) {
      QLabel* label = make_cell(text, font, width, text_color);
      label->setObjectName(QString::fromLatin1(name));
      label->setAlignment(Qt::AlignCenter);
      return label;
    };
    cells.place(cell(values.idx, 30, "idx"), dir.start, margins_xy(2, 3));
    cells.place(cell(values.total, 75, "total"), dir.end, margins(2));
    cells.place(cell(values.price, 75, "price"), dir.end, margins(2));
    cells.place(cell(values.unit, 55, "unit"), dir.end, margins(2));
    cells.place(cell(values.qty, 50, "qty"), dir.end, margins(2));
    QLabel* name = cell(values.name, 0, "name");
    name->setAlignment(dir.text_start | Qt::AlignVCenter);
    cells.place(name, dir.start, margins(8), true);
  }
  stack(parent, row, Fill::Stretch, margins(20));
}

}  // namespace

DiagonalCanvas::DiagonalCanvas(int height, const QString& background, QWidget* parent)
    : QWidget(parent), background_(background) {
  setObjectName(QStringLiteral("filler_canvas"));
  setFixedHeight(height);
}

void DiagonalCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _redraw_diagonal(event->size().width(), event->size().height());
}

void DiagonalCanvas::_redraw_diagonal(int width, int height) {
  lines_.clear();
  lines_.append(QLine(0, 0, width, height));
  update();
}

void DiagonalCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), to_qcolor(background_));
  p.setPen(QPen(QColor(QStringLiteral("#bbbbbb")), 1));
  for (const QLine& line : lines_) p.drawLine(line);
}

FormalInvoicePreviewWindow::FormalInvoicePreviewWindow(QWidget* parent,
                                                       const QVariantMap& invoice_data,
                                                       platform::PrinterSystem& printers)
    : BasePreviewWindow(
          parent,
          _(QStringLiteral("inv_facture_title")) + QLatin1Char(' ') + invoice_id_text(invoice_data),
          invoice_data, 700, 850,
          [&printers](const QVariantMap& data) {
            printing::print_formal_invoice(data, {}, {}, printers);
          },
          [&printers](const QVariantMap& data, const QString& path) {
            printing::export_formal_invoice_pdf(data, path, printers);
          },
          [&printers](const QVariantMap& data, const QString& path) {
            printing::export_formal_invoice_pdf(data, path, printers);
          }) {
  assemble();
}

void FormalInvoicePreviewWindow::build_content(QWidget* parent) {
  const QVariantMap& data = invoice_data();
  const Direction dir = current_direction();
  const auto field = [&data](const char* key) {
    return printing::plain_text(data.value(QString::fromLatin1(key)));
  };

  // Header: logo, then the store name over two columns of identifiers.
  auto* header_row = make_frame();
  header_row->setObjectName(QStringLiteral("header_row"));
  {
    SideRow header(header_row);
    if (const auto logo_image = _load_logo_ctk_image(85)) {
      auto* logo = new QLabel();
      logo->setObjectName(QStringLiteral("logo"));
      logo->setPixmap(QPixmap::fromImage(*logo_image));
      header.place(logo, dir.start, {0, 18, 0, 0});
    }
    auto* text_col = make_frame();
    text_col->setObjectName(QStringLiteral("header_text_col"));
    const QString store_name = get_setting(QStringLiteral("store_name"));
    if (!store_name.isEmpty())
      stack(text_col, make_label(store_name, cairo(24, true), QString::fromLatin1(kAccentColor)),
            dir.anchor_start, margins(0, 0, 4));
    auto* grid = make_frame();
    auto* near_col = make_frame();
    near_col->setObjectName(QStringLiteral("near_col"));
    auto* far_col = make_frame();
    far_col->setObjectName(QStringLiteral("far_col"));
    const std::pair<QWidget*, std::pair<const char*, const char*>> identifiers[] = {
        {near_col, {"inv_rc_label", "commercial_register_no"}},
        {near_col, {"inv_nif_label", "store_tax_no"}},
        {near_col, {"inv_address_label", "store_address"}},
        {far_col, {"inv_nis_label", "statistical_id_no"}},
        {far_col, {"inv_cb_label", "bank_account_no"}},
    };
    for (const auto& [column, keys] : identifiers) {
      const QString value = get_setting(QString::fromLatin1(keys.second));
      if (!value.isEmpty())
        stack(column, make_label(labelled(keys.first, value), cairo(13), QStringLiteral("gray")),
              dir.anchor_start, margins_xy(0, 1));
    }
    {
      SideRow columns(grid);
      columns.place(near_col, dir.start, {}, true, Qt::AlignTop);
      columns.place(far_col, dir.end, {}, true, Qt::AlignTop);
    }
    stack(text_col, grid, Fill::Stretch);
    header.place(text_col, dir.start, {}, true);
  }
  stack(parent, header_row, Fill::Stretch, margins(20, 12, 4));

  auto* rule = make_box(QStringLiteral("rule"), QStringLiteral("#ccc"));
  rule->setFixedHeight(1);
  stack(parent, rule, Fill::Stretch, margins_xy(20, 6));

  // Title with number and year, the full date opposite.
  const QString invoice_date = field("date");
  const QString invoice_year = invoice_date.size() >= 4 ? invoice_date.left(4) : QString();
  auto* title_row = make_frame();
  title_row->setObjectName(QStringLiteral("title_row"));
  {
    SideRow title(title_row);
    QLabel* heading = make_label(_(QStringLiteral("inv_facture_title")) + QLatin1Char(' ') +
                                     field("id") + QStringLiteral(" / ") + invoice_year,
                                 cairo(21, true), QString::fromLatin1(kAccentColor));
    heading->setObjectName(QStringLiteral("title"));
    title.place(heading, dir.start);
    QLabel* date = make_label(labelled("inv_date_label", invoice_date), cairo(14));
    date->setObjectName(QStringLiteral("date"));
    title.place(date, dir.end);
  }
  stack(parent, title_row, Fill::Stretch, margins(20));

  // Customer box. A payment label of no known method shows no payment line at all.
  const auto pm_key = printing::payment_method_key(data.value(QStringLiteral("payment_method")));
  auto* client_box = make_rounded_box(QStringLiteral("client_box"));
  stack(client_box, make_label(_(QStringLiteral("inv_customer_info")), cairo(15, true)),
        dir.anchor_start, margins(12, 6, 2));
  auto* client_grid = make_frame();
  auto* client_near = make_frame();
  client_near->setObjectName(QStringLiteral("client_near"));
  auto* client_far = make_frame();
  client_far->setObjectName(QStringLiteral("client_far"));
  const auto client_line = [&dir](QWidget* column, const char* key, const QString& value) {
    stack(column, make_label(labelled(key, value), cairo(14)), dir.anchor_start, margins_xy(0, 1));
  };
  client_line(client_near, "inv_bill_to", field("customer"));
  if (!field("customer_address").isEmpty())
    client_line(client_near, "inv_address_label", field("customer_address"));
  if (pm_key)
    client_line(client_near, "inv_payment_method",
                _(QStringLiteral("inv_%1_payment").arg(*pm_key)));
  const std::pair<const char*, const char*> far_fields[] = {{"inv_rc_label", "customer_rc"},
                                                            {"inv_nif_label", "customer_nif"},
                                                            {"inv_nis_label", "customer_nis"}};
  for (const auto& [label, key] : far_fields)
    if (!field(key).isEmpty()) client_line(client_far, label, field(key));
  {
    SideRow columns(client_grid);
    columns.place(client_near, dir.start, {}, true, Qt::AlignTop);
    columns.place(client_far, dir.end, {}, true, Qt::AlignTop);
  }
  stack(client_box, client_grid, Fill::Stretch, margins(12, 0, 6));
  stack(parent, client_box, Fill::Stretch, margins(20, 6, 6));

  // Item table.
  build_row(parent, dir,
            {_(QStringLiteral("inv_col_index")), _(QStringLiteral("inv_col_designation")),
             _(QStringLiteral("inv_col_unit")), _(QStringLiteral("inv_col_qty")),
             _(QStringLiteral("inv_col_unit_price")), _(QStringLiteral("inv_col_total"))},
            true, QStringLiteral("#EDE7FA"));
  const QVariantList items =
      printing::as_sequence(data.value(QStringLiteral("items"), QVariantList{}), "items");
  const QString unit_piece = _(QStringLiteral("inv_unit_piece"));
  int idx = 0;
  for (const QVariant& item_value : items) {
    const QVariantList item = printing::as_sequence(item_value, "an item row");
    if (item.size() < 4) throw platform::PrintError("an item row has fewer than four fields");
    ++idx;
    build_row(parent, dir,
              {QString::number(idx), printing::plain_text(item[0]), unit_piece,
               printing::plain_text(item[1]), money_cell(item[2]), money_cell(item[3])},
              false, {});
  }
  const int filler_h =
      std::max(0, kInvoiceMinRows - static_cast<int>(items.size())) * kInvoiceRowHeight;
  if (filler_h > 0)
    stack(parent, new DiagonalCanvas(filler_h, _resolve_bg_color()), Fill::Stretch, margins(20));

  // Tax breakdown beside the amount in words.
  const printing::TaxBreakdown tax =
      printing::compute_tax_breakdown(data.value(QStringLiteral("total"), 0));
  auto* boxes_row = make_frame();
  boxes_row->setObjectName(QStringLiteral("boxes_row"));
  auto* totals_box = make_rounded_box(QStringLiteral("totals_box"));
  auto* words_box = make_rounded_box(QStringLiteral("words_box"));
  const QString totals_lines[] = {
      _(QStringLiteral("inv_total_ht")) + QStringLiteral(": ") + format_currency(tax.total_ht),
      _(QStringLiteral("inv_vat")) + QStringLiteral(" (") + printing::format_rate(tax.vat_rate) +
          QStringLiteral("%): ") + format_currency(tax.vat_amount),
      _(QStringLiteral("inv_stamp")) + QStringLiteral(" (") +
          printing::format_rate(tax.stamp_rate) + QStringLiteral("%): ") +
          format_currency(tax.timbre_amount),
  };
  const Margins totals_margins[] = {margins(10, 6, 1), margins_xy(10, 1), margins(10, 1, 6)};
  for (int i = 0; i < 3; ++i)
    stack(totals_box, make_label(totals_lines[i], cairo(14)), dir.anchor_start, totals_margins[i]);
  auto* ttc_row = make_box(QStringLiteral("ttc_row"), QString::fromLatin1(kAccentColor), 10);
  stack(ttc_row,
        make_label(_(QStringLiteral("inv_total_ttc")) + QStringLiteral(": ") +
                       format_currency(tax.total_ttc),
                   cairo(16, true), QStringLiteral("white")),
        dir.anchor_start, margins_xy(10, 6));
  stack(totals_box, ttc_row, Fill::Stretch, margins(6, 0, 6));

  stack(words_box, make_label(_(QStringLiteral("inv_amount_in_words")), cairo(14, true)),
        dir.anchor_start, margins(10, 6, 2));
  QLabel* words_text = make_label(amount_to_words(tax.total_ttc, translator().current_language()),
                                  cairo(13, false, true));
  words_text->setObjectName(QStringLiteral("words_text"));
  words_text->setWordWrap(true);
  words_text->setFixedWidth(230);
  // A label placed against an edge gets no height-for-width from its layout: give it the lines
  // its text wraps into.
  words_text->setMinimumHeight(words_text->heightForWidth(230));
  words_text->setAlignment(dir.text_start | Qt::AlignTop);
  stack(words_box, words_text, dir.anchor_start, margins(10, 0, 8));
  column_of(words_box)->addStretch(1);
  {
    // 12 px between the boxes, none at the outer edges.
    SideRow boxes(boxes_row);
    boxes.place(totals_box, dir.end, dir.ltr ? Margins{6, 0, 0, 0} : Margins{0, 6, 0, 0}, true, {});
    boxes.place(words_box, dir.start, dir.ltr ? Margins{0, 6, 0, 0} : Margins{6, 0, 0, 0}, true,
                {});
  }
  stack(parent, boxes_row, Fill::Stretch, margins(20, 6, 4));

  // Footer: the shop's text, phone and e-mail on one line.
  const QString footer_text =
      translate_invoice_footer(get_setting(QStringLiteral("invoice_footer")));
  const QString store_phone = get_setting(QStringLiteral("store_phone"));
  const QString store_email = get_setting(QStringLiteral("store_email"));
  QStringList footer_parts;
  if (!footer_text.isEmpty()) footer_parts << footer_text;
  if (!store_phone.isEmpty()) footer_parts << QStringLiteral("☎ ") + store_phone;
  if (!store_email.isEmpty()) footer_parts << QStringLiteral("✉ ") + store_email;
  if (!footer_parts.isEmpty()) {
    QLabel* footer = make_label(footer_parts.join(QStringLiteral("     ")), cairo(13),
                                QStringLiteral("#7f8c8d"));
    footer->setObjectName(QStringLiteral("footer"));
    stack(parent, footer, Fill::Center, margins(0, 2, 8));
  }
}

}  // namespace pos::previews
