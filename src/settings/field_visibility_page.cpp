/*
 * Builds a settings page from the stored values and writes the whole of it back on one button. The
 * constructor reads a form once through the tab, build_card turns it into a column menu and a
 * switch per field, and form() reads those same widgets back when the save runs. Between the two,
 * the widgets alone hold the user's changes; moving a switch stores nothing here. The setting key
 * ties each stored value to its switch and back.
 */
#include "settings/field_visibility_page.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/translator.h"
#include "settings/settings_cards.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

QWidget* separator(QWidget* card) {
  auto* line = new QFrame(card);
  line->setObjectName(QStringLiteral("field_separator"));
  line->setFixedHeight(1);
  ui_style::style_panel(line, ColorPair("#ecf0f1", "#333333"), 0);
  return line;
}

TextLabel* row_label(const QString& text, QWidget* parent) {
  auto* label = new TextLabel(text, parent);
  label->setFont(cairo_font(14, true));
  ui_style::set_text_color(label, kTitleText);
  return label;
}

}  // namespace

// from_left_ is read once, before any row is built, and every row's direction comes from it. A
// change of direction therefore needs the page built again.
FieldVisibilityPage::FieldVisibilityPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("field_visibility_page"));
  const auto shown = settings::field_visibility_form_from(
      [&tab](const QString& key) { return tab.get_setting(key); });

  auto* container = new QVBoxLayout(this);
  container->setContentsMargins(40, 40, 40, 40);
  container->setSpacing(0);
  auto* header = new QWidget(this);
  auto* header_row = side_row(from_left_, header);
  header_row->setContentsMargins(0, 0, 0, 10);
  auto* title = new TextLabel(_(QStringLiteral("field_visibility_title")), header);
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  auto* icon = new TextLabel(ic(QString::fromUtf8("👁️")), header);
  icon->setFont(cairo_font(20));
  header_row->addWidget(title);
  header_row->addSpacing(10);
  header_row->addWidget(icon);
  header_row->addStretch(1);
  container->addWidget(header);

  auto* hint_row = new QWidget(this);
  auto* hint_line = side_row(from_left_, hint_row);
  auto* hint = new TextLabel(_(QStringLiteral("field_visibility_hint")), hint_row);
  hint->setObjectName(QStringLiteral("field_visibility_hint"));
  hint->setFont(cairo_font(12));
  hint->setWordWrap(true);
  hint->setMaximumWidth(600);
  hint->setAlignment(start_alignment(from_left_));
  ui_style::set_text_color(hint, ColorPair("#7f8c8d"));
  // Wrapped at 600 px and held at the start side.
  hint_line->addWidget(hint, 3);
  // The 3 to 1 split offers the hint about three quarters of the row until its cap: a 1000 px row
  // would give it 750, so it stops at 600 and the stretch takes the rest.
  hint_line->addStretch(1);
  container->addWidget(hint_row);
  container->addSpacing(20);

  // page_scroll hands back the content layout through this pointer, so it must run before anything
  // is added to body_layout.
  QVBoxLayout* body_layout = nullptr;
  QScrollArea* scroll = page_scroll(this, &body_layout);
  body_layout->addSpacing(10);
  body_layout->addWidget(build_card(scroll->widget(), shown));
  body_layout->addSpacing(10);
  body_layout->addStretch(1);
  container->addWidget(scroll, 1);

  // Below the list, outside its scroll: always in view whatever the list's height.
  auto* save = action_button(_(QStringLiteral("save_settings")), ColorPair("#2ecc71"),
                             ColorPair("#27ae60"), 15, 45, 200, this);
  save->setObjectName(QStringLiteral("save_field_visibility_btn"));
  connect(save, &QPushButton::clicked, this, &FieldVisibilityPage::save_field_visibility_settings);
  container->addSpacing(20);
  container->addWidget(save, 0, Qt::AlignHCenter);
}

QWidget* FieldVisibilityPage::build_card(QWidget* parent,
                                         const settings::FieldVisibilityForm& shown) {
  QFrame* card = settings_card(parent, QStringLiteral("field_visibility_card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Label and control arrive with the card as parent, because their row does not exist yet, and
  // are moved into the row here. The stretch between them pushes them to opposite ends.
  auto add_row = [&](QWidget* label, QWidget* control) {
    auto* row = new QWidget(card);
    auto* line = side_row(from_left_, row);
    line->setContentsMargins(30, 12, 30, 12);
    label->setParent(row);
    control->setParent(row);
    line->addWidget(label);
    line->addStretch(1);
    line->addWidget(control);
    layout->addWidget(row);
  };

  OptionMenuLook look;
  look.fg_color = ColorPair("#720eec");
  look.button_color = ColorPair("#5a0bb8");
  product_columns_var_ = new RTLOptionMenu(card, settings::product_column_choices(), look);
  product_columns_var_->setObjectName(QStringLiteral("product_columns_menu"));
  product_columns_var_->setFont(cairo_font(13));
  product_columns_var_->setMinimumWidth(80);
  // A stored count outside the offered ones shows as stored and is saved back unchanged.
  if (product_columns_var_->findText(shown.product_columns) < 0)
    product_columns_var_->addItem(shown.product_columns);
  // Must follow the addItem above: on a menu that is not editable, setCurrentText does nothing
  // when no entry matches, and form() would then return whichever entry was already selected.
  product_columns_var_->setCurrentText(shown.product_columns);
  add_row(row_label(_(QStringLiteral("field_visibility_product_columns")), card),
          product_columns_var_);

  field_visibility_vars_.clear();
  for (const auto& [key, on] : shown.fields) {
    // Each field gets a line above it, the first included, since the columns row already stands
    // over it.
    auto* line = separator(card);
    auto* wrap = new QWidget(card);
    auto* wrap_layout = new QVBoxLayout(wrap);
    wrap_layout->setContentsMargins(20, 0, 20, 0);
    wrap_layout->addWidget(line);
    layout->addWidget(wrap);
    QCheckBox* sw = accent_switch(on, card);
    // One key serves as object name, hash key and, below, translation key. A repeated key would
    // draw two rows, but only the later switch would be read by form().
    sw->setObjectName(key);
    field_visibility_vars_.insert(key, sw);
    add_row(row_label(_(key), card), sw);
  }
  return card;
}

settings::FieldVisibilityForm FieldVisibilityPage::form() const {
  settings::FieldVisibilityForm f;
  f.product_columns = product_columns_var_->currentText();
  // Walks the key list, not the hash, because QHash keeps no dependable order. A key without a
  // switch is left out of the form instead of being reported as off.
  for (const QString& key : settings::field_visibility_keys()) {
    if (QCheckBox* sw = field_visibility_vars_.value(key))
      f.fields.emplace_back(key, sw->isChecked());
  }
  return f;
}

// Reads the widgets at the moment of the click. On failure the return keeps the success box from
// following the error, and the widgets are not touched, so the user's choices stay on the page for
// another try.
void FieldVisibilityPage::save_field_visibility_settings() {
  const auto result =
      settings::save_field_visibility(tab_.cache(), form(), tab_.host().apply_grid_columns);
  if (!result.saved) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("print_settings_failed"), {result.error}));
    return;
  }
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("field_visibility_saved")));
}

}  // namespace pos::settings_ui
