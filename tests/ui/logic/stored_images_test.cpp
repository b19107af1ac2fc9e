/*
 * Checks how a chosen picture is turned into a JPEG in the "assets" folder, and what comes back
 * when that fails. The fixture moves each of its tests into an empty temporary directory, so
 * relative names such as "logo.png" and "assets" land there. A test usually writes a source
 * picture, calls save_and_resize_image, compares the returned path with stored_image_path and then
 * inspects the stored pixels or raw JPEG bytes. The helpers at the top parse JPEG segments, work
 * out the expected quantisation table and catch standard error, where failures are reported.
 */
#include "ui/logic/stored_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/logic/picture_file.h"
#include "support/png_maker.h"

namespace pos {
namespace {

// Every test works in a fresh current directory, where "assets" is made.
class StoredImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the assertion, because TearDown runs even when SetUp fails and needs a
    // directory to go back to.
    previous_ = QDir::currentPath();
    ASSERT_TRUE(dir_.isValid());
    QDir::setCurrent(dir_.path());
  }
  // Runs before dir_ is destroyed, so the temporary directory is no longer the current one when it
  // is removed.
  void TearDown() override { QDir::setCurrent(previous_); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
  // save the test goes on with a name that has no good file behind it.
  QString write_qimage(const QString& name, const QImage& image, const char* format = "PNG") {
    EXPECT_TRUE(image.save(name, format)) << name.toStdString();
    return name;
  }
  static QImage load(const QString& path) { return QImage(path); }
  // Sorted by name, so tests can compare whole lists. A missing "assets" gives an empty list too,
  // so an empty result does not tell whether the folder was made.
  static QStringList stored_files() {
    return QDir(QStringLiteral("assets")).entryList(QDir::Files, QDir::Name);
  }

  QTemporaryDir dir_;
  QString previous_;
};

// Captures what the code prints on standard error.
class CerrCapture {
 public:
  // Swaps the stream's buffer and keeps the old one. out_ has to be declared before old_, since
  // members are built in that order and old_'s initialiser already uses out_.
  CerrCapture() : old_(std::cerr.rdbuf(out_.rdbuf())) {}
  // Puts the old buffer back before out_ is destroyed; otherwise std::cerr would write into a dead
  // buffer.
  ~CerrCapture() { std::cerr.rdbuf(old_); }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::streambuf* old_;
};

// The luminance quantisation table of a baseline JPEG file, sorted.
std::vector<int> luminance_table(const QByteArray& jpeg) {
  // Starts at 2 to skip the two-byte start-of-image marker, then walks from segment to segment.
  for (qsizetype i = 2; i + 4 < jpeg.size();) {
    if (static_cast<uchar>(jpeg[i]) != 0xFF) return {};
    const uchar marker = static_cast<uchar>(jpeg[i + 1]);
    // The length is big-endian and counts its own two bytes but not the marker's two, hence the
    // step of 2 + length to the next segment.
    const int length = (static_cast<uchar>(jpeg[i + 2]) << 8) | static_cast<uchar>(jpeg[i + 3]);
    if (marker == 0xDB) {
      // One segment may hold several tables, so this goes on until the segment ends.
      for (qsizetype p = i + 4; p < i + 2 + length;) {
        const uchar pq_tq = static_cast<uchar>(jpeg[p++]);
        std::vector<int> table;
        for (int k = 0; k < 64; ++k) table.push_back(static_cast<uchar>(jpeg[p++]));
        // The low four bits are the table's number, and table 0 is taken as luminance. The entries
        // are stored in zigzag order, so sorting lets them be compared without undoing it.
        if ((pq_tq & 0x0F) == 0) {
          std::sort(table.begin(), table.end());
          return table;
        }
      }
    }
    i += 2 + length;
  }
  return {};
}

// Scales the standard base table the way libjpeg does for a quality from 1 to 100. For 85 the
// scale is 200 - 170 = 30, so the entry 16 becomes (16 * 30 + 50) / 100 = 5 and 99 becomes 30.
std::vector<int> expected_luminance_table(int quality) {
  // clang-format off
  static const int kBase[64] = {
      16, 11, 10, 16,  24,  40,  51,  61,
      12, 12, 14, 19,  26,  58,  60,  55,
      14, 13, 16, 24,  40,  57,  69,  56,
      14, 17, 22, 29,  51,  87,  80,  62,
      18, 22, 37, 56,  68, 109, 103,  77,
      24, 35, 55, 64,  81, 104, 113,  92,
      49, 64, 78, 87, 103, 121, 120, 101,
      72, 92, 95, 98, 112, 100, 103,  99};
  // clang-format on
  const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::vector<int> out;
  // The 50 rounds to nearest, and the lower bound of 1 keeps a high quality from giving a zero
  // divisor.
  for (int v : kBase) out.push_back(std::clamp((v * scale + 50) / 100, 1, 255));
  std::sort(out.begin(), out.end());
  return out;
}

// Number of colour components in the JPEG frame header.
int jpeg_components(const QByteArray& jpeg) {
  for (qsizetype i = 2; i + 9 < jpeg.size();) {
    const uchar marker = static_cast<uchar>(jpeg[i + 1]);
    const int length = (static_cast<uchar>(jpeg[i + 2]) << 8) | static_cast<uchar>(jpeg[i + 3]);
    // 0xC0 opens a baseline frame and 0xC2 a progressive one. The count follows marker (2), length
    // (2), precision (1), height (2) and width (2), so it is at offset 9.
    if (marker == 0xC0 || marker == 0xC2) return static_cast<uchar>(jpeg[i + 9]);
    i += 2 + length;
  }
  return 0;
}

// A file that cannot be opened gives empty bytes, which the parsers above turn into an empty table
// or 0 components, so the comparison fails rather than crashes.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt writes no grey-with-alpha PNG, so this builds one: 8-bit grey + alpha, no filtering.
QByteArray grey_alpha_png(int w, int h, uchar grey, uchar alpha_left, uchar alpha_right) {
  QByteArray raw;
  for (int y = 0; y < h; ++y) {
    // Each PNG row starts with a filter byte; 0 means the row is unfiltered.
    raw += char(0);
    for (int x = 0; x < w; ++x) {
      raw += static_cast<char>(grey);
      raw += static_cast<char>(x < w / 2 ? alpha_left : alpha_right);
    }
  }
  // Colour type 4 is grey with alpha, two bytes a pixel as laid down above.
  return test::png_from_rows(w, h, 4, raw);
}

// The digest depends on the path text and not on the prefix: "photos/cat.png" gives b03f8ccea5 for
// both "product" and "carton". No file has to exist, and the ending is .jpg whatever the source's
// was.
TEST(StoredImageNames, PrefixDigestOfThePathText) {
  EXPECT_EQ(stored_image_name("photos/cat.png", "product"), "product_b03f8ccea5.jpg");
  EXPECT_EQ(stored_image_name("/tmp/x.png"), "img_0f61048ca3.jpg");
  EXPECT_EQ(stored_image_name(QStringLiteral("C:\\Users\\شادي\\صورة.png"), "part"),
            "part_ae66782cc9.jpg");
  EXPECT_EQ(stored_image_path("photos/cat.png", "carton"),
            QDir::toNativeSeparators("assets/carton_b03f8ccea5.jpg"));
}

TEST_F(StoredImagesTest, TransparentPictureBecomesWhiteBackedSquareJpeg) {
  QImage src(1024, 768, QImage::Format_ARGB32);
  src.fill(Qt::transparent);  // transparent black: a careless flattening shows it dark
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 512; ++x) src.setPixel(x, y, qRgba(220, 30, 30, 255));
  const QString source = write_qimage("logo.png", src);

  const QString stored = save_and_resize_image(source, "product");
  EXPECT_EQ(stored, stored_image_path(source, "product"));
  const QImage out = load(stored);
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out.size(), QSize(512, 512));
  // The width is halved, so the source's edge at x = 512 falls at 256 and x = 100 lies well inside
  // the red half. The bounds are loose because JPEG is lossy.
  const QColor red = out.pixelColor(100, 256);
  EXPECT_GT(red.red(), 200);
  EXPECT_LT(red.green(), 60);
  // The first sample stays 14 pixels clear of the edge, where scaling and compression mix the
  // colours.
  for (int x : {270, 400, 500}) {
    const QColor white = out.pixelColor(x, 256);
    EXPECT_GE(std::min({white.red(), white.green(), white.blue()}), 240) << x;
  }
}

TEST_F(StoredImagesTest, SizesFollowTheRequestAndJpegQualityIs85) {
  struct Case {
    const char* name;
    QSize source;
    QSize requested;
  };
  const Case cases[] = {
      {"already 512", {512, 512}, {512, 512}},
      {"enlarged", {100, 50}, {512, 512}},
      {"other size, aspect not kept", {300, 300}, {200, 100}},
  };
  for (const Case& c : cases) {
    QImage src(c.source, QImage::Format_RGB32);
    src.fill(QColor(40, 120, 200));
    const QString source = write_qimage(QString::fromLatin1(c.name) + ".jpg", src, "JPEG");
    const QString stored = save_and_resize_image(source, "img", c.requested);
    // The expected path is built without a prefix, so this also relies on "img" being the default.
    ASSERT_EQ(stored, stored_image_path(source)) << c.name;
    const QByteArray bytes = read_all(stored);
    EXPECT_EQ(QImage::fromData(bytes).size(), c.requested) << c.name;
    EXPECT_EQ(luminance_table(bytes), expected_luminance_table(85)) << c.name;
    EXPECT_EQ(jpeg_components(bytes), 3) << c.name;
  }
}

TEST_F(StoredImagesTest, EveryColourModeEndsAsRgbWithTransparencyOnWhite) {
  struct Case {
    const char* name;
    QString source;
    QColor left;  // expected left half
    QColor right;
  };
  QImage palette(64, 64, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(10, 200, 10), qRgb(10, 10, 200)});
  QImage palette_alpha(64, 64, QImage::Format_Indexed8);
  // The second entry is transparent black, so dropping the alpha would give black where white is
  // expected.
  palette_alpha.setColorTable({qRgba(10, 200, 10, 255), qRgba(0, 0, 0, 0)});
  for (QImage* img : {&palette, &palette_alpha})
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) img->setPixel(x, y, x < 32 ? 0 : 1);
  QImage grey(64, 64, QImage::Format_Grayscale8);
  grey.fill(90);
  QFile la("grey_alpha.png");
  ASSERT_TRUE(la.open(QIODevice::WriteOnly));
  la.write(grey_alpha_png(64, 64, 40, 255, 0));
  la.close();

  const Case cases[] = {
      {"palette", write_qimage("palette.png", palette), QColor(10, 200, 10), QColor(10, 10, 200)},
      {"palette with transparency", write_qimage("palette_alpha.png", palette_alpha),
       QColor(10, 200, 10), QColor(255, 255, 255)},
      {"grey", write_qimage("grey.png", grey), QColor(90, 90, 90), QColor(90, 90, 90)},
      {"grey with alpha", "grey_alpha.png", QColor(40, 40, 40), QColor(255, 255, 255)},
  };
  for (const Case& c : cases) {
    // The requested size equals the source's, so the halves still meet at x = 32.
    const QString stored = save_and_resize_image(c.source, "category", QSize(64, 64));
    ASSERT_EQ(stored, stored_image_path(c.source, "category")) << c.name;
    const QByteArray bytes = read_all(stored);
    EXPECT_EQ(jpeg_components(bytes), 3) << c.name;
    const QImage out = QImage::fromData(bytes);
    // x = 8 and x = 56 are the middles of the two halves, far from the seam; the tolerance of 12
    // allows for JPEG loss.
    for (const auto& [x, want] : {std::pair(8, c.left), std::pair(56, c.right)}) {
      const QColor got = out.pixelColor(x, 32);
      EXPECT_NEAR(got.red(), want.red(), 12) << c.name << " x=" << x;
      EXPECT_NEAR(got.green(), want.green(), 12) << c.name << " x=" << x;
      EXPECT_NEAR(got.blue(), want.blue(), 12) << c.name << " x=" << x;
    }
  }
}

TEST_F(StoredImagesTest, OneFilePerPrefixAndSourcePath) {
  QImage src(40, 40, QImage::Format_RGB32);
  src.fill(Qt::gray);
  const QString source = write_qimage("item.png", src);
  const QString first = save_and_resize_image(source, "product");
  const QString again = save_and_resize_image(source, "product");
  const QString carton = save_and_resize_image(source, "carton");
  EXPECT_EQ(first, again);
  EXPECT_NE(first, carton);
  // Three saves leave two files, "carton_" sorting before "product_". The list is read before the
  // save below, which adds a third file.
  EXPECT_EQ(stored_files(),
            QStringList({QFileInfo(carton).fileName(), QFileInfo(first).fileName()}));
  // Defaults: prefix "img", 512 x 512.
  const QString plain = save_and_resize_image(source);
  EXPECT_EQ(QFileInfo(plain).fileName(), stored_image_name(source, "img"));
  EXPECT_EQ(load(plain).size(), QSize(512, 512));
}

TEST_F(StoredImagesTest, AStoredPictureIsKeptAsItIs) {
  QImage src(40, 40, QImage::Format_RGB32);
  src.fill(Qt::darkCyan);
  const QString stored = save_and_resize_image(write_qimage("a.png", src), "product");
  const QByteArray before = read_all(stored);
  for (const char* prefix : {"product", "carton"}) {
    // A picture already in the folder comes back under its own path even when another prefix is
    // asked for.
    EXPECT_EQ(save_and_resize_image(stored, prefix), stored) << prefix;
  }
  const QString absolute = QFileInfo(stored).absoluteFilePath();
  EXPECT_EQ(save_and_resize_image(absolute, "product"), absolute);
  // Equal bytes show that the file was not encoded again, which would lose quality each time.
  EXPECT_EQ(read_all(stored), before);
  EXPECT_EQ(stored_files().size(), 1);
  EXPECT_TRUE(is_stored_image(stored));
  EXPECT_FALSE(is_stored_image("a.png"));
}

TEST_F(StoredImagesTest, NoSourceGivesEmptyTextAndNoFolder) {
  CerrCapture err;
  EXPECT_EQ(save_and_resize_image(QString()), QString());
  EXPECT_EQ(save_and_resize_image("missing.png"), QString());
  // The folder must not appear as a side effect of a call that has nothing to store.
  EXPECT_FALSE(QDir("assets").exists());
  EXPECT_EQ(err.text(), "");
}

TEST_F(StoredImagesTest, FailuresGiveTheSourceBackWithOneLine) {
  QFile text("notes.png");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  // A directory with a picture's name: the path exists but cannot be read as a file.
  QDir().mkdir("folder.png");
  QImage src(10, 10, QImage::Format_RGB32);
  src.fill(Qt::red);
  const QString good = write_qimage("good.png", src);
  struct Case {
    const char* name;
    QString source;
    QString prefix;
  };
  const Case cases[] = {
      {"not a picture", "notes.png", "product"},
      {"a folder", "folder.png", "product"},
      {"prefix leaving the folder", good, "../outside"},
  };
  for (const Case& c : cases) {
    CerrCapture err;
    EXPECT_EQ(save_and_resize_image(c.source, c.prefix), c.source) << c.name;
    const std::string line = err.text();
    // rfind with position 0 looks at the start only, so the result is 0 exactly when the line
    // begins with this text.
    EXPECT_EQ(line.rfind("Error saving image: ", 0), 0u) << c.name << ": " << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.name;
  }
  EXPECT_TRUE(stored_files().isEmpty());
  // mid(4) cuts "img_" and leaves the digest and ending, so this is the name the "../outside"
  // prefix would have produced beside "assets".
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("outside_") + stored_image_name(good).mid(4)));
}

// A picture over the budget is refused from its header or its size, before anything is decoded:
// nothing is stored, not even the source's path. A device is never read at all.
TEST_F(StoredImagesTest, PicturesOverTheBudgetAndDevicesStoreNothing) {
  QFile huge("huge.png");
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  huge.write(test::png_of_size(30000, 30000, false));
  huge.close();
  // A small picture padded past the file budget; the padding is never written out (sparse).
  QFile padded("padded.png");
  ASSERT_TRUE(padded.open(QIODevice::WriteOnly));
  padded.write(test::png_of_size(10, 10, true));
  // One byte over the limit, so the small picture is refused for its file size and not its
  // dimensions.
  ASSERT_TRUE(padded.resize(platform::kPictureBudget.max_file_bytes + 1));
  padded.close();
  struct Case {
    const char* name;
    QString source;
    bool too_large;  // else: no picture file, the empty text back
  };
  const Case cases[] = {
      {"30,000 x 30,000 pixels", "huge.png", true},
      {"a file over the budget", "padded.png", true},
      {"a device that never ends", "/dev/zero", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the try block, so the line printed before the exception arrives can still
    // be read below.
    CerrCapture err;
    if (c.too_large) {
      try {
        save_and_resize_image(c.source, "product");
        ADD_FAILURE() << "no refusal";
      } catch (const platform::PictureTooLarge& e) {
        EXPECT_FALSE(e.text().startsWith("picture_")) << e.text().toStdString();
      }
    } else {
      // Unlike the folder in the test above, a device does not get its path back.
      EXPECT_EQ(save_and_resize_image(c.source, "product"), QString());
    }
    const std::string line = err.text();
    EXPECT_EQ(line.rfind("Error saving image: ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  }
  EXPECT_TRUE(stored_files().isEmpty());
}

}  // namespace
}  // namespace pos
