#pragma once
// The sales page's keyboard. The keys of the product entry and the cart table are read here
// ahead of the widgets: Enter scans or takes the highlighted card, the arrows move over the
// cards or the cart lines, "+" and "-" step the selected line, Ctrl+1..9 quick-add a card.
// The window-wide keys (F1..F5, F12) live on the page, so they act only while it is shown
// and die with it; none of them, nor any key here, acts while a dialog is open over the page.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QShortcut;

namespace pos {
class CustomTreeTable;
namespace sales {

class CartFlow;
class CartPanel;
class CheckoutFlow;
class CustomerSearch;
class ProductGrid;

class SalesKeys : public QObject {
  Q_OBJECT

 public:
  SalesKeys(QWidget* page, CartPanel* panel, ProductGrid* grid, CartFlow* cart,
            CheckoutFlow* checkout);

  // (Re)makes the window-wide keys on the page.
  void bind_global_shortcuts();

 signals:
  void returns_requested();
  // The entry's text changed meaning: the grid should list for it.
  void search_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool filter_event(QObject* watched, QEvent* event);
  bool entry_overrides_shortcut(QObject* watched, QKeyEvent* event) const;
  bool barcode_key_press(QKeyEvent* event);
  bool cart_key_press(QKeyEvent* event);

  // The product entry.
  bool on_return_pressed();
  void on_barcode_scan();
  void on_barcode_key_release();

  // The cards: the highlight moves by `step` cards; `sideways` keeps the entry's cursor at
  // its end.
  void navigate_products(int step, bool sideways);
  void select_product_and_input_qty();
  void add_nth_product(int n);
  void show_shortcuts_help();

  QWidget* page_;
  CartFlow* cart_;
  CheckoutFlow* checkout_;
  ProductGrid* grid_;
  CustomerSearch* customer_search_;
  QLineEdit* entry_;
  CustomTreeTable* table_;
  // Its body as it was when watched: the filter compares against it, never calls into the table,
  // which still sends events while it is being destroyed.
  QObject* table_body_ = nullptr;
  QString last_search_query_;
  std::vector<QPointer<QShortcut>> global_shortcuts_;
};

}  // namespace sales
}  // namespace pos
