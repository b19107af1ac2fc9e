#pragma once
// The slices of a grouped report's donut chart: at most seven (six and "Other"), each with its
// palette colour, angles and share; drawing is left to the widget.

#include <QColor>
#include <QString>
#include <array>
#include <vector>

#include "reports/logic/grouped_reports.h"

namespace pos::reports {

inline constexpr std::array<const char*, 7> kDonutPalette = {
    "#720eec", "#2ecc71", "#3498db", "#f39c12", "#e74c3c", "#1abc9c", "#95a5a6"};
inline constexpr int kDonutMaxSlices = 6;

struct DonutSlice {
  QString name;
  double amount = 0;
  QColor color;
  double start_degrees = 0;  // counter-clockwise from 3 o'clock
  double sweep_degrees = 0;  // negative: clockwise
  double percent = 0;
};

struct DonutLayout {
  std::vector<DonutSlice> slices;
  double total = 0;  // shown in the centre
};

// Up to seven rows as they are; beyond, the first six and `other_label` holding the rest. The
// first slice starts at 12 o'clock; slices run clockwise and none sweeps the whole circle.
DonutLayout donut_layout(const GroupedRows& rows, const QString& other_label);

// "42.5%".
QString percent_text(double percent);

}  // namespace pos::reports
