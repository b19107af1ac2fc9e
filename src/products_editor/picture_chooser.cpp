/*
 * The text of the entry is the only copy of the picture's path kept here: path() reads it, while
 * typing, set_path() and a successful pick replace it. No step checks that the file exists.
 */
#include "products_editor/picture_chooser.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/translator.h"
#include "products_editor/product_form_rows.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos {

PictureChooser::PictureChooser(QWidget* parent, const FormRows& rows, const QString& label,
                               const QString& path, std::function<QString()> pick,
                               const QString& entry_name)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 5, 0, 5);
  row->setSpacing(0);
  // Only a box layout takes the row in. Under a parent with another layout, or none, the row stays
  // a child that its caller must place.
  if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) layout->addWidget(this);
  QLabel* caption = rows.row_label(this, label);
  path_ = FormRows::path_entry(this, path);
  path_->setObjectName(entry_name);
  auto* button = new QPushButton(ui::caption(_("inv_choose_image_short")), this);
  // 100 px is the least: the translated text never gets cut.
  button->setMinimumWidth(100);
  button->setFont(cairo_font(13));
  ui_style::style_button(button, ui_style::kSoftButton, ui_style::kSoftButtonHover,
                         ui_style::kSoftButtonText, 6);
  ui_style::hold_height(button, 38);
  // The button owns the picker through this connection. A cancelled pick returns an empty string,
  // which must not wipe the path already there.
  connect(button, &QPushButton::clicked, this, [this, pick = std::move(pick)] {
    const QString chosen = pick();
    if (!chosen.isEmpty()) path_->setText(chosen);
  });
  rows.pack_from_start(row, {caption, path_, button});
}

QString PictureChooser::path() const { return path_->text(); }

void PictureChooser::set_path(const QString& path) { path_->setText(path); }

}  // namespace pos
