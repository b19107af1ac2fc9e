#include "settings/app_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "core/clock.h"
#include "core/colon_label.h"
#include "core/translator.h"
#include "settings/app_settings_rows.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/qt_translations.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

// Editable, its items carrying their keys: the item of `key` is shown, else `key` as typed.
QComboBox* choice_combo(const QString& name, const std::vector<Choice>& choices,
                        const QString& key) {
  auto* combo = new QComboBox;
  combo->setObjectName(name);
  combo->setEditable(true);
  add_choices(combo, choices);
  combo->setFont(cairo_font(13));
  combo->setMinimumWidth(200);
  if (!choose_key(combo, key)) combo->setEditText(key);
  apply_text_direction(combo);
  if (combo->lineEdit()) apply_text_direction(combo->lineEdit());
  return combo;
}

QString error_text(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

AppSettingsPage::AppSettingsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("app_settings_page"));
  auto* container = new QVBoxLayout(this);
  container->setContentsMargins(40, 40, 40, 40);
  container->setSpacing(0);

  // The title at the start side, the gear after it.
  auto* header = new QWidget(this);
  auto* header_row = side_row(from_left_, header);
  header_row->setContentsMargins(0, 0, 0, 20);
  auto* title = new TextLabel(_(QStringLiteral("app_settings")), header);
  title->setObjectName(QStringLiteral("app_title"));
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  auto* gear = new TextLabel(QString::fromUtf8("\u2699\ufe0f"), header);
  gear->setFont(cairo_font(20));
  header_row->addWidget(title);
  header_row->addSpacing(10);
  header_row->addWidget(gear);
  header_row->addStretch(1);
  container->addWidget(header);

  QVBoxLayout* body_layout = nullptr;
  QScrollArea* scroll = page_scroll(this, &body_layout);
  QWidget* body = scroll->widget();
  body_layout->addWidget(build_card(body));

  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("save_app_settings"))), body);
  save_btn_->setObjectName(QStringLiteral("save_app_settings_btn"));
  save_btn_->setFont(cairo_font(kDefaultFontPointSize, true));
  save_btn_->setMinimumSize(200, 45);
  save_btn_->setAutoDefault(false);
  ui_style::style_button(save_btn_, kAccent, kAccentHover, ColorPair("#ffffff", "#ffffff"), 6);
  connect(save_btn_, &QPushButton::clicked, this, &AppSettingsPage::save_app_settings);
  body_layout->addSpacing(30);
  body_layout->addWidget(save_btn_, 0, Qt::AlignHCenter);
  body_layout->addSpacing(30);
  body_layout->addStretch(1);
  container->addWidget(scroll, 1);
}

QWidget* AppSettingsPage::build_card(QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("settings_card"));
  ui_style::style_panel(card, ColorPair("white", "#242424"), 10, ColorPair("#ecf0f1", "#ecf0f1"),
                        1);
  auto* card_layout = new QVBoxLayout(card);
  card_layout->setContentsMargins(0, 10, 0, 10);
  card_layout->setSpacing(0);

  // Row 1: date and time formats.
  QBoxLayout* row1 = card_row(card, from_left_);
  std::vector<Choice> date_formats;
  for (const QString& format : settings::date_format_choices())
    date_formats.push_back({format, format});
  date_format_combo_ =
      choice_combo(QStringLiteral("date_format_combo"), date_formats,
                   settings::shown_date_format(tab_.get_setting(QStringLiteral("date_format"))));
  QWidget* date_col = field_column(row1, from_left_, colon_label(_(QStringLiteral("date_format"))),
                                   date_format_combo_);
  auto* example = new TextLabel(settings::date_example(clock::now().date()), date_col);
  example->setObjectName(QStringLiteral("date_example"));
  example->setFont(cairo_font(10));
  ui_style::set_text_color(example, kGreyText);
  date_col->layout()->addWidget(example);
  date_col->layout()->setAlignment(example, Qt::AlignHCenter);
  time_format_combo_ =
      choice_combo(QStringLiteral("time_format_combo"), settings::time_format_choices(),
                   settings::stored_time_format(tab_.get_setting(QStringLiteral("time_format"))));
  field_column(row1, from_left_, colon_label(_(QStringLiteral("time_format"))), time_format_combo_);

  // Row 2: currency and decimal places; row 2b: the zakat threshold.
  QBoxLayout* row2 = card_row(card, from_left_);
  currency_combo_ =
      choice_combo(QStringLiteral("currency_combo"), settings::currency_choices(),
                   settings::stored_currency(tab_.get_setting(QStringLiteral("currency"))));
  field_column(row2, from_left_, colon_label(_(QStringLiteral("currency"))), currency_combo_);
  decimal_combo_ = choice_combo(
      QStringLiteral("decimal_combo"), settings::decimal_place_choices(),
      settings::stored_decimal_places(tab_.get_setting(QStringLiteral("decimal_places"))));
  field_column(row2, from_left_, colon_label(_(QStringLiteral("decimal_places"))), decimal_combo_);

  QBoxLayout* row2b = card_row(card, from_left_);
  zakat_nisab_ent_ = new QLineEdit;
  zakat_nisab_ent_->setObjectName(QStringLiteral("zakat_nisab_ent"));
  zakat_nisab_ent_->setFont(cairo_font(13));
  zakat_nisab_ent_->setMinimumWidth(200);
  zakat_nisab_ent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  zakat_nisab_ent_->setText(
      settings::shown_zakat_nisab(tab_.get_setting(QStringLiteral("zakat_nisab"))));
  field_column(row2b, from_left_, colon_label(_(QStringLiteral("settings_zakat_nisab_label"))),
               zakat_nisab_ent_);

  build_language_rows(card);
  return card;
}

void AppSettingsPage::build_language_rows(QWidget* card) {
  // Row 3: the language, its heading and options from the start side.
  const Qt::Alignment start = start_alignment(from_left_);
  auto* row3 = new QWidget(card);
  auto* lang_col = new QVBoxLayout(row3);
  lang_col->setContentsMargins(30, 15, 30, 15);
  auto* heading = new TextLabel(colon_label(_(QStringLiteral("language"))), row3);
  heading->setObjectName(QStringLiteral("language_heading"));
  heading->setFont(cairo_font(13, true));
  heading->setAlignment(start | Qt::AlignVCenter);
  lang_col->addWidget(heading);
  language_ = new LanguageOptions(
      settings::language_choice(tab_.get_setting(QStringLiteral("language"))), from_left_, row3);
  connect(language_, &LanguageOptions::chosen, this, &AppSettingsPage::on_language_change);
  lang_col->addWidget(language_);
  card->layout()->addWidget(row3);

  // Row 4: dark appearance, the label at the start side and its switch after it.
  auto* row4 = new QWidget(card);
  auto* dark_col = new QVBoxLayout(row4);
  dark_col->setContentsMargins(30, 15, 30, 15);
  dark_col->setSpacing(2);
  auto* dark_header = new QWidget(row4);
  auto* dark_line = side_row(from_left_, dark_header);
  auto* dark_label = new TextLabel(_(QStringLiteral("dark_mode")), dark_header);
  dark_label->setFont(cairo_font(13, true));
  dark_switch_ = new QCheckBox(dark_header);
  dark_switch_->setObjectName(QStringLiteral("dark_mode_switch"));
  // A pill that fills with the accent colour when on.
  set_themed_style(dark_switch_,
                   QStringLiteral("QCheckBox::indicator { width: 40px; height: 20px; "
                                  "border-radius: 10px; background: %1; } "
                                  "QCheckBox::indicator:checked { background: #720eec; }"),
                   {ColorPair("#bdc3c7", "#555555")});
  dark_switch_->setChecked(
      settings::dark_mode_on(tab_.get_setting(QStringLiteral("appearance_mode"))));
  connect(dark_switch_, &QCheckBox::toggled, this, &AppSettingsPage::on_dark_mode_toggle);
  dark_line->addWidget(dark_label);
  dark_line->addSpacing(10);
  dark_line->addWidget(dark_switch_);
  dark_line->addStretch(1);
  dark_col->addWidget(dark_header);
  auto* note = new TextLabel(_(QStringLiteral("dark_mode_desc")), row4);
  note->setFont(cairo_font(10));
  note->setAlignment(start | Qt::AlignVCenter);
  ui_style::set_text_color(note, kGreyText);
  dark_col->addWidget(note, 0, start);
  card->layout()->addWidget(row4);

  // Row 5: due-debt reminders.
  auto* row5 = new QWidget(card);
  auto* row5_layout = new QVBoxLayout(row5);
  row5_layout->setContentsMargins(30, 15, 30, 15);
  reminders_ =
      new DebtReminderRow(settings::debt_notifications_on(
                              tab_.get_setting(QStringLiteral("debt_notifications_enabled"))),
                          settings::stored_debt_interval(
                              tab_.get_setting(QStringLiteral("debt_notification_interval"))),
                          from_left_, row5);
  row5_layout->addWidget(reminders_);
  card->layout()->addWidget(row5);
}

settings::AppSettingsForm AppSettingsPage::form() const {
  settings::AppSettingsForm f;
  f.date_format = date_format_combo_->currentText();
  f.time_format = chosen_key(time_format_combo_);
  f.currency = chosen_key(currency_combo_);
  f.language = language_->choice();
  f.decimal_places = chosen_key(decimal_combo_);
  f.zakat_nisab = zakat_nisab_ent_->text();
  f.debt_notifications = reminders_->reminders_on();
  f.debt_interval = reminders_->interval_key();
  return f;
}

void AppSettingsPage::save_app_settings() {
  const auto result = settings::save_app_settings(tab_.cache(), form(),
                                                  tab_.host().restart_debt_notification_timer);
  switch (result.status) {
    case settings::AppSaveResult::Status::Saved:
      show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("app_settings_saved")));
      break;
    case settings::AppSaveResult::Status::InvalidZakat:
      show_warning(window(), _(QStringLiteral("warning")),
                   _(QStringLiteral("zakat_nisab_invalid")));
      zakat_nisab_ent_->setFocus();
      zakat_nisab_ent_->selectAll();
      break;
    case settings::AppSaveResult::Status::Failed:
      show_error(window(), _(QStringLiteral("error")),
                 _(QStringLiteral("save_failed_error"), {result.error}));
      break;
  }
}

void AppSettingsPage::on_language_change(const QString& code) {
  const QString previous = tab_.get_setting(QStringLiteral("language"));
  try {
    tab_.update_setting(QStringLiteral("language"), code);
  } catch (const std::exception& e) {
    language_->set_choice(settings::language_choice(previous));
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("save_failed_error"), {error_text(e)}));
    return;
  }
  translator().set_language(code);
  load_qt_translations(code);
  // The main window builds itself again in the new language; this page goes with it.
  if (const auto& refresh = tab_.host().refresh_ui) {
    try {
      refresh();
    } catch (const std::exception& e) {
      show_error(nullptr, _(QStringLiteral("error")),
                 _(QStringLiteral("settings_refresh_failed"), {error_text(e)}));
    }
  }
}

void AppSettingsPage::on_dark_mode_toggle(bool dark) {
  const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
  try {
    tab_.update_setting(QStringLiteral("appearance_mode"), mode);
  } catch (const std::exception& e) {
    const bool blocked = dark_switch_->blockSignals(true);
    dark_switch_->setChecked(!dark);
    dark_switch_->blockSignals(blocked);
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("save_failed_error"), {error_text(e)}));
    return;
  }
  try {
    if (const auto& apply = tab_.host().apply_appearance) {
      apply(mode);
    } else {
      set_appearance_mode(mode);
      reapply_themed_styles();
    }
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("settings_refresh_failed"), {error_text(e)}));
  }
}

}  // namespace pos::settings_ui
