#pragma once
// The program's line icons, drawn on a 24-unit grid with round pen ends.

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace pos::pictures {

struct LineIcon {
  QString file;  // file name in "assets/nav_icons", without ".png"
  QColor color;
};

// Every icon file the pages read, white ones for coloured fills and dark ones for light rows.
std::vector<LineIcon> line_icons();

// The picture of one file name (its colour suffix "_white"/"_dark" left out), `size` pixels
// square on a transparent canvas; a null image for an unknown name.
QImage draw_line_icon(const QString& file, const QColor& color, int size);

// The program icon: the accent square with a white receipt and a cart.
QImage draw_program_icon(int size);
// Cards of products without a picture: a light rounded square with a grey box outline.
QImage draw_product_placeholder(int size);

}  // namespace pos::pictures
