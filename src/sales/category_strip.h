#pragma once
// The category strip above the product grid: "all", the top-up button while its plugin is on,
// and one button per category; each press is a signal to the page.

#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <optional>

#include "sales/sales_tab_style.h"

class QHBoxLayout;
class QPushButton;

namespace pos::sales {

class CategoryStrip : public QFrame {
  Q_OBJECT

 public:
  CategoryStrip(QWidget* parent, bool is_ltr, ScaleRegistrar register_scale);

  // Reads the categories again and rebuilds the buttons.
  void reload();
  // Shows or removes the top-up button as its plugin is on or off.
  void sync_flexy_button();

 signals:
  // None: every product.
  void category_chosen(std::optional<qint64> category_id);
  void flexy_clicked();

 private:
  ScaleRegistrar register_scale_;
  QHBoxLayout* layout_ = nullptr;
  QHash<QString, QPixmap> pictures_;  // by picture path
  QPointer<QPushButton> flexy_btn_;
};

}  // namespace pos::sales
