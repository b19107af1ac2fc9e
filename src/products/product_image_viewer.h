#pragma once
// The picture of a product's unit, shrunk to fit 450 x 450 inside an in-window dialog. The
// file is read afresh at each opening; nothing is written.

#include "ui/modal_window.h"

class QLabel;

namespace pos::products {

class ProductImageViewer : public ModalWindow {
  Q_OBJECT

 public:
  static constexpr int kBox = 450;

  // `unit_key`: "piece" or "carton", shown as it is in the title. A picture that cannot be
  // read leaves the dialog empty and shows the error box.
  ProductImageViewer(QWidget* parent, const QString& path, const QString& unit_key);

  // The size the picture is shown at; empty when none could be shown.
  QSize picture_size() const;
  QLabel* picture_label() const { return picture_; }

 private:
  QLabel* picture_ = nullptr;
};

}  // namespace pos::products
