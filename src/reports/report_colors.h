#pragma once
// The fill of the reports' frames and cards, in both modes; what is drawn on one (a donut) takes
// it as its ground, so it never stands on a square of its own.

#include "ui/colors.h"

namespace pos::reports {

inline const ColorPair kReportFill("white", "#242424");

}  // namespace pos::reports
