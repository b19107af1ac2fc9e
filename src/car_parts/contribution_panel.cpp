#include "car_parts/contribution_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

QLineEdit* panel_entry(QWidget* parent, const char* name, const QString& placeholder) {
  auto* entry = new QLineEdit(parent);
  entry->setObjectName(QString::fromLatin1(name));
  entry->setFont(cairo_font(12));
  ui_style::hold_height(entry, 34);
  entry->setPlaceholderText(placeholder);
  entry->setProperty("pos_elides", true);
  apply_text_direction(entry);
  return entry;
}

}  // namespace

ContributionPanel::ContributionPanel(QWidget* parent, Kind kind, bool is_ltr,
                                     const PictureFileChooser* chooser)
    : QFrame(parent), kind_(kind) {
  static const char* const names[] = {"manufacturer_panel", "country_panel", "model_panel"};
  setObjectName(QString::fromLatin1(names[static_cast<int>(kind)]));
  ui_style::style_panel(this, ColorPair("#f6f7f7", "#2b2b2b"), 8);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(4);

  if (kind == Kind::Model) {
    auto* hint = new ArabicLabel(this, _(QStringLiteral("car_parts_catalog_model_panel_hint")));
    hint->setObjectName(QStringLiteral("model_hint"));
    hint->setFont(cairo_font(11));
    hint->setWordWrap(true);
    hint->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    ui_style::set_text_color(hint, ColorPair("#95a5a6"));
    column->addWidget(hint);
  }
  name_ = panel_entry(this, "new_name_ent", _(QStringLiteral("car_parts_catalog_field_name")));
  column->addWidget(name_);
  picture_ = new PicturePathRow(this, is_ltr, 11, 90, 34, chooser);
  column->addWidget(picture_);
  if (kind == Kind::Manufacturer) {
    models_ =
        panel_entry(this, "new_models_ent",
                    _(QStringLiteral("car_parts_catalog_new_manufacturer_models_placeholder")));
    column->addWidget(models_);
  }
  status_ = new ArabicLabel(this);
  status_->setObjectName(QStringLiteral("panel_status"));
  status_->setFont(cairo_font(11));
  status_->setWordWrap(true);
  column->addWidget(status_);

  static const char* const save_keys[] = {"car_parts_catalog_save_manufacturer_btn",
                                          "car_parts_catalog_save_country_btn",
                                          "car_parts_catalog_save_model_btn"};
  auto* save =
      new QPushButton(ui::caption(_(QString::fromLatin1(save_keys[static_cast<int>(kind)]))), this);
  save->setObjectName(QStringLiteral("panel_save_btn"));
  save->setFont(cairo_font(12, true));
  ui_style::style_button(save, ColorPair("#720eec"), ColorPair("#5a0bb9"));
  ui_style::hold_height(save, 32);
  apply_text_direction(save);
  connect(save, &QPushButton::clicked, this, &ContributionPanel::save_requested);
  column->addWidget(save);
}

QString ContributionPanel::name() const { return name_->text(); }

QString ContributionPanel::models() const { return models_ ? models_->text() : QString(); }

car_parts::PicturePayload ContributionPanel::picture() const {
  switch (kind_) {
    case Kind::Manufacturer:
      return picture_->payload(QStringLiteral("logo_b64"), QStringLiteral("logo_url"));
    case Kind::Country:
      return picture_->payload(QStringLiteral("flag_b64"), QStringLiteral("flag_url"));
    case Kind::Model:
      break;
  }
  return picture_->payload(QStringLiteral("image_b64"), QStringLiteral("image_url"));
}

void ContributionPanel::set_status(const QString& text, const char* color) {
  status_->setText(text);
  ui_style::set_text_color(status_, ColorPair(color));
}

void ContributionPanel::clear_inputs() {
  name_->clear();
  if (models_) models_->clear();
  picture_->clear();
}

}  // namespace pos
