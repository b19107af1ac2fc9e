#include "ui/logic/column_widths.h"

#include <gtest/gtest.h>

#include <QString>
#include <numeric>

namespace pos {
namespace {

TEST(CellKinds, FiguresAreNumbersAndDatesWithAtMostOneShortUnit) {
  const struct {
    const char* text;
    CellKind kind;
  } cases[] = {
      {"1,440.00", CellKind::figure},
      {"-299,800.00", CellKind::figure},
      {"1,440.00 DZD", CellKind::figure},
      {"Datl 12.00", CellKind::figure},
      {"12.5 %", CellKind::figure},
      {"2026-12-29 16:32:05", CellKind::figure},
      {"29/12/2026", CellKind::figure},
      {"3 kg", CellKind::figure},
      {"6130000000012", CellKind::figure},
      {"(1,500.00)", CellKind::figure},
      {"", CellKind::blank},
      {"-", CellKind::blank},
      {"—", CellKind::blank},
      {"Achat", CellKind::text},
      {"Ordinateur (Directeur Général)", CellKind::text},
      {"Table 12", CellKind::text},
      {"12 kg net", CellKind::text},
      {"A4 B5", CellKind::text},
      {"1,440.00 | 500", CellKind::text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cell_kind(QString::fromUtf8(c.text)), c.kind) << c.text;
  }
}

TEST(CellKinds, ArabicFiguresAndFencedOrStruckFiguresStayFigures) {
  // Arabic-Indic digits with their separators, the currency after them, a figure fenced for a
  // right-to-left row and a struck old price.
  EXPECT_EQ(cell_kind(QString::fromUtf8("١٬٤٤٠٫٠٠ دج")), CellKind::figure);
  EXPECT_EQ(cell_kind(QString::fromUtf8("1,440.00 دج")), CellKind::figure);
  EXPECT_EQ(cell_kind(QString(QChar(0x2066)) + "940.00" + QChar(0x2069)), CellKind::figure);
  EXPECT_EQ(cell_kind(QString::fromUtf8("1\u03365\u03360\u0336")), CellKind::figure);
  EXPECT_EQ(cell_kind(QString::fromUtf8("المدير العام")), CellKind::text);
  EXPECT_EQ(cell_kind(QString::fromUtf8("كرتون 12")), CellKind::text);
}

ColumnFit figures(int need) { return {need, true}; }
ColumnFit text(int need) { return {need, false}; }

int sum(const std::vector<int>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

TEST(ColumnWidths, WeightsDecideWhileEveryColumnGetsItsNeed) {
  EXPECT_EQ(fit_column_widths({100, 300}, {figures(60), text(200)}, 400),
            (std::vector<int>{100, 300}));
  EXPECT_EQ(fit_column_widths({1, 1, 1}, {}, 100), split_widths({1, 1, 1}, 100));
  EXPECT_EQ(fit_column_widths({1, 1}, {figures(50), text(50)}, -5), (std::vector<int>{0, 0}));
}

TEST(ColumnWidths, WithRoomForEveryNeedNoColumnGetsLessAndTheRestFollowsTheWeights) {
  // By weight the amount would get 100 of its 160; the name gives it what it lacks, and the
  // other two keep their proportion.
  const std::vector<int> widths =
      fit_column_widths({100, 200, 100}, {figures(160), text(50), text(30)}, 400);
  EXPECT_EQ(widths[0], 160);
  EXPECT_EQ(sum(widths), 400);
  EXPECT_EQ(widths[1], 2 * widths[2]);
  // A text column short of its need is given it too where the room allows.
  EXPECT_EQ(fit_column_widths({300, 100}, {text(50), text(150)}, 400),
            (std::vector<int>{250, 150}));
}

TEST(ColumnWidths, ShortOfRoomTheFiguresStayWholeAndTheWidestTextGivesFirst) {
  // The French purchase log at 1366 pixels: date, user, supplier, type, purchase, payment,
  // remaining, details; 59 pixels short.
  const std::vector<ColumnFit> log = {figures(169), text(224),   text(318),   text(96),
                                      figures(75),  figures(98), figures(72), text(85)};
  std::vector<int> weights;
  for (const ColumnFit& f : log) weights.push_back(f.need);
  EXPECT_EQ(fit_column_widths(weights, log, 1078),
            (std::vector<int>{169, 224, 259, 96, 75, 98, 72, 85}));
  // Shorter still, the two widest texts come down to one level; the narrow ones stay.
  const std::vector<int> tight = fit_column_widths(weights, log, 900);
  EXPECT_EQ(sum(tight), 900);
  EXPECT_EQ(tight[0], 169);
  EXPECT_EQ(tight[4], 75);
  EXPECT_EQ(tight[5], 98);
  EXPECT_EQ(tight[6], 72);
  EXPECT_EQ(tight[3], 96);
  EXPECT_EQ(tight[7], 85);
  EXPECT_LE(std::abs(tight[1] - tight[2]), 1);
  EXPECT_LT(tight[1], 224);
}

// The French log at 1280 pixels with a long supplier: the name gives up its end first, and who
// wrote the row keeps its need; with no room for that, both come down to one level again.
TEST(ColumnWidths, AColumnThatGivesWayFirstIsCutBeforeTheOtherTexts) {
  ColumnFit supplier = text(301);
  supplier.gives_way = true;
  const std::vector<ColumnFit> log = {figures(160), text(212),   supplier,    text(135),
                                      figures(71),  figures(88), figures(71), text(82)};
  std::vector<int> weights;
  for (const ColumnFit& f : log) weights.push_back(f.need);
  EXPECT_EQ(fit_column_widths(weights, log, 992),
            (std::vector<int>{160, 212, 173, 135, 71, 88, 71, 82}));
  const std::vector<int> tight = fit_column_widths(weights, log, 800);
  EXPECT_EQ(sum(tight), 800);
  EXPECT_EQ(tight[0], 160);
  EXPECT_LE(std::abs(tight[1] - tight[2]), 1);
  EXPECT_LT(tight[1], 212);
}

TEST(ColumnWidths, FiguresWiderThanTheTableShrinkWithEverythingByTheirNeeds) {
  const std::vector<int> widths =
      fit_column_widths({1, 1, 1}, {figures(300), figures(100), text(100)}, 250);
  EXPECT_EQ(widths, (std::vector<int>{150, 50, 50}));
}

TEST(ColumnWidths, AlwaysAddUpToTheRoomAndNeverGoBelowAFigureWhereItFits) {
  const std::vector<int> weights = {37, 101, 3, 64, 12};
  const std::vector<ColumnFit> fits = {figures(41), text(77), figures(23), text(301), text(9)};
  for (int room = 60; room <= 700; room += 7) {
    SCOPED_TRACE(room);
    const std::vector<int> widths = fit_column_widths(weights, fits, room);
    EXPECT_EQ(sum(widths), room);
    for (size_t i = 0; i < fits.size(); ++i) {
      EXPECT_GE(widths[i], 0);
      if (fits[i].figures && room >= 41 + 23) {
        EXPECT_GE(widths[i], fits[i].need);
      }
    }
  }
}

}  // namespace
}  // namespace pos
