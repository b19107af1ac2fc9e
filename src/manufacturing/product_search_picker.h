#pragma once
// A search field with a list of up to six matching products drawn under it inside the window.
// The list never takes the focus: typing goes on in the field, Up and Down move the highlight,
// Return or a click picks.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "manufacturing/logic/recipes.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pos::manufacturing {

class ProductSearchPicker : public QObject {
  Q_OBJECT

 public:
  using OnSelect = std::function<void(const ProductSearchRow&)>;

  // The field is made inside `parent` (the caller places it); the list is drawn in the field's
  // window.
  ProductSearchPicker(QWidget* parent, const QString& placeholder, int width, OnSelect on_select,
                      bool raw_material_only);
  ~ProductSearchPicker() override;

  QLineEdit* entry() const { return entry_; }
  const std::optional<ProductSearchRow>& get_selected() const { return selected_row_; }
  // Shows a product loaded from elsewhere as the pick, without searching.
  void set_selected(const ProductSearchRow& row, const QString& shown_text);
  // Puts a product's name in the field, without searching: a name longer than the field shows
  // from its start, the rest reached by moving in it.
  void show_name(const QString& name);

  // The list as it stands, for tests.
  bool list_open() const;
  int highlighted() const { return selected_idx_; }
  const std::vector<ProductSearchRow>& results() const { return results_; }
  QList<QPushButton*> row_buttons() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_key_release(int key);
  void handle_nav_keys(int key);
  void open_list();
  void refresh_ui();
  void select(const ProductSearchRow& row);
  void close_list();

  QLineEdit* entry_ = nullptr;
  QPointer<QFrame> list_;
  OnSelect on_select_;
  bool raw_material_only_ = false;
  std::vector<ProductSearchRow> results_;
  int selected_idx_ = -1;
  std::optional<ProductSearchRow> selected_row_;
};

}  // namespace pos::manufacturing
