/*
 * Checks barcode reading and the scan loop without a camera or real waiting. Drawn pictures go
 * straight to read_barcode, and code_text and fit_within are tried on tables of values. The loop
 * tests hand run_scan_loop a scripted frame source, a stop flag and a fake clock, then look at the
 * result, the sizes shown and the counts of reads and releases. The loop changes both the source
 * and the clock, so each run needs fresh ones.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <deque>
#include <stdexcept>

#include "barcode_pictures.h"
#include "car_parts/logic/barcode_reader.h"
#include "car_parts/logic/scan_loop.h"

namespace pos::car_parts {
namespace {

using namespace std::chrono_literals;

// The EAN-13 text must come back with all thirteen digits, check digit included. A frame without a
// code and a null image both give nullopt.
TEST(BarcodeReaderTest, ReadsEachKindOfCodeFromTheFramesLuminance) {
  const QString ean = test::ean13_with_check("613000123456");
  struct Case {
    const char* what;
    QImage picture;
    std::optional<QString> code;
  } const cases[] = {
      {"EAN-13", test::ean13_picture("613000123456"), ean},
      // Blue ink is dark to the eye but as bright as the paper in the blue channel.
      {"EAN-13 in blue", test::ean13_picture("613000123456", QColor(0, 0, 255)), ean},
      {"Code 128", test::code128_picture("PART-42 x"), QString("PART-42 x")},
      {"QR", test::qr_picture("https://parts.example/é?q=1"),
       QString("https://parts.example/é?q=1")},
      {"QR in a camera frame", test::frame_with(test::qr_picture("F-17"), QSize(640, 480)),
       QString("F-17")},
      {"no code", test::blank_frame(QSize(320, 240)), std::nullopt},
      {"no picture", QImage(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_barcode(c.picture), c.code) << c.what;
}

TEST(BarcodeReaderTest, AFrameWithTwoCodesGivesOneOfThem) {
  // The codes must not overlap: the first is 345 pixels wide and ends at x = 365, the second
  // starts at 560 and ends at 923, inside the 1000.
  QImage frame = test::blank_frame(QSize(1000, 300));
  QPainter painter(&frame);
  painter.drawImage(20, 60, test::ean13_picture("613000123456"));
  painter.drawImage(560, 60, test::code128_picture("SECOND"));
  painter.end();
  const std::optional<QString> code = read_barcode(frame);
  ASSERT_TRUE(code);
  EXPECT_TRUE(*code == test::ean13_with_check("613000123456") || *code == "SECOND")
      << code->toStdString();
}

TEST(BarcodeReaderTest, ACodesBytesAreReadAsUtf8WithoutTheBytesThatAreNot) {
  // Several literals are split because a hex escape swallows all hex digits after it: "\xfe"
  // followed directly by C would be read as a single escape.
  struct Case {
    QByteArray bytes;
    QString text;
  } const cases[] = {
      {"6130001", "6130001"},
      {"AB\xff\xfe"
       "C\xc3\xa9",
       "ABCé"},
      {"a\xf0\x9f\x93\xb7"
       "b",
       "a📷b"},
      {"\xc3", ""},  // cut at the end
      {"\xe2\x82"
       "x",
       "x"},                     // cut in the middle
      {"\xc0\xaf", ""},          // an overlong "/"
      {"\xed\xa0\x80", ""},      // a surrogate
      {"\xf4\x90\x80\x80", ""},  // beyond U+10FFFF
      {"\x80"
       "1\xbf",
       "1"},  // stray continuation bytes
  };
  // The message shows the bytes in hex, since many of them have no printable form.
  for (const Case& c : cases) EXPECT_EQ(code_text(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(BarcodeReaderTest, AQrCodesStrayByteIsDroppedNotGuessedAsAnotherCharacterSet) {
  EXPECT_EQ(read_barcode(test::qr_picture("AB\xff\xfe"
                                          "C\xc3\xa9")),
            QString("ABCé"));
  // A code was found but none of its bytes survive, so the result is an empty string and not
  // nullopt.
  EXPECT_EQ(read_barcode(test::qr_picture("\xff\xfe")), QString(""));
}

TEST(BarcodeReaderTest, FramesShrinkToFitKeepingTheirShape) {
  // The smaller of the two ratios scales both sides, with rounding: 1280x720 shrinks by 440 /
  // 1280, and 720 becomes 247.5, so 248. A size that already fits is not enlarged, and a side does
  // not fall below one pixel, as 5000x2 shows.
  struct Case {
    QSize size, box, fitted;
  } const cases[] = {
      {{1280, 720}, {440, 330}, {440, 248}}, {{320, 240}, {440, 330}, {320, 240}},
      {{440, 330}, {440, 330}, {440, 330}},  {{330, 1000}, {440, 330}, {109, 330}},
      {{300, 150}, {56, 56}, {56, 28}},      {{40, 40}, {56, 56}, {40, 40}},
      {{5000, 2}, {440, 330}, {440, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_within(c.size, c.box), c.fitted) << c.size.width();
}

// Frames in the order the test gives them; none once they run out. A read may also ask the loop
// to stop, as a close that comes while a frame is being read.
class ListedFrames : public FrameSource {
 public:
  // A default Read has no frame and stands for a failed read.
  struct Read {
    std::optional<QImage> frame;
    bool stop_after = false;
  };
  explicit ListedFrames(std::deque<Read> reads) : reads_(std::move(reads)) {}
  std::optional<QImage> read(std::chrono::milliseconds) override {
    // Counted before anything else, so reads that throw or find nothing count too. The timeout is
    // ignored: a failed read returns at once and takes no fake time.
    ++reads;
    if (throw_on_read) throw std::runtime_error("camera gone");
    if (reads_.empty()) return std::nullopt;
    // Copied out first, because pop_front destroys the element.
    Read next = reads_.front();
    reads_.pop_front();
    // Raised before the frame is handed over, so the loop gets this frame with the stop already
    // asked for.
    if (next.stop_after) stop = true;
    return next.frame;
  }
  void release() override { ++releases; }

  int reads = 0;
  int releases = 0;
  bool stop = false;
  bool throw_on_read = false;

 private:
  std::deque<Read> reads_;
};

// Time moves only by the loop's own pauses, or by what a read adds.
struct FakeTime {
  std::chrono::steady_clock::time_point now{};
  std::vector<std::chrono::milliseconds> pauses;
  // Both functions capture this, so the FakeTime must stay in place and outlive the loop that uses
  // its clock.
  LoopClock clock() {
    return {[this] { return now; },
            [this](std::chrono::milliseconds pause) {
              pauses.push_back(pause);
              now += pause;
            }};
  }
};

struct LoopRun {
  ScanResult result;
  std::vector<QSize> shown;
};

// Joins the source, its stop flag and the fake clock to the loop. Shown frames are kept as sizes,
// which is enough to check the fitting. If the loop throws, the counts can still be read from the
// caller's frames.
LoopRun run(ListedFrames& frames, FakeTime& time) {
  LoopRun out;
  out.result = run_scan_loop(
      frames, [&] { return frames.stop; }, [&](QImage shown) { out.shown.push_back(shown.size()); },
      time.clock());
  return out;
}

TEST(ScanLoopTest, TheFirstFrameWithACodeEndsTheLoopAndIsNotShown) {
  const QImage code = test::frame_with(test::code128_picture("A-1"), QSize(640, 480));
  ListedFrames frames({{test::blank_frame({1280, 720})},
                       {test::blank_frame({320, 240})},
                       {test::frame_with(test::qr_picture("two"), QSize(640, 480))},
                       {code}});
  FakeTime time;
  const LoopRun out = run(frames, time);
  EXPECT_EQ(out.result.end, ScanEnd::Found);
  EXPECT_EQ(out.result.code, "two");
  // The first frame arrives shrunk and the second as it was; the frame with the code adds no
  // entry. Three reads show that the fourth frame was left alone.
  EXPECT_EQ(out.shown, (std::vector<QSize>{{440, 248}, {320, 240}}));
  EXPECT_EQ(frames.releases, 1);
  EXPECT_EQ(frames.reads, 3);
}

// The second read returns a readable code and raises the stop in the same call. The result must be
// Stopped with an empty code, and the third frame must stay unread.
TEST(ScanLoopTest, AStopWinsOverACodeReadAfterIt) {
  ListedFrames frames({{test::blank_frame({320, 240})},
                       {test::ean13_picture("613000123456"), true},
                       {test::ean13_picture("613000123456")}});
  FakeTime time;
  const LoopRun out = run(frames, time);
  EXPECT_EQ(out.result.end, ScanEnd::Stopped);
  EXPECT_EQ(out.result.code, "");
  EXPECT_EQ(frames.reads, 2);
  EXPECT_EQ(frames.releases, 1);
}

TEST(ScanLoopTest, NoFrameForTwoSecondsMeansNoCameraWithAPauseAfterEachFailedRead) {
  struct Case {
    const char* what;
    std::deque<ListedFrames::Read> reads;
    ScanEnd end;
  };
  // 50 failed reads are 1.5 s of pauses: a frame in between starts the two seconds again.
  std::deque<ListedFrames::Read> gap_then_code(50, ListedFrames::Read{});
  // Without the new start the two gaps would add up to 3 s, and the loop would give up before the
  // code at the end.
  gap_then_code.push_back({test::blank_frame({320, 240})});
  gap_then_code.insert(gap_then_code.end(), 50, ListedFrames::Read{});
  gap_then_code.push_back({test::ean13_picture("613000123456")});
  const Case cases[] = {
      {"a camera that never sends", {}, ScanEnd::NoCamera},
      {"a camera that stops sending", {{test::blank_frame({320, 240})}}, ScanEnd::NoCamera},
      {"short gaps", gap_then_code, ScanEnd::Found},
  };
  for (const Case& c : cases) {
    ListedFrames frames(c.reads);
    FakeTime time;
    const LoopRun out = run(frames, time);
    EXPECT_EQ(out.result.end, c.end) << c.what;
    EXPECT_EQ(frames.releases, 1) << c.what;
    for (const auto pause : time.pauses) EXPECT_EQ(pause, 30ms) << c.what;
    if (c.end == ScanEnd::NoCamera) {
      // 67 pauses of 30 ms pass 2 s; every failed read but the last waits.
      EXPECT_EQ(time.pauses.size(), 67u) << c.what;
      // Reads that bring a frame come on top of the 68 failed ones: 68 in all for the empty list,
      // 69 when one frame comes first. 66 pauses would be 1.98 s, just short of the limit.
      EXPECT_EQ(frames.reads, static_cast<int>(c.reads.size()) + 68) << c.what;
    }
  }
}

// The error must reach the caller as it was thrown, with the camera released exactly once on the
// way.
TEST(ScanLoopTest, AReadThatFailsWithAnErrorStillReleasesTheCamera) {
  ListedFrames frames({});
  frames.throw_on_read = true;
  FakeTime time;
  EXPECT_THROW(run(frames, time), std::runtime_error);
  EXPECT_EQ(frames.releases, 1);
}

// put returns true when the box was empty and false when it replaced a waiting frame. take empties
// the box, so the next put gives true again.
TEST(FrameMailboxTest, OneFrameWaitsAndANewerOneTakesItsPlace) {
  FrameMailbox box;
  EXPECT_TRUE(box.put(test::blank_frame({10, 10})));
  EXPECT_FALSE(box.put(test::blank_frame({20, 20})));
  const std::optional<QImage> waiting = box.take();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->size(), QSize(20, 20));
  EXPECT_FALSE(box.take());
  EXPECT_TRUE(box.put(test::blank_frame({30, 30})));
}

}  // namespace
}  // namespace pos::car_parts
