#pragma once
// The returns panel of the sales page inside its dialog: find the sale by number, add lines to
// return (picked from the sale's products or typed), choose a reason and confirm.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "sales/logic/returns_store.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {
class ArabicLabel;
class ModalWindow;
class SearchList;
namespace sales {

class ReturnsPanel : public QObject {
  Q_OBJECT

 public:
  // Built inside `parent`, which owns it; `overlay_frame` is the dialog closed after a return.
  ReturnsPanel(ModalWindow* parent, std::function<void()> refresh_callback,
               ModalWindow* overlay_frame);

  void create_widgets();
  void navigate_reasons(int key);

  void search_invoice();
  void on_product_key_release(int key);
  void navigate_suggestions(int key);
  void select_suggestion(const QString& name);
  void add_manual_item();
  void update_total();
  void confirm_return();

  // For tests.
  QLineEdit* invoice_field() const { return invoice_search_ent; }
  QLineEdit* product_field() const { return product_entry; }
  QLineEdit* qty_field() const { return qty_entry; }
  QComboBox* reason_field() const { return reason_combo; }
  QPushButton* add_button() const { return add_btn; }
  QPushButton* confirm_button() const { return confirm_btn; }
  QString total_text() const;
  std::optional<qint64> sale_id() const { return current_sale_id; }
  const QStringList& offered_names() const { return suggestion_list; }
  const std::vector<ReturnLine>& chosen_lines() const { return items_to_return; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int _col_pos(int i, int total) const;
  void clear_suggestions();
  void set_info(const QString& text, const QString& color);
  void style_confirm_border(int width);
  QWidget* owner() const;

  ModalWindow* parent;
  std::function<void()> refresh_callback;
  QPointer<ModalWindow> overlay_frame;
  std::vector<ReturnLine> items_to_return;
  std::optional<qint64> current_sale_id;
  // Every name of the found sale with what is left of it; the ones above 0 are offered.
  std::vector<ReturnableName> invoice_products;
  QStringList suggestion_list;
  bool is_ltr = false;
  // Keys pressed in the product entry and not yet released.
  QSet<int> product_keys_down_;
  QString SIDE_START, SIDE_END, ANCHOR_START, ANCHOR_END;
  QStringList reasons;

  QLineEdit* invoice_search_ent = nullptr;
  QPushButton* search_btn = nullptr;
  ArabicLabel* invoice_info_lbl = nullptr;
  QLineEdit* product_entry = nullptr;
  SearchList* suggestions_ = nullptr;
  QLineEdit* qty_entry = nullptr;
  QPushButton* add_btn = nullptr;
  QLabel* total_lbl = nullptr;
  QComboBox* reason_combo = nullptr;
  QLineEdit* custom_reason_ent = nullptr;
  QPushButton* confirm_btn = nullptr;
};

}  // namespace sales
}  // namespace pos
