#pragma once
// The receipt print page: printer, paper width, automatic printing, copies, logo, tax
// percentages and footer, saved together; its test button prints nothing.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "settings/logic/print_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos::settings_ui {

class SettingsTab;
class TileChoice;

class PrintSettingsPage : public QWidget {
  Q_OBJECT

 public:
  PrintSettingsPage(SettingsTab& tab, QWidget* parent);

  settings::ReceiptPrintForm form() const;
  // Reloads the printer list into the combo box, keeping the current choice.
  void refresh_printers();
  // The eight keys in one transaction; success only after the commit.
  void save_printer_settings();
  void test_printer();

  QComboBox* printer_combo() const { return printer_combo_; }
  TileChoice* paper_choice() const { return paper_size_var_; }
  TileChoice* copies_choice() const { return print_copies_var_; }

 private:
  QWidget* build_grid(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_printer_card(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_auto_print_card(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_logo_card(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_taxes_card(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_footer_card(QWidget* parent, const settings::ReceiptPrintForm& shown);
  QWidget* build_actions(QWidget* parent);

  SettingsTab& tab_;
  bool from_left_;
  QComboBox* printer_combo_ = nullptr;
  TileChoice* paper_size_var_ = nullptr;
  QCheckBox* auto_print_box_ = nullptr;
  TileChoice* print_copies_var_ = nullptr;
  QCheckBox* print_logo_box_ = nullptr;
  QLineEdit* vat_percentage_ent_ = nullptr;
  QLineEdit* stamp_duty_percentage_ent_ = nullptr;
  QLineEdit* invoice_footer_ent_ = nullptr;
};

}  // namespace pos::settings_ui
