#pragma once
// Raw materials: products marked as such, kept in the raw-materials category and off the web
// store. The list with its two repairs, and adding, editing and deleting one material.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include "manufacturing/logic/production.h"

namespace pos::manufacturing {

// The category every raw material belongs to, with its three names.
inline constexpr const char* kRawMaterialCategory = "مواد أولية";

struct RawMaterial {
  QString barcode;
  QString name;
  QString name_en;
  QString name_fr;
  double cost = 0;
  double stock = 0;
  double min_stock = 0;
  QString unit;  // as stored ("name|pieces" or a name)
  QString expiry_date;
};

// The id of the raw-materials category, created with its English and French names when
// missing, inside the caller's transaction.
qint64 raw_material_category_id(db::Connection& conn);

// Files raw materials without a category under the raw-materials category and takes raw
// materials off the web store (marking them for upload), each once; then every raw material
// by name.
std::vector<RawMaterial> load_raw_materials(const ConnectionFactory& connect);

// The unit as the list shows it: the name before "|", or `piece_text` when there is none.
QString unit_label(const QString& unit_text, const QString& piece_text);
// A quantity as an entry shows it for editing: whole numbers bare, others with the decimals.
QString plain_quantity(double value);

struct RawMaterialInput {
  QString name;
  QString barcode;
  QString cost;
  QString stock;
  QString min_stock;
  QString unit;
  QString expiry;
  QString user_name;   // empty: kDefaultUserName
  QString piece_text;  // the unit stored when none is typed
};

enum class RawMaterialRefusal {
  NameRequired,
  BarcodeRequired,
  InvalidNumber,
  InvalidExpiry,
  BarcodeExists,
};

std::optional<RawMaterialRefusal> add_raw_material(const ConnectionFactory& connect,
                                                   const RawMaterialInput& input);

// The material was gone when it was to be changed.
class RawMaterialGone : public std::runtime_error {
 public:
  explicit RawMaterialGone(const QString& barcode);
};

// Edits by the barcode the dialog opened; stock and minimum are written only when their texts
// differ from what the dialog showed, so runs and sales made meanwhile are kept.
std::optional<RawMaterialRefusal> update_raw_material(const ConnectionFactory& connect,
                                                      const QString& barcode,
                                                      const RawMaterialInput& input,
                                                      const QString& shown_stock,
                                                      const QString& shown_min_stock);

// Active recipes that use the material, by their menu captions.
QStringList recipes_using_material(db::Connection& conn, const QString& barcode);

// Deletes the material with its log row and a tombstone, so the next pull does not bring it
// back. Throws RawMaterialGone when it is already gone.
void delete_raw_material(const ConnectionFactory& connect, const QString& barcode,
                         const QString& name, const QString& user_name);

}  // namespace pos::manufacturing
