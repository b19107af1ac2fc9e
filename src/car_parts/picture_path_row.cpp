#include "car_parts/picture_path_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/save_dialog.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos {

QString choose_picture_file() {
  return ask_open_path(nullptr, QString(),
                       image_files_filter(QStringLiteral("*.jpg *.png *.jpeg *.gif *.bmp")));
}

PicturePathRow::PicturePathRow(QWidget* parent, bool is_ltr, int font_size, int button_width,
                               int height, const PictureFileChooser* chooser)
    : QWidget(parent), chooser_(chooser) {
  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("picture_entry"));
  entry_->setFont(cairo_font(font_size));
  ui_style::hold_height(entry_, height);
  entry_->setPlaceholderText(_(QStringLiteral("car_parts_catalog_path_or_url_placeholder")));
  entry_->setProperty("pos_elides", true);
  apply_text_direction(entry_);
  browse_ = new QPushButton(ui::caption(_(QStringLiteral("inv_choose_image_short"))), this);
  browse_->setObjectName(QStringLiteral("browse_btn"));
  browse_->setFont(cairo_font(font_size + 1));
  ui_style::hold_height(browse_, height);
  browse_->setMinimumWidth(button_width);
  apply_text_direction(browse_);
  connect(browse_, &QPushButton::clicked, this, &PicturePathRow::browse);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The entry keeps its gap on the right in both directions.
  if (is_ltr) {
    row->addWidget(entry_, 1);
    row->addSpacing(6);
    row->addWidget(browse_);
  } else {
    row->addWidget(browse_);
    row->addWidget(entry_, 1);
    row->addSpacing(6);
  }
}

QString PicturePathRow::text() const { return entry_->text(); }

void PicturePathRow::clear() {
  entry_->clear();
  chosen_.clear();
}

car_parts::PicturePayload PicturePathRow::payload(const QString& b64_key,
                                                  const QString& url_key) const {
  return car_parts::_image_payload(entry_->text(), chosen_, b64_key, url_key);
}

void PicturePathRow::browse() {
  const QString path = chooser_ && *chooser_ ? (*chooser_)() : QString();
  if (path.isEmpty()) return;
  chosen_ = path;
  entry_->setText(path);
}

}  // namespace pos
