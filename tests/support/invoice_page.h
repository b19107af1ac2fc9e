#pragma once
// A supplier invoice drawn as a photo would show it: one small page at 300 dpi, a title, a
// header row and item rows with the name column at the left (Arabic and French names), and a
// total line, in the Cairo font (Noto Sans Arabic where it is missing).

#include <QImage>
#include <QString>
#include <vector>

namespace pos::test {

struct InvoiceRow {
  QString name;
  int quantity;
  int unit_price;
};

const std::vector<InvoiceRow>& invoice_rows();
QImage draw_invoice_page();

}  // namespace pos::test
