#include "line_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace pos::pictures {
namespace {

using Draw = std::function<void(QPainter&)>;

QPolygonF poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

void line(QPainter& p, double x1, double y1, double x2, double y2) {
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void circle(QPainter& p, double cx, double cy, double r) { p.drawEllipse(QPointF(cx, cy), r, r); }

void cart(QPainter& p) {
  p.drawPolyline(poly({{2, 3}, {5, 3}, {7.5, 15}, {18, 15}, {20.5, 7}, {6, 7}}));
  circle(p, 9, 19.5, 1.5);
  circle(p, 17, 19.5, 1.5);
}

void box(QPainter& p) {
  p.drawPolygon(poly({{12, 2.5}, {21, 7}, {21, 17}, {12, 21.5}, {3, 17}, {3, 7}}));
  p.drawPolyline(poly({{3, 7}, {12, 11.5}, {21, 7}}));
  line(p, 12, 11.5, 12, 21.5);
}

void bag(QPainter& p) {
  p.drawRoundedRect(QRectF(4, 8, 16, 13), 2, 2);
  QPainterPath handle;
  handle.moveTo(8.5, 11);
  handle.lineTo(8.5, 6.5);
  handle.arcTo(QRectF(8.5, 3, 7, 7), 180, -180);
  handle.lineTo(15.5, 11);
  p.drawPath(handle);
}

void person(QPainter& p, double cx, double head_y, double scale) {
  circle(p, cx, head_y, 3.6 * scale);
  QPainterPath body;
  const double w = 7.5 * scale;
  const double top = head_y + 6 * scale;
  body.moveTo(cx - w, top + 7 * scale);
  body.cubicTo(cx - w, top - 0.5 * scale, cx + w, top - 0.5 * scale, cx + w, top + 7 * scale);
  p.drawPath(body);
}

void truck(QPainter& p) {
  p.drawRect(QRectF(2, 6, 12, 10));
  p.drawPolyline(poly({{14, 10}, {18, 10}, {21, 13}, {21, 16}, {14, 16}}));
  circle(p, 7, 18.5, 2);
  circle(p, 17, 18.5, 2);
}

void wallet(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
  p.drawPolyline(poly({{21, 10}, {15, 10}, {15, 15}, {21, 15}}));
  circle(p, 17.5, 12.5, 0.6);
  line(p, 5, 6, 16, 3);
}

void gear(QPainter& p) {
  circle(p, 12, 12, 3);
  QPainterPath outline;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = M_PI * 2 * i / (teeth * 2);
    const double a1 = M_PI * 2 * (i + 1) / (teeth * 2);
    const double r = i % 2 == 0 ? 9.5 : 7;
    const QPointF from(12 + r * std::cos(a0), 12 + r * std::sin(a0));
    const QPointF to(12 + r * std::cos(a1), 12 + r * std::sin(a1));
    if (i == 0) outline.moveTo(from);
    outline.lineTo(from);
    outline.lineTo(to);
  }
  outline.closeSubpath();
  p.drawPath(outline);
}

void factory(QPainter& p) {
  p.drawPolygon(poly({{3, 21},
                      {3, 11},
                      {8, 14},
                      {8, 11},
                      {13, 14},
                      {13, 11},
                      {17, 13.5},
                      {17, 4},
                      {21, 4},
                      {21, 21}}));
  line(p, 7, 17.5, 9, 17.5);
  line(p, 12, 17.5, 14, 17.5);
}

void bars(QPainter& p) {
  line(p, 3, 21, 21, 21);
  line(p, 6.5, 17.5, 6.5, 12);
  line(p, 12, 17.5, 12, 5);
  line(p, 17.5, 17.5, 17.5, 9);
}

void document(QPainter& p) {
  p.drawPolygon(poly({{5, 3}, {15, 3}, {19, 7}, {19, 21}, {5, 21}}));
  line(p, 8.5, 10, 15.5, 10);
  line(p, 8.5, 13.5, 15.5, 13.5);
  line(p, 8.5, 17, 13, 17);
}

void logout(QPainter& p) {
  p.drawPolyline(poly({{11, 4}, {5, 4}, {5, 20}, {11, 20}}));
  line(p, 9.5, 12, 20.5, 12);
  p.drawPolyline(poly({{16.5, 8}, {20.5, 12}, {16.5, 16}}));
}

void undo(QPainter& p) {
  p.drawPolyline(poly({{8.5, 5}, {4, 9.5}, {8.5, 14}}));
  QPainterPath back;
  back.moveTo(4, 9.5);
  back.lineTo(14.5, 9.5);
  back.arcTo(QRectF(10, 9.5, 9, 9), 90, -180);
  back.lineTo(9, 18.5);
  p.drawPath(back);
}

void trash(QPainter& p) {
  line(p, 3.5, 6, 20.5, 6);
  p.drawPolyline(poly({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
  p.drawPolyline(poly({{5.5, 6}, {6.8, 21}, {17.2, 21}, {18.5, 6}}));
  line(p, 10, 10, 10, 17);
  line(p, 14, 10, 14, 17);
}

void pause(QPainter& p) {
  circle(p, 12, 12, 9.5);
  line(p, 9.5, 8, 9.5, 16);
  line(p, 14.5, 8, 14.5, 16);
}

void pin(QPainter& p) {
  p.drawPolygon(poly({{8.5, 3}, {15.5, 3}, {14.5, 9}, {18, 13.5}, {6, 13.5}, {9.5, 9}}));
  line(p, 12, 13.5, 12, 21);
}

void barrel(QPainter& p) {
  p.drawEllipse(QRectF(5, 3, 14, 5));
  line(p, 5, 5.5, 5, 18.5);
  line(p, 19, 5.5, 19, 18.5);
  QPainterPath bottom;
  bottom.moveTo(5, 18.5);
  bottom.arcTo(QRectF(5, 16, 14, 5), 180, 180);
  p.drawPath(bottom);
  QPainterPath middle;
  middle.moveTo(5, 12);
  middle.arcTo(QRectF(5, 9.5, 14, 5), 180, 180);
  p.drawPath(middle);
}

void globe(QPainter& p) {
  circle(p, 12, 12, 9.5);
  p.drawEllipse(QRectF(8, 2.5, 8, 19));
  line(p, 2.5, 12, 21.5, 12);
}

void price_tag(QPainter& p) {
  p.drawPolygon(poly({{3, 12}, {12, 3}, {21, 3}, {21, 12}, {12, 21}}));
  circle(p, 16.5, 7.5, 1.5);
}

void discount(QPainter& p) {
  circle(p, 12, 12, 9.5);
  circle(p, 9, 9, 1.6);
  circle(p, 15, 15, 1.6);
  line(p, 15.5, 8.5, 8.5, 15.5);
}

void carton(QPainter& p) {
  p.drawRect(QRectF(3, 9, 18, 12));
  p.drawPolyline(poly({{3, 9}, {6, 4}, {18, 4}, {21, 9}}));
  line(p, 12, 4, 12, 13);
}

void calendar(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
  line(p, 3, 10, 21, 10);
  line(p, 8, 3, 8, 7);
  line(p, 16, 3, 16, 7);
  line(p, 7.5, 14.5, 9, 14.5);
  line(p, 11.5, 14.5, 13, 14.5);
  line(p, 15.5, 14.5, 17, 14.5);
}

void cloud(QPainter& p) {
  QPainterPath a, b, c, base;
  a.addEllipse(QPointF(8, 14.5), 4.5, 4.5);
  b.addEllipse(QPointF(12.5, 10.5), 5.5, 5.5);
  c.addEllipse(QPointF(17, 14.5), 4, 4);
  base.addRect(QRectF(8, 13, 9, 6));
  p.drawPath(a.united(b).united(c).united(base).simplified());
}

void search(QPainter& p) {
  circle(p, 10.5, 10.5, 6.5);
  line(p, 15.3, 15.3, 20.5, 20.5);
}

void copy(QPainter& p) {
  p.drawRoundedRect(QRectF(8.5, 8.5, 12, 12), 2, 2);
  p.drawPolyline(poly({{5, 15.5}, {3.5, 15.5}, {3.5, 3.5}, {15.5, 3.5}, {15.5, 5}}));
}

void eye(QPainter& p) {
  QPainterPath outline;
  outline.moveTo(2, 12);
  outline.quadTo(12, 2, 22, 12);
  outline.quadTo(12, 22, 2, 12);
  p.drawPath(outline);
  circle(p, 12, 12, 3);
}

void floppy(QPainter& p) {
  p.drawPolygon(poly({{4, 3}, {16.5, 3}, {20, 6.5}, {20, 20}, {4, 20}}));
  p.drawPolyline(poly({{7.5, 3}, {7.5, 8}, {15, 8}, {15, 3}}));
  p.drawRect(QRectF(7.5, 13, 9, 7));
}

void refresh(QPainter& p) {
  QPainterPath arc;
  arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
  arc.arcTo(QRectF(4, 4, 16, 16), 60, 270);
  p.drawPath(arc);
  const QPointF tip = arc.pointAtPercent(1.0);
  p.drawPolyline(poly({{tip.x() - 4.5, tip.y() + 0.5}, tip, {tip.x() + 0.5, tip.y() + 4.5}}));
}

void upload(QPainter& p) {
  line(p, 12, 16, 12, 4);
  p.drawPolyline(poly({{7, 9}, {12, 4}, {17, 9}}));
  p.drawPolyline(poly({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
}

void chain(QPainter& p) {
  p.save();
  p.translate(12, 12);
  p.rotate(-45);
  p.drawRoundedRect(QRectF(-10, -3.5, 11, 7), 3.5, 3.5);
  p.drawRoundedRect(QRectF(-1, -3.5, 11, 7), 3.5, 3.5);
  p.restore();
}

void store(QPainter& p) {
  p.drawPolygon(poly({{3, 9}, {5, 3.5}, {19, 3.5}, {21, 9}}));
  p.drawPolyline(poly({{4.5, 9}, {4.5, 21}, {19.5, 21}, {19.5, 9}}));
  p.drawRect(QRectF(10, 14, 4, 7));
}

void lock(QPainter& p) {
  p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
  QPainterPath shackle;
  shackle.moveTo(8, 11);
  shackle.lineTo(8, 7.5);
  shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
  shackle.lineTo(16, 11);
  p.drawPath(shackle);
  line(p, 12, 15, 12, 17);
}

void tiles(QPainter& p) {
  for (double x : {3.5, 13.5})
    for (double y : {3.5, 13.5}) p.drawRoundedRect(QRectF(x, y, 7, 7), 1.5, 1.5);
}

void trend(QPainter& p) {
  line(p, 3, 21, 21, 21);
  p.drawPolyline(poly({{3.5, 16.5}, {9, 11}, {13, 14.5}, {20, 6.5}}));
  p.drawPolyline(poly({{15.5, 6.5}, {20, 6.5}, {20, 11}}));
}

void coins(QPainter& p) {
  for (double y : {4.0, 10.0, 16.0}) {
    p.drawEllipse(QRectF(5, y, 14, 4.5));
  }
}

void profit(QPainter& p) {
  circle(p, 12, 12, 9.5);
  line(p, 12, 17, 12, 7);
  p.drawPolyline(poly({{8, 11}, {12, 7}, {16, 11}}));
}

void register_till(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 12, 18, 9), 1.5, 1.5);
  p.drawRect(QRectF(6, 4, 9, 5));
  line(p, 10.5, 9, 10.5, 12);
  line(p, 7, 16.5, 9, 16.5);
  line(p, 11.5, 16.5, 13, 16.5);
  line(p, 15.5, 16.5, 17, 16.5);
}

void stacked_boxes(QPainter& p) {
  p.drawRect(QRectF(3, 13, 8, 8));
  p.drawRect(QRectF(13, 13, 8, 8));
  p.drawRect(QRectF(8, 4, 8, 8));
}

const QHash<QString, Draw>& drawings() {
  static const QHash<QString, Draw> table = {
      {"sales", cart},
      {"cart", cart},
      {"products", box},
      {"achats", bag},
      {"clients",
       [](QPainter& p) {
         person(p, 9, 7.5, 0.9);
         person(p, 16.5, 8.5, 0.7);
       }},
      {"fournisseurs", truck},
      {"depenses", wallet},
      {"manufacturing", factory},
      {"rapports", bars},
      {"journal", document},
      {"utilisateurs", [](QPainter& p) { person(p, 12, 7.5, 1.0); }},
      {"parametres", gear},
      {"logout", logout},
      {"undo", undo},
      {"trash", trash},
      {"hold", pause},
      {"pin", pin},
      {"raw_material", barrel},
      {"globe", globe},
      {"price_tag", price_tag},
      {"discount_tag", discount},
      {"carton_box", carton},
      {"calendar", calendar},
      {"cloud", cloud},
      {"search", search},
      {"copy", copy},
      {"eye", eye},
      {"save", floppy},
      {"refresh", refresh},
      {"upload", upload},
      {"link", chain},
      {"store", store},
      {"lock", lock},
      {"rpt_dashboard", tiles},
      {"rpt_sales_reports", trend},
      {"rpt_purchases", bag},
      {"rpt_zakat", coins},
      {"rpt_profits", profit},
      {"rpt_cashier", register_till},
      {"rpt_inventory", stacked_boxes},
  };
  return table;
}

QString drawing_name(const QString& file) {
  for (const char* suffix : {"_white", "_dark"}) {
    if (file.endsWith(QLatin1String(suffix))) return file.chopped(int(qstrlen(suffix)));
  }
  return file;
}

QImage blank(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void set_line_pen(QPainter& p, const QColor& color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

void prepare(QPainter& p, int size, const QColor& color) {
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  set_line_pen(p, color, 2.0);
}

}  // namespace

std::vector<LineIcon> line_icons() {
  const QColor white(Qt::white);
  const QColor dark(0x2c, 0x3e, 0x50);
  std::vector<LineIcon> out;
  // The sidebar, the sales buttons and the cloud page's coloured buttons: white.
  for (const char* name :
       {"sales",      "products",      "achats",       "clients",    "fournisseurs",
        "depenses",   "manufacturing", "rapports",     "journal",    "utilisateurs",
        "parametres", "logout",        "cart",         "undo",       "trash",
        "hold",       "globe_white",   "search_white", "copy_white", "eye_white",
        "save_white", "refresh_white", "upload_white", "lock_white"}) {
    out.push_back({QString::fromLatin1(name), white});
  }
  // The product editor's option rows and the cloud page's light rows: dark.
  for (const char* name :
       {"pin_dark", "raw_material_dark", "globe_dark", "price_tag_dark", "discount_tag_dark",
        "carton_box_dark", "calendar_dark", "cloud_dark", "link_dark", "store_dark", "undo_dark"}) {
    out.push_back({QString::fromLatin1(name), dark});
  }
  // Report tabs: white for the active tab, "_dark" for the others.
  for (const char* name : {"rpt_dashboard", "rpt_sales_reports", "rpt_purchases", "rpt_zakat",
                           "rpt_profits", "rpt_cashier", "rpt_inventory"}) {
    out.push_back({QString::fromLatin1(name), white});
    out.push_back({QString::fromLatin1(name) + QStringLiteral("_dark"), dark});
  }
  return out;
}

QImage draw_line_icon(const QString& file, const QColor& color, int size) {
  const auto it = drawings().constFind(drawing_name(file));
  if (it == drawings().constEnd()) return QImage();
  QImage image = blank(size);
  QPainter p(&image);
  prepare(p, size, color);
  (*it)(p);
  return image;
}

QImage draw_program_icon(int size) {
  QImage image = blank(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  p.setPen(Qt::NoPen);
  QLinearGradient fill(0, 0, 24, 24);
  fill.setColorAt(0, QColor(0x8e, 0x3b, 0xf5));
  fill.setColorAt(1, QColor(0x5a, 0x08, 0xbd));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 5, 5);
  // A receipt coming out of the till, with the cart in front of it.
  set_line_pen(p, Qt::white, 1.5);
  p.drawPolyline(poly({{12, 11}, {12, 4}, {18.5, 4}, {18.5, 11}}));
  p.drawLine(QPointF(14, 6.5), QPointF(16.5, 6.5));
  p.drawLine(QPointF(14, 8.8), QPointF(16.5, 8.8));
  p.translate(1.5, 3.5);
  p.scale(0.78, 0.78);
  set_line_pen(p, Qt::white, 1.9);
  cart(p);
  return image;
}

QImage draw_product_placeholder(int size) {
  QImage image = blank(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf1, 0xf3, 0xf5));
  p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
  p.translate(5, 4.5);
  p.scale(14 / 24.0, 14 / 24.0);
  set_line_pen(p, QColor(0xad, 0xb5, 0xbd), 1.6);
  box(p);
  return image;
}

}  // namespace pos::pictures
