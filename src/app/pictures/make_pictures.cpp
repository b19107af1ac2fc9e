// Writes the program's pictures into the program folder given as the only argument.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

#include "line_icons.h"

namespace {

bool write(const QImage& image, const QString& path, const char* format) {
  QImageWriter writer(path, format);
  if (image.isNull() || !writer.write(image)) {
    std::fprintf(stderr, "pos_make_pictures: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pos_make_pictures <program folder>\n");
    return 2;
  }
  const QDir program(QString::fromLocal8Bit(argv[1]));
  const QString icons = program.filePath(QStringLiteral("assets/nav_icons"));
  if (!QDir().mkpath(icons)) {
    std::fprintf(stderr, "pos_make_pictures: cannot make %s\n", qPrintable(icons));
    return 1;
  }
  bool ok = true;
  for (const auto& icon : pos::pictures::line_icons()) {
    ok &= write(pos::pictures::draw_line_icon(icon.file, icon.color, 64),
                QDir(icons).filePath(icon.file + QStringLiteral(".png")), "png");
  }
  ok &= write(pos::pictures::draw_product_placeholder(220),
              program.filePath(QStringLiteral("assets/product_placeholder.png")), "png");
  // The window icon and the splash logo; 256 pixels is the largest an icon file holds.
  ok &= write(pos::pictures::draw_program_icon(256), program.filePath(QStringLiteral("icon.ico")),
              "ico");
  return ok ? 0 : 1;
}
