#pragma once
// The barcode-label page: label type, printer, copies, sizes, content and printer language,
// stored apart from the receipt settings; its test button prints nothing.

#include <QString>
#include <QWidget>

#include "settings/logic/print_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pos::settings_ui {

class SettingsTab;
class TileChoice;

class BarcodeSettingsPage : public QWidget {
  Q_OBJECT

 public:
  BarcodeSettingsPage(SettingsTab& tab, QWidget* parent);

  settings::LabelPrintForm form() const;
  void refresh_barcode_printers();
  // The nine keys in one transaction; a failure is shown and nothing is stored.
  void save_barcode_settings();
  void test_barcode_print();

  QString placeholder() const { return placeholder_; }
  QComboBox* printer_combo() const { return barcode_printer_combo_; }
  TileChoice* type_choice() const { return barcode_type_var_; }
  TileChoice* language_choice() const { return printer_language_var_; }

 private:
  QWidget* build_grid(QWidget* parent, const settings::LabelPrintForm& shown);
  QWidget* build_printer_card(QWidget* parent, const settings::LabelPrintForm& shown);
  QWidget* build_dims_card(QWidget* parent, const settings::LabelPrintForm& shown);
  QWidget* build_content_card(QWidget* parent, const settings::LabelPrintForm& shown);
  QWidget* build_language_card(QWidget* parent, const settings::LabelPrintForm& shown);
  QWidget* build_actions(QWidget* parent);
  QLineEdit* dim_field(QWidget* parent, const QString& label_text, const QString& name,
                       const QString& default_val);

  SettingsTab& tab_;
  bool from_left_;
  QString placeholder_;
  TileChoice* barcode_type_var_ = nullptr;
  QComboBox* barcode_printer_combo_ = nullptr;
  QLineEdit* barcode_copies_ent_ = nullptr;
  QLineEdit* barcode_gap_ent_ = nullptr;
  QLineEdit* barcode_height_ = nullptr;
  QLineEdit* barcode_width_ = nullptr;
  QCheckBox* print_price_checkbox_ = nullptr;
  QCheckBox* print_name_checkbox_ = nullptr;
  TileChoice* printer_language_var_ = nullptr;
};

}  // namespace pos::settings_ui
