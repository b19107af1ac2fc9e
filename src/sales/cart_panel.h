#pragma once
// The cart panel of the sales page: title and shift buttons, the customer search and the
// product entry, the cart table with its typed lines, the summary (total, debt rows, paid and
// due-date fields) and the action buttons. The page is told of each press through a signal.

#include <QFont>
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "sales/logic/customer_lookup.h"
#include "sales/sales_tab_style.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {
class ArabicLabel;
class CustomTreeTable;
namespace sales {

class CartTable;
class CustomerSearch;

class CartPanel : public QFrame {
  Q_OBJECT

 public:
  // How the panel's widgets join the page's live scaling.
  struct ScaleHooks {
    ScaleRegistrar widget;
    // table, row height, font, header font
    std::function<void(CustomTreeTable*, int, int, int)> table;
  };

  CartPanel(QWidget* parent, int cart_width, bool is_ltr, QHash<QString, QPixmap> icons,
            ScaleHooks scale);
  ~CartPanel() override;

  CartTable& cart() const { return *cart_; }
  CustomerSearch* customer_search() const { return customer_search_; }
  QLineEdit* product_entry() const { return barcode_entry; }
  CustomTreeTable* table() const { return cart_tree; }

  // The panel's width and the cart's columns and summary rows that follow it.
  void set_cart_width(int cart_width);

  // The total of the lines; the paid field follows it until the cashier types an amount.
  void update_total();
  std::optional<double> last_total() const { return last_total_; }
  // The debt rows for the customer's account; none shown for a customer without credit.
  void show_account(const CustomerAccount& account);

  QString paid_text() const;
  void set_paid_text(const QString& text);
  QString due_date_text() const;
  // The chosen method's label, stored with the sale as it is shown.
  QString payment_label() const;
  // Its key: "cash", "card" or "credit"; empty for a label of no known method.
  QString payment_key() const;
  // A label held in another interface language is added as it was stored, with the key of the
  // method it names.
  void set_payment_label(const QString& label);
  // An empty paid and due-date field and the cash label.
  void clear_payment();
  void hide_print_button();

  // For tests.
  QLineEdit* paid_entry() const { return paid_ent; }
  QFrame* paid_row() const { return paid_field_frame; }
  QFrame* previous_debt_row() const { return prev_frame; }
  QFrame* new_debt_row() const { return new_frame; }
  QFrame* due_date_row() const { return due_date_frame; }
  QString total_text() const;
  QString previous_debt_text() const;
  QString new_debt_text() const;
  QComboBox* payment_box() const { return pay_method; }
  QPushButton* return_button() const { return return_btn; }
  QPushButton* clear_button() const { return clear_btn; }
  QPushButton* hold_button() const { return hold_btn; }
  QPushButton* print_button() const { return print_btn; }
  QPushButton* pay_button() const { return pay_btn; }
  QWidget* total_label() const;

 signals:
  void cash_register_clicked();
  void shift_history_clicked();
  void return_clicked();
  void clear_clicked();
  void hold_clicked();
  void pay_clicked();
  void print_clicked();
  // A double click on a cart line.
  void line_activated();
  // A key released in the paid field.
  void paid_edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Widens the amounts' column of the summary rows to the widest amount shown.
  void fit_figure_column();
  // The product entry's hint whole in its width: the two entries' font no larger than the hint
  // allows there, nor smaller than three quarters of what the page's scale gives them.
  void fit_entry_font();
  // The lines' and headings' font of the page's scale, or a point smaller at a time, to three
  // quarters of it at the least, while the cart's fixed width cannot hold every column whole.
  void fit_lines_font();
  // Keeps three of the lines in view, the title giving its row to them on a short panel.
  void fit_lines();
  // The height the debt rows of a credit sale would add to the summary as it stands.
  int debt_rows_room() const;
  void build_cart_panel();
  void build_cart_table(int cart_width);
  void build_summary(int cart_width);
  void build_buttons();
  std::pair<QFrame*, ArabicLabel*> _debt_row(QWidget* parent, const QString& label_text,
                                             int font_size = 13, bool bold = false,
                                             const std::optional<ColorPair>& color = {});
  void apply_column_widths(int cart_width);

  bool is_ltr;
  QHash<QString, QPixmap> icons_;
  ScaleHooks scale_;
  std::unique_ptr<CartTable> cart_;
  std::optional<double> last_total_;
  // The entries' font as the page's scale last gave it, and whether the panel is fitting it.
  std::optional<QFont> scaled_entry_font_;
  bool fitting_entry_font_ = false;
  // Cell and heading sizes: as the page's scale gave them, and as last fitted.
  std::pair<int, int> scaled_lines_font_;
  std::pair<int, int> fitted_lines_font_;
  bool fitting_lines_font_ = false;

  QVBoxLayout* cart_layout_ = nullptr;
  QVBoxLayout* summary_layout_ = nullptr;
  QLabel* cart_title_lbl = nullptr;
  QPushButton* cash_register_btn = nullptr;
  QPushButton* shift_history_btn = nullptr;
  CustomerSearch* customer_search_ = nullptr;
  QLineEdit* barcode_entry = nullptr;
  QFrame* cart_frame = nullptr;
  QWidget* title_row_ = nullptr;
  CustomTreeTable* cart_tree = nullptr;
  QFrame* summary_frame = nullptr;
  QFrame* total_row = nullptr;
  ArabicLabel* total_lbl = nullptr;
  QFrame* prev_frame = nullptr;
  ArabicLabel* prev_debt_lbl = nullptr;
  QFrame* paid_field_frame = nullptr;
  QLabel* paid_lbl = nullptr;
  QLineEdit* paid_ent = nullptr;
  QFrame* new_frame = nullptr;
  ArabicLabel* new_debt_lbl = nullptr;
  QFrame* due_date_frame = nullptr;
  QLabel* due_date_lbl = nullptr;
  QLineEdit* due_date_ent = nullptr;
  QComboBox* pay_method = nullptr;
  QFrame* btn_frame = nullptr;
  QPushButton* return_btn = nullptr;
  QPushButton* clear_btn = nullptr;
  QPushButton* hold_btn = nullptr;
  QPushButton* pay_btn = nullptr;
  QPushButton* print_btn = nullptr;
};

}  // namespace sales
}  // namespace pos
