#pragma once
// Reads and writes of one product for the product editor: the row it loads, the checks and the
// write of a save, and the delete with its tombstone. Every write carries its activity-log row
// in the same transaction.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/db.h"
#include "core/user.h"

namespace pos::products {

// A stored product as the editor opens it. Texts read empty and numbers 0 where nothing is
// stored (a number column holding text that is no number reads 0 too); switches are off.
struct StoredProduct {
  QString barcode, name, name_en, name_fr;
  std::optional<QString> unit;  // none stored: the editor's own default
  std::optional<qint64> category_id;
  QString image_path, carton_image, location, expiry_date, unit_en, unit_fr;
  double cost = 0, price = 0, price_special = 0, price_wholesale = 0, price_semi_wholesale = 0;
  double stock = 0, discounted_price = 0;
  std::optional<double> min_stock;  // none stored: the editor shows 5
  double carton_cost = 0, carton_price = 0, carton_price_special = 0, carton_price_wholesale = 0,
         carton_price_semi_wholesale = 0, carton_stock = 0, carton_min_stock = 0,
         carton_discounted_price = 0;
  bool is_pinned = false, show_on_website = false, show_price_on_website = false;
  bool is_discounted = false, can_sell_carton = false, carton_is_discounted = false;
  bool is_raw_material = false, show_expiry_on_website = false;
};

// The product with that barcode; nullopt when there is none. Database errors reach the caller.
std::optional<StoredProduct> load_product_for_edit(const QString& barcode);

// "name", "name_en" or "name_fr": the name column of a language ("ar" for any other code).
QString name_column(const QString& lang);

// The form as typed; texts are untrimmed, numbers unparsed.
struct ProductForm {
  QString language = QStringLiteral("ar");  // the language of `name`
  QString barcode;
  QString name;                         // the main name field
  QHash<QString, QString> other_names;  // the languages tab: code -> name
  QString cost, price_special, price_wholesale, price_semi_wholesale, price;
  QString stock, min_stock;
  std::optional<qint64> category_id;  // none: the category text names no category
  QString image_path;
  QString location;
  QString unit_name, unit_count;
  bool can_sell_carton = false;
  QString carton_cost, carton_price_special, carton_price_wholesale, carton_price_semi_wholesale,
      carton_price, carton_stock, carton_min_stock;
  QString carton_image;
  bool is_pinned = false;
  bool is_raw_material = false;
  bool show_on_website = true;
  bool show_price_on_website = true;
  bool is_discounted = false;
  QString discounted_price;
  bool carton_is_discounted = false;
  QString carton_discounted_price;
  QString expiry_date;
  bool show_expiry_on_website = false;
  QString unit_en, unit_fr;
};

// What an edit started from: the loaded row's key, names and pictures, and the quantity texts
// the form showed when it opened.
struct EditTarget {
  QString barcode;
  QString name;              // the loaded `name`
  QString name_in_language;  // the loaded name column of the form's language
  QString image_path, carton_image;
  QString stock, min_stock, carton_stock, carton_min_stock;
};

// The target of a loaded product, with the quantities as format_amount_plain shows them.
EditTarget edit_target_of(const StoredProduct& product, const QString& lang);

enum class SaveStatus {
  saved,
  missing_barcode_or_name,  // trimmed barcode or main name empty
  missing_category,
  barcode_taken,  // `detail`: the other product's name
  name_taken,     // `detail`: the other product's barcode
  bad_expiry,
  bad_number,  // `detail`: the label key of the field
  not_found,   // the edited row no longer exists; nothing was written
  failed,      // database error; `detail`: its text
};

struct SaveResult {
  SaveStatus status = SaveStatus::failed;
  QString detail;
  // As written, when saved.
  QString barcode, name, name_en, name_fr, image_path, carton_image;
};

// Checks and writes the product: adds it when `edit` is none, else updates the row `edit`
// loaded. Pictures that changed are stored through save_and_resize_image. The quantities are
// written only where their field differs from the value shown at opening, so sales made
// meanwhile are kept. Never throws.
SaveResult save_product(const ProductForm& form, const std::optional<EditTarget>& edit,
                        const UserData* user);

enum class DeleteStatus { deleted, not_found, failed };
struct DeleteResult {
  DeleteStatus status = DeleteStatus::failed;
  QString error;
};

// Deletes the product, leaves a tombstone for the cloud and logs it, in one transaction.
// Never throws.
DeleteResult delete_product(const QString& barcode, const QString& name, const UserData* user);

// The name the activity log is given for the employee.
QString activity_user_name(const UserData* user);

// A number field's value: empty is 0; surrounding white space and Arabic-Indic digits allowed;
// anything else (blank text included) is nullopt.
std::optional<double> field_number(const QString& text);

}  // namespace pos::products
