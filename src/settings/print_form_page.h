#pragma once
// What the receipt and the label pages share: the title row, the two-column grid of cards, the
// printer card, and the answers of their save and test buttons.

#include <QString>
#include <QStringList>
#include <vector>

#include "settings/logic/print_settings.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace pos::settings_ui {

class TextLabel;

// The page's title and icon from the start side.
struct PageTitle {
  QWidget* row = nullptr;
  TextLabel* title = nullptr;
  TextLabel* icon = nullptr;
};
PageTitle page_title_row(const QString& title, const QString& icon, bool from_left,
                         QWidget* parent);

// A grid of cards in two equal columns, kept in every language; `bottom` below the last row.
QGridLayout* card_grid(QWidget* frame, int bottom);

// A card with an editable printer list (under `first_item` when given) and its refresh button.
struct PrinterCard {
  QFrame* card = nullptr;
  QComboBox* combo = nullptr;
  QPushButton* refresh = nullptr;
};
struct PrinterCardSpec {
  QString title;
  QString combo_name;
  QString refresh_name;
  QStringList printers;
  QString current;
  QString first_item;  // empty: none
  int title_gap = 0;   // between the title and the list
};
PrinterCard printer_card(const PrinterCardSpec& spec, bool from_left, QWidget* parent);

// Stores a page's values in one transaction and says so: `saved_key` on success, the error
// otherwise. True when stored.
bool save_print_page(QWidget* window, settings::SettingsPageCache& cache,
                     const std::vector<settings::SettingValue>& values, const QString& saved_key);

// A test button's answer: a warning when nothing can be tried, else the summary.
void show_test_summary(QWidget* window, const settings::TestSummary& summary);

}  // namespace pos::settings_ui
