#pragma once
// Small rules of the product form that need no window: the carton unit text, the derived carton
// quantities and the category list the form offers.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace pos::products {

// The unit text "name|pieces" split at its first "|"; without one the whole text is the name
// and the count is "1". Neither part is trimmed.
struct UnitText {
  QString name;
  QString count;
};
UnitText split_unit(const QString& unit);

// The carton stock and minimum, as format_amount_plain writes them, derived from the piece
// stock and minimum (empty: 0) and the pieces per carton (empty: 1); nullopt when a text is no
// number or the count is not positive.
std::optional<std::pair<QString, QString>> carton_quantities(const QString& stock,
                                                             const QString& min_stock,
                                                             const QString& count);

// A category's display name to its id, in insertion order: the host page's mapping, which the
// editor extends in place.
class CategoryDisplayMap {
 public:
  QStringList keys() const;
  std::optional<qint64> id(const QString& display) const;
  bool contains(const QString& display) const { return id(display).has_value(); }
  bool has_id(qint64 id) const;
  // Replaces the id of a known name in its place; appends a new name.
  void set(const QString& display, qint64 id);
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::pair<QString, qint64>> items_;
};
using CategoryIdMap = QHash<qint64, QString>;

struct EditorCategory {
  qint64 id = 0;
  QString name, name_en, name_fr;
};

// Every category the form may offer (the raw-materials category and unnamed rows left out), in
// the database's order. Database errors reach the caller.
std::vector<EditorCategory> list_editor_categories();
// The category's name in the interface language, its `name` when it has none there.
QString category_display_name(const EditorCategory& category, const QString& lang);
// The stored `name` of a category; nullopt when there is no such row or it is unnamed.
std::optional<QString> category_name_by_id(qint64 id);
// The id of the category named exactly `name`, inserting a row that holds only the name when
// there is none (committed). Database errors reach the caller.
qint64 find_or_create_category(const QString& name);

}  // namespace pos::products
