#pragma once
// One result of a catalogue search: the part's picture, its name and details, and the button
// that makes it a product of the shop. Laid out from the page's start side to its end side.

#include <QFrame>
#include <QImage>

#include "car_parts/logic/catalog_client.h"

class QLabel;
class QPushButton;

namespace pos {

class ArabicLabel;

class PartCard : public QFrame {
  Q_OBJECT

 public:
  PartCard(QWidget* parent, const car_parts::CatalogPart& part, bool is_ltr);

  const car_parts::CatalogPart& part() const { return part_; }
  // Where the part's picture goes, in place of the placeholder.
  QLabel* picture_label() const { return picture_; }
  // While the part's picture is fetched for the product form.
  void set_busy(bool busy);
  bool busy() const { return busy_; }

 signals:
  void use_requested();

 private:
  car_parts::CatalogPart part_;
  QLabel* picture_ = nullptr;
  QPushButton* use_button_ = nullptr;
  bool busy_ = false;
};

}  // namespace pos
