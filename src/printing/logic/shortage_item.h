#pragma once
// One short material of a production run, as the shortage list prints it and the workbook
// writes it.

#include <QString>

namespace pos::printing {

struct ShortageItem {
  QString name;  // the stored name
  double needed = 0;
  double stock = 0;
  double shortfall = 0;
};

}  // namespace pos::printing
