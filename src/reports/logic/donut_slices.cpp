/*
 * Turns rows, in the order given, into slices laid end to end, each starting where the one before
 * stopped.
 */
#include "reports/logic/donut_slices.h"

#include <algorithm>

#include "core/format.h"

namespace pos::reports {

DonutLayout donut_layout(const GroupedRows& rows, const QString& other_label) {
  GroupedRows entries = rows;
  // With nine rows, the last three are summed into one slice.
  if (static_cast<int>(entries.size()) > kDonutMaxSlices + 1) {
    double rest = 0;
    for (size_t i = kDonutMaxSlices; i < entries.size(); ++i) rest += entries[i].amount;
    entries.resize(kDonutMaxSlices);
    entries.push_back({other_label, rest});
  }
  DonutLayout layout;
  for (const GroupedRow& e : entries) layout.total += e.amount;
  // When all amounts are zero, dividing by 1 gives zero sweeps and shares.
  const double divisor = layout.total == 0 ? 1.0 : layout.total;
  double angle = 90;
  for (size_t i = 0; i < entries.size(); ++i) {
    DonutSlice s;
    s.name = entries[i].label;
    s.amount = entries[i].amount;
    s.color = QColor(QString::fromLatin1(kDonutPalette[i % kDonutPalette.size()]));
    s.start_degrees = angle;
    // 25 of 100 sweeps -90 degrees; a lone row's -360 becomes -359.9 while its share stays 100.
    s.sweep_degrees = std::max(-359.9, -360.0 * s.amount / divisor);
    s.percent = s.amount / divisor * 100.0;
    angle += s.sweep_degrees;
    layout.slices.push_back(s);
  }
  return layout;
}

QString percent_text(double percent) { return format_fixed(percent, 1) + QLatin1Char('%'); }

}  // namespace pos::reports
