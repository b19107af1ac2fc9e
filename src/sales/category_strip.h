#pragma once
// The category strip above the product grid: "all", the top-up button while its plugin is on,
// and one button per category; each press is a signal to the page.

#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "sales/sales_tab_style.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

namespace pos::sales {

class CategoryStrip : public QFrame {
  Q_OBJECT

 public:
  CategoryStrip(QWidget* parent, bool is_ltr, ScaleRegistrar register_scale);

  // Reads the categories again and rebuilds the buttons; the lit one stays lit.
  void reload();
  // Lights the button of what the grid shows: the category, or "all" for none. A typed search
  // belongs to no button: none is lit.
  void light(std::optional<qint64> category_id);
  void light_none();
  // The lit button's category (none inside for "all"); none when no button is lit.
  std::optional<std::optional<qint64>> lit() const { return lit_; }
  // The button of a category (none: "all"); null when the strip has none.
  QAbstractButton* button_of(std::optional<qint64> category_id) const;
  // Shows or removes the top-up button as its plugin is on or off.
  void sync_flexy_button();

 signals:
  // None: every product.
  void category_chosen(std::optional<qint64> category_id);
  void flexy_clicked();

 private:
  // Gives each button the look of its state: the lit one, or its own.
  void paint_lit();

  ScaleRegistrar register_scale_;
  QHBoxLayout* layout_ = nullptr;
  QHash<QString, QPixmap> pictures_;  // by picture path
  QPointer<QPushButton> flexy_btn_;
  // The buttons by category (none: "all"), and whether each has a picture (its own look).
  std::vector<std::pair<std::optional<qint64>, QPointer<QAbstractButton>>> buttons_;
  QHash<QAbstractButton*, bool> with_picture_;
  std::optional<std::optional<qint64>> lit_{std::optional<qint64>()};
};

}  // namespace pos::sales
