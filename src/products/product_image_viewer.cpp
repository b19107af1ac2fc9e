/*
 * Loads a picture within a size budget, shrinks it if needed and places it centred in the dialog,
 * all in the constructor. When loading throws, the constructor shows the error and returns before
 * the label exists, so picture_ stays null and picture_size has to test it.
 */
#include "products/product_image_viewer.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "ui/message_box.h"

namespace pos::products {

ProductImageViewer::ProductImageViewer(QWidget* parent, const QString& path,
                                       const QString& unit_key)
    : ModalWindow(parent, _(QStringLiteral("pt_product_image_title"), {_(unit_key)}), 500, 500) {
  QImage image;
  try {
    image = platform::load_picture(path, platform::kPictureBudget);
  } catch (const platform::PictureTooLarge& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("pt_cannot_display_image"), {e.text()}));
    return;
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("pt_cannot_display_image"), {QString::fromUtf8(e.what())}));
    return;
  }
  // Only ever shrinks, keeping the proportions: 900 x 600 becomes 450 x 300, while 200 x 100 stays
  // as it is.
  if (image.width() > kBox || image.height() > kBox)
    image = image.scaled(kBox, kBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  auto* frame = new QWidget(this);
  auto* frame_layout = new QVBoxLayout(frame);
  frame_layout->setContentsMargins(10, 10, 10, 10);
  picture_ = new QLabel(frame);
  picture_->setObjectName(QStringLiteral("product_picture"));
  picture_->setAlignment(Qt::AlignCenter);
  // The same light grey in both modes: pictures are judged against it.
  picture_->setStyleSheet(QStringLiteral("QLabel#product_picture { background: #f0f0f0; }"));
  picture_->setPixmap(QPixmap::fromImage(image));
  // A label's minimum size otherwise follows its pixmap, which would keep the layout from getting
  // smaller than the picture.
  picture_->setMinimumSize(1, 1);
  frame_layout->addWidget(picture_, 1);
  content_layout()->addWidget(frame, 1);
}

QSize ProductImageViewer::picture_size() const {
  return picture_ ? picture_->pixmap().size() : QSize();
}

}  // namespace pos::products
