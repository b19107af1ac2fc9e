#pragma once
// The form through which the shop offers a new part to the shared catalogue:
// its names, numbers, category, manufacturer, country, models and picture, with
// inline panels for a missing manufacturer, country or model. The country
// follows the barcode while none is chosen.

#include <QPointer>
#include <QString>
#include <functional>

#include "car_parts/logic/contributions.h"
#include "car_parts/picture_path_row.h"
#include "ui/modal_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {

class ArabicLabel;
class CarPartsCatalogTab;
class ContributionPanel;

class AddPartForm : public ModalWindow {
  Q_OBJECT

 public:
  explicit AddPartForm(CarPartsCatalogTab* page);

  // Sends the part; the button stays disabled until the answer is in.
  void submit();
  // The guess of the country from the barcode, while no country is chosen.
  void on_barcode_typed();
  void on_barcode_scanned(const QString& code);
  // Shows a hidden panel at the end of the form, or hides a shown one.
  void toggle_panel(ContributionPanel* panel);
  // Reloads a list; `select_name` is shown when the new list holds it.
  void refresh_manufacturers(const QString& select_name = QString());
  void refresh_countries(const QString& select_name = QString());

  // For tests: where the file choices come from.
  void set_file_chooser(PictureFileChooser chooser) { chooser_ = std::move(chooser); }

 private:
  QLineEdit* field(const char* name, const char* label_key);
  QWidget* button_row(const char* label_key, QWidget* field, QList<QWidget*> buttons);
  QPushButton* small_button(const char* name, const QString& text);
  void save_panel(ContributionPanel* panel);
  void open_picker(const char* title_key, const char* path, const char* list_key,
                   const char* name_field, const char* image_field,
                   std::function<void(const QString&)> on_pick);
  // The list's names in the combo, keeping what the user chose unless
  // `select_name` is listed.
  void fill_combo(QComboBox* combo, const QStringList& names, const QString& select_name);
  void set_status(const QString& text, const char* color);
  // Why a picture cannot go; "" when it can.
  static QString picture_problem_text(car_parts::PictureProblem problem);

  QPointer<CarPartsCatalogTab> page_;
  PictureFileChooser chooser_;
  QString select_label_;
  QWidget* form_ = nullptr;
  QVBoxLayout* form_column_ = nullptr;
  QLineEdit* name_ent_ = nullptr;
  QLineEdit* name_en_ent_ = nullptr;
  QLineEdit* name_fr_ent_ = nullptr;
  QLineEdit* reference_ent_ = nullptr;
  QLineEdit* barcode_ent_ = nullptr;
  QLineEdit* category_ent_ = nullptr;
  QComboBox* manufacturer_combo_ = nullptr;
  QComboBox* country_combo_ = nullptr;
  QLineEdit* models_ent_ = nullptr;
  PicturePathRow* image_row_ = nullptr;
  ContributionPanel* manufacturer_panel_ = nullptr;
  ContributionPanel* country_panel_ = nullptr;
  ContributionPanel* model_panel_ = nullptr;
  car_parts::ManufacturerList manufacturers_;
  ArabicLabel* status_label_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos
