#pragma once
// The shortage list as a one-sheet workbook: the recipe line over four columns, the headings
// in the accent colour, one row per short material.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "manufacturing/logic/production.h"

namespace pos::manufacturing {

struct RequirementsSheet {
  QString sheet_name;  // the title cut to 31 characters
  bool right_to_left = false;
  QString title_line;
  QStringList headings;  // product, needed, available, shortfall
  std::vector<ShortageItem> items;
  std::array<double, 4> widths{};
};

// The texts in the interface language; `finished_name` as the recipe entry holds it.
RequirementsSheet requirements_sheet(const QString& finished_name, double quantity,
                                     const std::vector<ShortageItem>& items);

// "<title>_<name without \ / : * ? " < > |>_<yyyyMMdd_HHmmss>.xlsx"
QString requirements_file_name(const QString& finished_name, const QDateTime& now);

// Writes the workbook; throws std::runtime_error with the writer's reason. Every text goes in
// as a string cell, never as a formula.
void write_requirements_xlsx(const RequirementsSheet& sheet, const QString& path);

}  // namespace pos::manufacturing
