/*
 * Builds the parts of a settings card from Qt widgets: padded rows, label-and-control columns, the
 * language radio buttons and the reminder row. A caller takes the layout that card_row returns and
 * passes it to field_column for each control. LanguageOptions and DebtReminderRow hold what the
 * user picked and write nothing to the settings. A language pick is pushed out through the chosen
 * signal, while the reminder row waits to be read through its getters.
 */
#include "settings/app_settings_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/translator.h"
#include "settings/logic/app_settings.h"
#include "settings/settings_style.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/option_menu.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

// Appends to the layout the card already has, so the card needs one before this call. The returned
// layout belongs to the new frame, not to the card.
QBoxLayout* card_row(QWidget* card, bool from_left) {
  auto* frame = new QWidget(card);
  auto* row = side_row(from_left, frame);
  row->setContentsMargins(30, 15, 30, 15);
  row->setSpacing(20);
  card->layout()->addWidget(frame);
  return row;
}

// The line becomes the parent of `control` and so owns it from here on. The column itself starts
// without a parent and gets one when it joins the row's layout. Its stretch of 1 makes columns
// added this way share the row's width evenly.
QWidget* field_column(QBoxLayout* row, bool from_left, const QString& label_text,
                      QWidget* control) {
  auto* column = new QWidget;
  auto* column_layout = new QVBoxLayout(column);
  column_layout->setContentsMargins(0, 0, 0, 0);
  column_layout->setSpacing(2);
  auto* line = new QWidget(column);
  auto* line_layout = side_row(from_left, line);
  line_layout->setContentsMargins(0, 2, 0, 2);
  line_layout->setSpacing(0);
  auto* label = new TextLabel(label_text, line);
  label->setFont(cairo_font(13));
  // 8 on the label's right in both directions: between label and control left to right, at
  // the line's edge in Arabic.
  label->setContentsMargins(0, 0, 8, 0);
  line_layout->addWidget(label);
  control->setParent(line);
  line_layout->addWidget(control);
  // Takes the spare width, so that label and control stay together at the start side.
  line_layout->addStretch(1);
  column_layout->addWidget(line);
  row->addWidget(column, 1);
  return column;
}

// Each button is checked before its handler is connected, so building the row emits nothing. A
// choice that matches no option leaves all buttons unchecked while choice_ keeps the text.
LanguageOptions::LanguageOptions(const QString& choice, bool from_left, QWidget* parent)
    : QFrame(parent), choice_(choice) {
  this->setObjectName(QStringLiteral("lang_options_frame"));
  ui_style::style_panel(this, ColorPair("#f8f9fa", "#1a1a1a"), 10);
  auto* row = side_row(from_left, this);
  // Qt's automatic exclusion works among radio buttons with the same parent. Here each one sits in
  // its own cell, so the group is what keeps a single button checked.
  auto* group = new QButtonGroup(this);
  for (const auto& option : settings::language_choices()) {
    auto* cell = new QWidget(this);
    auto* cell_layout = new QVBoxLayout(cell);
    cell_layout->setContentsMargins(10, 10, 10, 10);
    auto* radio = new QRadioButton(ui::caption(option.label), cell);
    // option() finds the button by this name, and set_choice() relies on option(); the prefix must
    // be the same in both places.
    radio->setObjectName(QStringLiteral("language_") + option.key);
    radio->setFont(cairo_font(13));
    radio->setChecked(option.key == choice_);
    group->addButton(radio);
    cell_layout->addWidget(radio, 0, Qt::AlignCenter);
    row->addWidget(cell, 1);
    const QString code = option.key;
    connect(radio, &QRadioButton::toggled, this, [this, code](bool on) {
      // One click toggles two buttons: the old one with on false, which is dropped here, and the
      // new one with on true. choice_ changes before the signal goes out, so a slot sees the new
      // code in choice() and may call set_choice() to go back.
      if (!on || code == choice_) return;
      choice_ = code;
      emit chosen(code);
    });
  }
}

// Gives null when no button carries that code.
QRadioButton* LanguageOptions::option(const QString& code) const {
  return findChild<QRadioButton*>(QStringLiteral("language_") + code);
}

// Sets choice_ and every button to match. A code that matches no option clears all the buttons and
// is still kept in choice_.
void LanguageOptions::set_choice(const QString& code) {
  choice_ = code;
  for (const auto& option : settings::language_choices()) {
    QRadioButton* radio = this->option(option.key);
    // Keeps the previous blocking state so that it can be put back below. While signals are
    // blocked the toggled handler does not run, hence no chosen signal.
    const bool blocked = radio->blockSignals(true);
    // A group with one exclusive choice cannot be cleared button by button.
    if (auto* group = radio->group()) group->setExclusive(false);
    // With exclusion off, checking one button does not clear the others, so the loop sets each of
    // them explicitly.
    radio->setChecked(option.key == code);
    if (auto* group = radio->group()) group->setExclusive(true);
    radio->blockSignals(blocked);
  }
}

DebtReminderRow::DebtReminderRow(bool enabled, const QString& interval_key, bool from_left,
                                 QWidget* parent)
    : QWidget(parent) {
  auto* row = side_row(from_left, this);
  row->setSpacing(0);
  // 15 on the left of the box and of the group, in both directions.
  auto* box_holder = new QWidget(this);
  auto* holder_layout = new QHBoxLayout(box_holder);
  holder_layout->setContentsMargins(15, 0, 0, 0);
  enabled_box_ =
      new QCheckBox(ui::caption(_(QStringLiteral("debt_notifications_enable"))), box_holder);
  enabled_box_->setObjectName(QStringLiteral("debt_notif_enabled"));
  enabled_box_->setFont(cairo_font(13, true));
  set_themed_style(enabled_box_,
                   QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; "
                                  "border: 2px solid #720eec; border-radius: 4px; background: "
                                  "%1; } QCheckBox::indicator:checked { background: #720eec; }"),
                   {ColorPair("white", "#242424")});
  // Done before the toggled connection at the end, because interval_group_ is still null at this
  // point.
  enabled_box_->setChecked(enabled);
  holder_layout->addWidget(enabled_box_);
  row->addWidget(box_holder, 0, Qt::AlignTop);

  interval_group_ = new QWidget(this);
  interval_group_->setObjectName(QStringLiteral("debt_notif_interval_group"));
  auto* group_layout = new QVBoxLayout(interval_group_);
  group_layout->setContentsMargins(15, 0, 0, 0);
  group_layout->setSpacing(4);
  auto* label =
      new TextLabel(_(QStringLiteral("debt_notification_interval_label")), interval_group_);
  label->setFont(cairo_font(12));
  label->setAlignment(from_left ? Qt::AlignLeft : Qt::AlignRight);
  ui_style::set_text_color(label, ColorPair("#7f8c8d", "#7f8c8d"));
  group_layout->addWidget(label);
  const std::vector<Choice> choices = settings::debt_interval_choices();
  OptionMenuLook look;
  look.fg_color = ColorPair("#720eec", "#720eec");
  look.button_color = ColorPair("#6609c2", "#6609c2");
  look.text_color = ColorPair("#ffffff", "#ffffff");
  interval_menu_ = new RTLOptionMenu(interval_group_, QStringList(), look);
  add_choices(interval_menu_, choices);
  interval_menu_->setObjectName(QStringLiteral("debt_notif_interval_menu"));
  // Must come before the measuring loop: fontMetrics() uses the font the menu has at that moment.
  interval_menu_->setFont(cairo_font(12));
  // 150 wide unless a choice needs more beside the arrow's square.
  int widest = 0;
  for (const Choice& c : choices)
    widest = std::max(widest, interval_menu_->fontMetrics().horizontalAdvance(c.label));
  // A widest label of 80 needs 80 + 36 + 24 = 140, so the 150 holds; one of 120 raises the minimum
  // to 180.
  interval_menu_->setMinimumWidth(std::max(150, widest + 36 + 24));
  ui_style::hold_height(interval_menu_, 36);
  choose_key(interval_menu_, interval_key);
  group_layout->addWidget(interval_menu_, 0, Qt::AlignCenter);
  row->addWidget(interval_group_);
  row->addStretch(1);
  // The box got its state before the connection existed, so the first visibility is set by hand.
  interval_group_->setVisible(enabled);
  connect(enabled_box_, &QCheckBox::toggled, this,
          &DebtReminderRow::toggle_debt_notif_interval_visibility);
}

bool DebtReminderRow::reminders_on() const { return enabled_box_->isChecked(); }

QString DebtReminderRow::interval_key() const { return chosen_key(interval_menu_); }

// isHidden() reads the group's own flag. isVisible() would also be false whenever the page around
// it is not on screen.
bool DebtReminderRow::interval_shown() const { return !interval_group_->isHidden(); }

void DebtReminderRow::toggle_debt_notif_interval_visibility() {
  interval_group_->setVisible(enabled_box_->isChecked());
}

}  // namespace pos::settings_ui
