#include "previews/delivery_preview.h"

#include <QLabel>

#include "core/db.h"
#include "core/translator.h"
#include "previews/preview_layout.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "ui/colors.h"

namespace pos::previews {
namespace {

// Quantity cell at the start side, the product filling the rest from the end side.
QWidget* make_line(const QString& qty, const QString& name, const QFont& font, const Direction& dir,
                   const QString& object_name, int qty_margin_y, const QString& background = {}) {
  QWidget* line = background.isEmpty() ? make_frame() : make_box(object_name, background);
  line->setObjectName(object_name);
  SideRow row(line);
  QLabel* qty_cell = make_cell(qty, font, 80);
  qty_cell->setObjectName(QStringLiteral("qty"));
  qty_cell->setAlignment(Qt::AlignCenter);
  row.place(qty_cell, dir.start, margins_xy(5, qty_margin_y));
  QLabel* name_cell = make_label(name, font);
  name_cell->setObjectName(QStringLiteral("name"));
  name_cell->setAlignment(dir.text_start | Qt::AlignVCenter);
  row.place(name_cell, dir.end, margins(10), true);
  return line;
}

}  // namespace

DeliveryReceiptPreviewWindow::DeliveryReceiptPreviewWindow(QWidget* parent,
                                                           const QVariantMap& invoice_data,
                                                           platform::PrinterSystem& printers)
    : BasePreviewWindow(parent,
                        _(QStringLiteral("delivery_preview_title")) + QStringLiteral(" #") +
                            invoice_id_text(invoice_data),
                        invoice_data, 620, 750, [&printers](const QVariantMap& data) {
                          printing::print_delivery_receipt(data, printers);
                        }) {
  assemble();
}

void DeliveryReceiptPreviewWindow::build_content(QWidget* parent) {
  const QVariantMap& data = invoice_data();
  const Direction dir = current_direction();
  const auto field = [&data](const char* key) {
    return printing::plain_text(data.value(QString::fromLatin1(key)));
  };

  const QString store_name = get_setting(QStringLiteral("store_name"));
  if (!store_name.isEmpty())
    stack(parent, make_label(store_name, cairo(18, true)), Fill::Center, margins(0, 10, 5));
  stack(parent,
        make_label(_(QStringLiteral("delivery_receipt_title")), cairo(20, true),
                   QString::fromLatin1(kAccentColor)),
        Fill::Center, margins(0, 5, 15));
  stack(parent, make_label(_(QStringLiteral("date"), {field("date")}), cairo(13)), dir.anchor_start,
        margins(25));
  stack(
      parent,
      make_label(_(QStringLiteral("delivery_confirm_text"), {field("customer")}), cairo(15, true)),
      dir.anchor_start, margins(25, 5, 15));

  stack(parent,
        make_line(_(QStringLiteral("quantity")), _(QStringLiteral("product")), cairo(13, true), dir,
                  QStringLiteral("table_heading"), 6, resolve_color({"#f0f0f0", "#2b2b2b"})),
        Fill::Stretch, margins(20, 5, 0));
  const QVariantList items =
      printing::as_sequence(data.value(QStringLiteral("items"), QVariantList{}), "items");
  for (const QVariant& item_value : items) {
    const QVariantList item = printing::as_sequence(item_value, "an item row");
    if (item.size() < 2) throw platform::PrintError("an item row has fewer than two fields");
    stack(parent,
          make_line(printing::plain_text(item[1]), printing::plain_text(item[0]), cairo(13), dir,
                    QStringLiteral("item_row"), 0),
          Fill::Stretch, margins_xy(20, 2));
  }

  auto* spacer = make_label(QString(), cairo(13));
  spacer->setFixedHeight(40);
  stack(parent, spacer, Fill::Center);
  stack(parent, make_label(_(QStringLiteral("delivery_signature_label")), cairo(13)),
        dir.anchor_start, margins_xy(25, 10));
}

}  // namespace pos::previews
