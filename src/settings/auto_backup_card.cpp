/*
 * Edits the stored settings auto_backup, backup_interval and backup_path. The constructor fills
 * the controls from the SettingsTab, and the save button checks the folder and writes the values
 * back through the same tab. The menu holds labels alone, so the position in
 * settings::backup_intervals() is what ties a menu line to its stored value. Filling, selecting
 * and reading the menu all depend on that shared order.
 */
#include "settings/auto_backup_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "settings/logic/auto_backup.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/save_dialog.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

namespace {

TextLabel* grey_label(const QString& text, bool from_left, QWidget* parent) {
  auto* l = new TextLabel(text, parent);
  l->setFont(cairo_font(12));
  ui_style::set_text_color(l, ColorPair("#7f8c8d"));
  // setAlignment replaces the whole value, so the vertical centring has to be given along with the
  // start side.
  l->setAlignment(start_alignment(from_left) | Qt::AlignVCenter);
  return l;
}

}  // namespace

// Keeps a reference to the tab, which must therefore outlive the card. Settings are read here
// once; a later change in the store does not reach the controls by itself.
AutoBackupCard::AutoBackupCard(SettingsTab& tab, QWidget* parent) : QFrame(parent), tab_(tab) {
  setObjectName(QStringLiteral("auto_card"));
  ui_style::style_panel(this, ColorPair("#ffffff", "#242424"), 10, ColorPair("#ecf0f1"), 1);
  const bool from_left = tab.starts_left();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 15, 0, 15);
  layout->setSpacing(0);
  layout->addWidget(card_title(_(QStringLiteral("auto_settings")), this), 0, Qt::AlignHCenter);
  layout->addSpacing(10);

  auto* main_row = new QWidget(this);
  main_row->setObjectName(QStringLiteral("main_row"));
  auto* row = side_row(from_left, main_row);
  row->setContentsMargins(20, 0, 20, 0);
  row->setSpacing(15);
  // Just the stored text "1" ticks the box; an empty or different value leaves it clear.
  auto_backup_ = accent_check_box(_(QStringLiteral("daily_backup")),
                                  tab.get_setting(QStringLiteral("auto_backup")) == "1", main_row);
  auto_backup_->setObjectName(QStringLiteral("auto_backup_check"));
  connect(auto_backup_, &QCheckBox::toggled, this,
          &AutoBackupCard::toggle_backup_interval_visibility);
  // The three groups differ in height because two have a label on top. Aligning them at the bottom
  // puts the box level with the menu and the path field.
  row->addWidget(auto_backup_, 0, Qt::AlignBottom);

  interval_group_ = new QWidget(main_row);
  interval_group_->setObjectName(QStringLiteral("backup_interval_group"));
  auto* ig = new QVBoxLayout(interval_group_);
  ig->setContentsMargins(0, 0, 0, 0);
  ig->setSpacing(4);
  ig->addWidget(grey_label(_(QStringLiteral("backup_interval_label")), from_left, interval_group_));
  // Added in list order without skipping any, so menu index i and backup_intervals()[i] mean the
  // same interval. chosen_interval() depends on this.
  QStringList labels;
  for (const auto& i : settings::backup_intervals()) labels << _(QLatin1String(i.label_key));
  OptionMenuLook look;
  look.fg_color = ColorPair("#720eec");
  look.button_color = ColorPair("#6609c2");
  look.text_color = ColorPair("white");
  interval_menu_ = new RTLOptionMenu(interval_group_, labels, look);
  interval_menu_->setObjectName(QStringLiteral("backup_interval_menu"));
  interval_menu_->setFont(cairo_font(12));
  ui_style::hold_height(interval_menu_, 36);
  interval_menu_->setMinimumWidth(150);
  // The stored text passes through known_interval() before the comparison. If no entry equals the
  // result, the loop leaves the menu's index as it was.
  const QString stored =
      settings::known_interval(tab.get_setting(QStringLiteral("backup_interval")));
  for (int i = 0; i < static_cast<int>(settings::backup_intervals().size()); ++i) {
    if (stored == QLatin1String(settings::backup_intervals()[i].value)) {
      interval_menu_->setCurrentIndex(i);
    }
  }
  ig->addWidget(interval_menu_);
  row->addWidget(interval_group_, 0, Qt::AlignBottom);

  auto* path_group = new QWidget(main_row);
  path_group->setObjectName(QStringLiteral("backup_path_group"));
  auto* pg = new QVBoxLayout(path_group);
  pg->setContentsMargins(0, 0, 0, 0);
  pg->setSpacing(4);
  pg->addWidget(grey_label(_(QStringLiteral("save_path")), from_left, path_group));
  auto* path_row_w = new QWidget(path_group);
  // The browse button stands at the end side, its gap facing the field.
  auto* path_row = side_row(!from_left, path_row_w);
  path_row->setContentsMargins(0, 0, 0, 0);
  path_row->setSpacing(10);
  auto* browse = action_button(QStringLiteral("..."), ColorPair("#3498db"), ColorPair("#2980b9"),
                               13, 36, 36, path_row_w);
  browse->setObjectName(QStringLiteral("browse_backup_path"));
  // The button keeps its 36 across while the field, added with a stretch of 1, takes the rest of
  // the line.
  browse->setFixedWidth(36);
  connect(browse, &QPushButton::clicked, this, &AutoBackupCard::browse_backup_path);
  path_ = new QLineEdit(tab.get_setting(QStringLiteral("backup_path")), path_row_w);
  path_->setObjectName(QStringLiteral("backup_path_ent"));
  path_->setFont(cairo_font(12));
  ui_style::hold_height(path_, 36);
  path_->setAlignment(start_alignment(from_left) | Qt::AlignVCenter);
  apply_text_direction(path_);
  path_row->addWidget(browse);
  path_row->addWidget(path_, 1);
  pg->addWidget(path_row_w);
  row->addWidget(path_group, 1, Qt::AlignBottom);
  layout->addWidget(main_row);
  layout->addSpacing(15);

  auto* save = action_button(_(QStringLiteral("save_settings_btn")), ColorPair("#2ecc71"),
                             ColorPair("#27ae60"), 13, 40, 180, this);
  save->setObjectName(QStringLiteral("save_auto_backup"));
  connect(save, &QPushButton::clicked, this, &AutoBackupCard::save_auto_backup_settings);
  layout->addWidget(save, 0, Qt::AlignHCenter);
  // The box was ticked before its signal was connected, so the interval column gets its first
  // visibility here, once interval_group_ exists.
  toggle_backup_interval_visibility();
}

void AutoBackupCard::toggle_backup_interval_visibility() {
  interval_group_->setVisible(auto_backup_->isChecked());
}

// Reads the group's own flag, so the answer is right even while the page is not on screen.
bool AutoBackupCard::interval_shown() const { return !interval_group_->isHidden(); }

// Opens at the folder now in the field. An empty answer leaves the field alone, and a chosen
// folder stays in the field until the save button stores it.
void AutoBackupCard::browse_backup_path() {
  const QString folder =
      ask_folder(window(), _(QStringLiteral("choose_backup_folder")), path_->text().trimmed());
  if (!folder.isEmpty()) path_->setText(folder);
}

// Turns the menu position back into the stored value: index 0 gives the value of the first
// interval. With nothing selected the index is -1, and "1day" is returned instead of reading
// outside the list.
QString AutoBackupCard::chosen_interval() const {
  const int i = interval_menu_->currentIndex();
  if (i < 0 || i >= static_cast<int>(settings::backup_intervals().size())) return "1day";
  return QString::fromLatin1(settings::backup_intervals()[i].value);
}

// Changes the controls without storing anything. If the tick changes, the toggled signal shows or
// hides the interval column too. An unknown interval value leaves the menu on its current entry.
void AutoBackupCard::set_choice(bool enabled, const QString& interval_value,
                                const QString& folder) {
  auto_backup_->setChecked(enabled);
  for (int i = 0; i < static_cast<int>(settings::backup_intervals().size()); ++i) {
    if (interval_value == QLatin1String(settings::backup_intervals()[i].value)) {
      interval_menu_->setCurrentIndex(i);
    }
  }
  path_->setText(folder);
}

// Check, write, then report: each failure returns early, so the success message appears only after
// update_settings() has returned normally.
void AutoBackupCard::save_auto_backup_settings() {
  const bool enabled = auto_backup_->isChecked();
  // A refusal carries its own text for the user. Nothing has been written at this point, and the
  // focus goes to the field that needs correcting.
  if (auto refusal = settings::auto_backup_refusal(enabled, path_->text())) {
    show_warning(window(), _(QStringLiteral("warning")), *refusal);
    path_->setFocus();
    return;
  }
  try {
    // The interval is passed on even while its column is hidden, since hiding the menu does not
    // change its selection.
    tab_.update_settings(settings::auto_backup_rows(enabled, chosen_interval(), path_->text()));
  } catch (const std::exception& e) {
    // The controls keep what the user entered, so the save can be tried again.
    show_error(window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("backup_settings_saved")));
}

}  // namespace pos::settings_ui
