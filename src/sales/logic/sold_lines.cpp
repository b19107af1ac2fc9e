/*
 * Copies each visited record into texts of its own, so the returned lines outlive the text they
 * were read from.
 */
#include "sales/logic/sold_lines.h"

#include <QByteArray>

#include "core/text.h"

namespace pos::sales {

namespace {

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

}  // namespace

std::vector<SoldLine> sold_lines(const QString& items_detail, LineBars bars) {
  // The visited views point into these bytes, which must therefore live until the visit ends.
  const QByteArray utf8 = items_detail.toUtf8();
  std::vector<SoldLine> lines;
  each_sold_line(
      std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
      [&](const SoldLineView& l) {
        lines.push_back({text_of(l.name), text_of(l.qty_text), l.qty, l.price, l.total,
                         text_of(l.barcode), l.fields});
      },
      bars);
  return lines;
}

}  // namespace pos::sales
