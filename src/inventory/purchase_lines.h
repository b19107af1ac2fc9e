#pragma once
// The lines of the purchase being entered: a fixed header over a scrolling list of rows, the
// columns mirrored for right-to-left languages, each row with its Delete and Edit buttons.
// A click highlights a row, and Delete then removes it.

#include <QFrame>
#include <QList>
#include <optional>

#include "inventory/logic/purchase_line.h"
#include "ui/live_scaling.h"

class QScrollArea;
class QVBoxLayout;

namespace pos::inventory {

class PurchaseRow;

// Column keys in left-to-right order and their base widths.
inline constexpr const char* kPurchaseColumns[] = {"barcode", "name",  "qty",    "unit",
                                                   "cost",    "total", "expiry", "actions"};
inline constexpr int kPurchaseWidths[] = {160, 200, 80, 100, 110, 110, 120, 140};

class PurchaseLinesList : public QFrame {
  Q_OBJECT

 public:
  // `scale`: the page's live scaling, for the header and every row added.
  PurchaseLinesList(QWidget* parent, bool is_ltr, ScaleRegistrar scale = {});

  void add_line(const PurchaseLine& line);
  // The lines in list order, as they will be saved.
  QList<PurchaseLine> lines() const;
  int count() const { return static_cast<int>(rows_.size()); }
  void clear();

  void select_row(int index);
  std::optional<int> selected_row() const;
  void delete_row_frame(int index);
  // Takes the line out of the list and hands it to the form.
  void edit_row_frame(int index);

  PurchaseRow* row(int index) const { return rows_.value(index); }
  QWidget* header() const { return header_; }
  // Display position of each column key, left to right. The last one takes the spare width.
  QStringList display_columns() const;

 signals:
  void lines_changed();
  void edit_requested(const PurchaseLine& line);

 private:
  int index_of(const PurchaseRow* row) const;

  bool is_ltr_;
  ScaleRegistrar scale_;
  QWidget* header_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* body_layout_ = nullptr;
  QList<PurchaseRow*> rows_;
  PurchaseRow* selected_ = nullptr;
};

// One line of the list.
class PurchaseRow : public QFrame {
  Q_OBJECT

 public:
  PurchaseRow(QWidget* parent, const PurchaseLine& line, bool is_ltr,
              const ScaleRegistrar& scale = {});

  const PurchaseLine& item_data() const { return line_; }
  void set_highlighted(bool on);
  bool highlighted() const { return highlighted_; }
  // The texts of the seven cells, by column key.
  QString cell_text(const QString& key) const;
  QWidget* delete_button() const { return delete_btn_; }
  QWidget* edit_button() const { return edit_btn_; }

 signals:
  void clicked();
  void delete_pressed();
  void edit_pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PurchaseLine line_;
  QHash<QString, QWidget*> cells_;
  QWidget* delete_btn_ = nullptr;
  QWidget* edit_btn_ = nullptr;
  bool highlighted_ = false;
};

}  // namespace pos::inventory
