// The products workbook unzipped and read back: what the sheet holds, how it is laid out, and
// where the pictures sit.
#include "products/logic/product_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

#include "support/zip_read.h"

namespace pos::products {
namespace {

// The values built by row() are matched to these keys by position, so a column added or moved here
// must be added or moved there too.
const QStringList kColumns{"stock",
                           "price_semi_wholesale",
                           "price_wholesale",
                           "price_special",
                           "cost",
                           "price",
                           "unit",
                           "name",
                           "barcode",
                           "category",
                           "image",
                           "expiry"};

class ProductExportTest : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // Writes a real one-colour image file, so the exporter has something to decode. The format is
  // passed explicitly and does not depend on the file name; a failed save is reported, but the
  // path is still returned.
  QString picture(const QString& name, const char* format, QSize size = QSize(300, 200)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = file(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  // A row of the twelve values with a name, a barcode and a picture path.
  static ExportRow row(const QString& name, const QString& barcode, const QString& image) {
    // The order is that of kColumns: index 5 ("2.50") is the price, 7 the name, 8 the barcode.
    // Index 10 ("View") belongs to the picture column; the sheet is expected to show a picture or
    // the no-image text there, not this word.
    QStringList values{"12",    "0.00", "0.00",  "0.00",   "1.00", "2.50",
                       "piece", name,   barcode, "Drinks", "View", "-"};
    return {values, image};
  }
  ExportTable table(const QStringList& shown) {
    ExportTable t;
    t.columns = kColumns;
    t.shown = shown;
    // Headings for four of the twelve columns; the others have none, so a test that shows such a
    // column gets its key as the heading unless it sets its own.
    t.headings = {
        {"name", "Product name"}, {"barcode", "Barcode"}, {"image", "Image"}, {"price", "Price"}};
    t.sheet_title = "Product";
    t.no_image_text = "No image";
    return t;
  }
  // Runs both halves of the export, layout and then file. The path is the same on every call, so a
  // test must read one workbook before it writes another.
  QString write(const ExportTable& t) {
    const QString path = file("out.xlsx");
    write_products_xlsx(export_layout(t), path);
    return path;
  }
  // The shared string behind each cell of the sheet, by reference ("A1" -> text).
  QHash<QString, QString> cell_texts(const QString& path) {
    QStringList shared;
    // A cell refers to its text by position in this list, so the pattern has to catch every entry:
    // one it missed would shift all later ones. It expects plain entries without a line break, and
    // leaves XML escapes undecoded, so test texts should need neither.
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    auto it = si.globalMatch(test::unzip_member(path, "xl/sharedStrings.xml"));
    while (it.hasNext()) shared << it.next().captured(1);
    QHash<QString, QString> out;
    static const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(.*?)</c>"));
    auto cells = c.globalMatch(test::unzip_member(path, "xl/worksheets/sheet1.xml"));
    while (cells.hasNext()) {
      const auto m = cells.next();
      static const QRegularExpression v(QStringLiteral("<v>([0-9]+)</v>"));
      const auto value = v.match(m.captured(3));
      // Keeps cells typed as shared strings. A cell without text, such as one under a picture, is
      // left out of the map, which lets tests tell "no text" from a wrong text with contains(). An
      // index past the list gives an empty string.
      if (m.captured(2).contains(QStringLiteral("t=\"s\"")) && value.hasMatch())
        out.insert(m.captured(1), shared.value(value.captured(1).toInt()));
    }
    return out;
  }

  // Deleted with the fixture, and GoogleTest builds a new fixture for each test, so no workbook or
  // picture is carried from one test to the next.
  QTemporaryDir dir_;
};

// Column letters follow the order of the shown list, not that of kColumns: barcode is A, name B,
// price C and image D, although kColumns has them at 8, 7, 5 and 10. Headings take row 1, so the
// first product is in row 2.
TEST_F(ProductExportTest, CellsHoldTheShownColumnsAsTextUnderTheirHeadings) {
  ExportTable t = table({"barcode", "name", "price", "image"});
  t.headings.remove("price");  // a column without a heading is headed by its key
  // Texts starting with =, @, + or - are what a spreadsheet would read as a formula when typed in.
  // They must come back character for character, including the tab, as shared strings.
  t.rows = {row("=1+1", "@cmd", ""), row("+tab\tname", "-5", ""), row("عصير", "B3", "")};
  const QString path = write(t);
  const QHash<QString, QString> cells = cell_texts(path);
  const std::pair<const char*, QString> want[] = {
      {"A1", "Barcode"}, {"B1", "Product name"}, {"C1", "price"}, {"D1", "Image"},
      {"A2", "@cmd"},    {"B2", "=1+1"},         {"C2", "2.50"},  {"D2", "No image"},
      {"A3", "-5"},      {"B3", "+tab\tname"},   {"A4", "B3"},    {"B4", "عصير"},
  };
  for (const auto& [ref, text] : want) EXPECT_EQ(cells.value(ref), text) << ref;
  EXPECT_FALSE(cells.contains("E1"));  // hidden columns are not written
  const QString sheet = test::unzip_member(path, "xl/worksheets/sheet1.xml");
  EXPECT_FALSE(sheet.contains("<f>"));  // never a formula
  // The Arabic name in row 4 must not turn the whole sheet around.
  EXPECT_FALSE(sheet.contains("rightToLeft"));
  EXPECT_TRUE(test::unzip_member(path, "xl/workbook.xml").contains("<sheet name=\"Product\""));
}

// A cell's look is reached by index in three steps: the s attribute of A1 picks an entry of
// cellXfs, the fontId of that entry picks a font, and the font holds the bold mark. Centring is
// read from the cellXfs entry itself.
TEST_F(ProductExportTest, HeadingsAreBoldAndCentred) {
  ExportTable t = table({"name", "barcode"});
  t.rows = {row("Tea", "1", "")};
  const QString path = write(t);
  const QString sheet = test::unzip_member(path, "xl/worksheets/sheet1.xml");
  static const QRegularExpression style(QStringLiteral("<c r=\"A1\" s=\"([0-9]+)\""));
  const auto m = style.match(sheet);
  ASSERT_TRUE(m.hasMatch()) << sheet.toStdString();
  const QString styles = test::unzip_member(path, "xl/styles.xml");
  // Matches both the self-closed form and the one with children, because the alignment is a child
  // element and has to be part of the captured text.
  static const QRegularExpression xf(QStringLiteral("<xf [^>]*?(/>|>.*?</xf>)"));
  QStringList cell_xfs;
  // The styles part also holds xf elements in cellStyleXfs. Counting those as well would shift the
  // index that the cell's s attribute refers to.
  const QString cell_part =
      styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
  auto it = xf.globalMatch(cell_part);
  while (it.hasNext()) cell_xfs << it.next().captured(0);
  const QString heading_xf = cell_xfs.value(m.captured(1).toInt());
  EXPECT_TRUE(heading_xf.contains("horizontal=\"center\"")) << heading_xf.toStdString();
  EXPECT_FALSE(heading_xf.contains("applyFill")) << heading_xf.toStdString();  // no fill colour
  static const QRegularExpression font_id(QStringLiteral("fontId=\"([0-9]+)\""));
  const int font = font_id.match(heading_xf).captured(1).toInt();
  // The first piece of the split is the rest of the opening fonts tag. Once it is dropped, piece n
  // is font n.
  QStringList fonts = styles.section(QStringLiteral("<fonts"), 1)
                          .section(QStringLiteral("</fonts>"), 0, 0)
                          .split(QStringLiteral("<font>"), Qt::SkipEmptyParts);
  fonts.removeFirst();  // the count attribute
  EXPECT_TRUE(fonts.value(font).contains("<b/>")) << fonts.value(font).toStdString();
  // Data cells keep the default look.
  EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"A2\" s=")));
}

// The expected widths fit the longest text plus 2, kept between 10 and 40: barcode 20 + 2 = 22,
// name 60 + 2 cut to 40, category 18 + 2 = 20, unit 5 + 2 raised to 10. The picture column gets
// 12, although "No image" would give 10.
TEST_F(ProductExportTest, WidthsFollowTheLongestTextWithinBounds) {
  ExportTable t = table({"barcode", "name", "category", "unit", "image"});
  t.headings = {{"barcode", "Barcode"},
                {"name", "Name"},
                {"category", "A heading of 20 ch"},
                {"unit", "U"},
                {"image", "Image"}};
  t.rows = {row(QString(60, QChar(u'x')), "123", ""), row("Tea", "12345678901234567890", "")};
  const sheets::SheetTable layout = export_layout(t);
  // barcode: 20 characters; name: 60; category: its 18-character heading; unit: "piece"; image.
  EXPECT_EQ(layout.widths, (std::vector<double>{22, 40, 20, 10, 12}));
  const QString sheet = test::unzip_member(write(t), "xl/worksheets/sheet1.xml");
  // One col element may cover a run of equal columns, and this pattern yields a single width for
  // such a run. Neighbouring widths differ here, so five matches are expected.
  static const QRegularExpression col(
      QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([0-9.]+)\""));
  QStringList widths;
  // The whole part alone is compared, so a fraction added to the width on writing does not matter.
  auto it = col.globalMatch(sheet);
  while (it.hasNext()) widths << QString::number(std::floor(it.next().captured(2).toDouble()));
  EXPECT_EQ(widths, (QStringList{"22", "40", "20", "10", "12"}));
}

TEST_F(ProductExportTest, PicturesSitAtTheirCellsAndOnlyTheirRowsAreTaller) {
  // This file exists and has a picture's name but cannot be decoded. It covers a different case
  // from gone.png, which does not exist; both must end in the no-image text.
  QFile junk(file("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  ExportTable t = table({"name", "image", "barcode"});
  // Rows with a usable picture alternate with rows without one, so a height or picture placed one
  // row off would show up in the checks below.
  t.rows = {row("jpeg", "1", picture("a.jpg", "JPEG")),
            row("missing", "2", file("gone.png")),
            row("png", "3", picture("b.png", "PNG", QSize(20, 80))),
            row("unreadable", "4", file("junk.png")),
            row("bmp", "5", picture("c.bmp", "BMP")),
            row("none", "6", "")};
  const QString path = write(t);
  const QHash<QString, QString> cells = cell_texts(path);
  EXPECT_FALSE(cells.contains("B2"));  // a picture, no text
  EXPECT_EQ(cells.value("B3"), "No image");
  EXPECT_FALSE(cells.contains("B4"));
  EXPECT_EQ(cells.value("B5"), "No image");
  EXPECT_FALSE(cells.contains("B6"));
  EXPECT_EQ(cells.value("B7"), "No image");

  const QString sheet = test::unzip_member(path, "xl/worksheets/sheet1.xml");
  static const QRegularExpression tall(QStringLiteral("<row r=\"(\\d+)\"[^>]*ht=\"40\""));
  QStringList tall_rows;
  auto it = tall.globalMatch(sheet);
  while (it.hasNext()) tall_rows << it.next().captured(1);
  // Products 0, 2 and 4 have pictures; with the heading in row 1, product i is in sheet row i + 2,
  // which gives 2, 4 and 6.
  EXPECT_EQ(tall_rows, (QStringList{"2", "4", "6"}));

  const QString drawing = test::unzip_member(path, "xl/drawings/drawing1.xml");
  static const QRegularExpression anchor(QStringLiteral(
      "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>(\\d+)</xdr:row>"
      "<xdr:rowOff>0</xdr:rowOff></xdr:from>"));
  QStringList anchors;
  auto a = anchor.globalMatch(drawing);
  while (a.hasNext()) {
    const auto m = a.next();
    anchors << m.captured(1) + QLatin1Char(',') + m.captured(2);
  }
  // Drawing anchors count from 0 while cell references count from 1: column 1 is B and rows 1, 3
  // and 5 are sheet rows 2, 4 and 6.
  EXPECT_EQ(anchors, (QStringList{"1,1", "1,3", "1,5"})) << drawing.toStdString();
  // 50 x 50 pixels whatever the file's own size: 9525 EMU a pixel.
  static const QRegularExpression ext(QStringLiteral("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"/>"));
  auto e = ext.globalMatch(drawing);
  int pictures = 0;
  while (e.hasNext()) {
    const auto m = e.next();
    // 50 pixels make 476250 EMU; the tolerance of 100 is about a hundredth of a pixel and allows
    // for rounding. The 20 x 80 picture is stretched to the same square.
    EXPECT_NEAR(m.captured(1).toDouble(), 50 * 9525.0, 100);
    EXPECT_NEAR(m.captured(2).toDouble(), 50 * 9525.0, 100);
    ++pictures;
  }
  // Without this count the size checks would pass on a drawing that holds no picture at all.
  EXPECT_EQ(pictures, 3);
}

TEST_F(ProductExportTest, WithoutThePictureColumnNoPicturesAndNoTallRows) {
  ExportTable t = table({"name", "barcode"});
  // The first row has a usable picture file, so it is the hidden column, not a lack of pictures,
  // that keeps the drawing out.
  t.rows = {row("jpeg", "1", picture("a.jpg", "JPEG")), row("none", "2", "")};
  const sheets::SheetTable layout = export_layout(t);
  EXPECT_TRUE(layout.pictures.empty());
  EXPECT_TRUE(layout.row_heights.empty());
  for (const auto& cells : layout.rows) {
    for (const auto& cell : cells) EXPECT_NE(cell.text, "No image");
  }
  EXPECT_TRUE(test::unzip_member(write(t), "xl/drawings/drawing1.xml").isEmpty());
}

TEST_F(ProductExportTest, AnUnwritableFolderThrowsAndLeavesNoFile) {
  ExportTable t = table({"name"});
  t.rows = {row("Tea", "1", "")};
  // The folder does not exist, rather than being write-protected, so the test does not depend on
  // the rights of the user who runs it.
  const QString path = file("no/such/folder/out.xlsx");
  EXPECT_THROW(write_products_xlsx(export_layout(t), path), std::runtime_error);
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace pos::products
