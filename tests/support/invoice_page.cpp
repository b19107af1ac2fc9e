/*
 * Draws a fixed invoice in memory from one table of rows, so a caller can hold what it reads off
 * the picture against the same rows. The drawing takes names, quantities and prices from that
 * table and works out the line totals and the sum itself. The font is looked up once and kept for
 * later pages.
 */
#include "support/invoice_page.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>

namespace pos::test {

namespace {

QString invoice_font() {
  static const QString family = [] {
    const QStringList paths = {QStringLiteral(POS_TEST_FONT_DIR "/Cairo.ttf"),
                               QStringLiteral("/usr/share/fonts/truetype/noto/"
                                              "NotoSansArabic-Regular.ttf")};
    for (const QString& path : paths) {
      // A file that is missing or that Qt refuses (id -1) passes the turn to the next path.
      if (!QFile::exists(path)) continue;
      const int id = QFontDatabase::addApplicationFont(path);
      if (id >= 0) return QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return QStringLiteral("Sans");
  }();
  return family;
}

}  // namespace

const std::vector<InvoiceRow>& invoice_rows() {
  static const std::vector<InvoiceRow> rows = {{QStringLiteral("سكر"), 2, 150},
                                               {QStringLiteral("حليب"), 6, 80},
                                               {QStringLiteral("Farine"), 3, 120},
                                               {QStringLiteral("Semoule"), 5, 40}};
  return rows;
}

QImage draw_invoice_page() {
  // 300 / 0.0254 m = 11811; this only labels the image, as the font is sized in pixels.
  constexpr int kDotsPerMetre = 11811;  // 300 dpi
  QImage page(1800, 1100, QImage::Format_RGB32);
  page.setDotsPerMeterX(kDotsPerMetre);
  page.setDotsPerMeterY(kDotsPerMetre);
  page.fill(Qt::white);
  QPainter p(&page);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  QFont font(invoice_font());
  font.setPixelSize(56);
  p.setFont(font);
  const int columns[] = {120, 900, 1200, 1500};
  const auto cell = [&p](int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 700, 90), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  cell(columns[0], 60, QStringLiteral("FACTURE"));
  cell(columns[0], 200, QStringLiteral("Article"));
  cell(columns[1], 200, QStringLiteral("Qte"));
  cell(columns[2], 200, QStringLiteral("Prix"));
  cell(columns[3], 200, QStringLiteral("Total"));
  p.drawLine(100, 300, 1700, 300);
  int y = 330;
  int sum = 0;
  // Four rows start at y 330, 460, 590 and 720 and leave y at 850, with sum 300 + 480 + 360 + 200
  // = 1340. A fifth would push the total's box to 1110, past the 1100-pixel page.
  for (const InvoiceRow& r : invoice_rows()) {
    cell(columns[0], y, r.name);
    cell(columns[1], y, QString::number(r.quantity));
    cell(columns[2], y, QString::number(r.unit_price));
    cell(columns[3], y, QString::number(r.quantity * r.unit_price));
    sum += r.quantity * r.unit_price;
    y += 130;
  }
  p.drawLine(100, y + 10, 1700, y + 10);
  cell(columns[2], y + 40, QStringLiteral("Total"));
  cell(columns[3], y + 40, QString::number(sum));
  // Ends painting before the image is returned, while `p` still exists.
  p.end();
  return page;
}

}  // namespace pos::test
