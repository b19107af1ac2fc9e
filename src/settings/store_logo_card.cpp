/*
 * Shows the store's logo and lets the user replace it. A click leads from upload_logo, which asks
 * for a path, to upload_logo_file, which gives it to settings::store_logo with the tab's cache,
 * and then to load_logo. That last step reads the "store_logo" setting again, so the preview shows
 * what the setting names and not simply what was picked. The constructor takes the same last step
 * to show a logo stored earlier.
 */
#include "settings/store_logo_card.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "platform/logic/print_image.h"
#include "settings/logic/logo_store.h"
#include "settings/logic/store_identity.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

StoreLogoCard::StoreLogoCard(SettingsTab& tab, QWidget* parent) : QFrame(parent), tab_(tab) {
  this->setObjectName(QStringLiteral("logo_card"));
  ui_style::style_panel(this, ColorPair("#ffffff", "#242424"), 16, ColorPair("#e5e5e5", "#333333"),
                        1);
  const bool ltr = tab.is_ltr();
  // The box at the start side; the info column fills the rest.
  auto* inner = side_row(ltr, this);
  inner->setContentsMargins(25, 20, 25, 20);
  inner->setSpacing(20);

  auto* logo_border = new QFrame(this);
  logo_border->setObjectName(QStringLiteral("logo_border"));
  ui_style::style_panel(logo_border, ColorPair("#f5f3ff", "#2b2b2b"), 14,
                        ColorPair("#e0d4fb", "#3a3a3a"), 1);
  logo_border->setFixedSize(120, 120);
  tab.register_scale(logo_border, 120, 120);
  auto* border_layout = new QVBoxLayout(logo_border);
  // Margins of 2 on each side leave at most 116 of the box's 120, enough for a picture held to
  // 104.
  border_layout->setContentsMargins(2, 2, 2, 2);
  // Placeholder text in a large font; it stays until load_logo succeeds in putting a picture in
  // its place.
  logo_preview_ = new TextLabel(_(QStringLiteral("default_logo")), logo_border);
  logo_preview_->setObjectName(QStringLiteral("logo_preview"));
  logo_preview_->setFont(cairo_font(44));
  logo_preview_->setAlignment(Qt::AlignCenter);
  tab.register_scale(logo_preview_, std::nullopt, std::nullopt, 44);
  border_layout->addWidget(logo_preview_);
  // Aligned to the top so the box stays level with the caption when the info column is taller.
  inner->addWidget(logo_border, 0, Qt::AlignTop);

  auto* info = new QWidget(this);
  auto* info_layout = new QVBoxLayout(info);
  info_layout->setContentsMargins(0, 0, 0, 0);
  info_layout->setSpacing(0);
  const Qt::Alignment side = ltr ? Qt::AlignLeft : Qt::AlignRight;
  auto* caption =
      new TextLabel(settings::without_trailing_colons(_(QStringLiteral("store_logo_label"))), info);
  caption->setObjectName(QStringLiteral("logo_caption"));
  caption->setFont(cairo_font(15, true));
  ui_style::set_text_color(caption, kTitleText);
  tab.register_scale(caption, std::nullopt, std::nullopt, 15, true);
  info_layout->addWidget(caption, 0, side);
  auto* help = new TextLabel(_(QStringLiteral("logo_help_text")), info);
  help->setFont(cairo_font(11));
  help->setWordWrap(true);
  help->setAlignment(side | Qt::AlignVCenter);
  ui_style::set_text_color(help, ColorPair("#7f8c8d", "#7f8c8d"));
  tab.register_scale(help, std::nullopt, std::nullopt, 11);
  info_layout->addSpacing(2);
  info_layout->addWidget(help);
  info_layout->addSpacing(10);

  auto* file_row_widget = new QWidget(info);
  auto* file_row = side_row(ltr, file_row_widget);
  file_row->setSpacing(10);
  auto* choose = new QPushButton(
      ui::caption(ic(QStringLiteral("📁 ") + _(QStringLiteral("choose_file")))), file_row_widget);
  choose->setObjectName(QStringLiteral("choose_file_btn"));
  choose->setFont(cairo_font(12, true));
  choose->setMinimumSize(120, 32);
  choose->setAutoDefault(false);
  ui_style::style_button(choose, kAccent, kAccentHover, ColorPair("#ffffff", "#ffffff"), 8);
  tab.register_scale(choose, 32, std::nullopt, 12, true);
  connect(choose, &QPushButton::clicked, this, &StoreLogoCard::upload_logo);
  logo_path_label_ = new TextLabel(_(QStringLiteral("no_file")), file_row_widget);
  logo_path_label_->setObjectName(QStringLiteral("logo_path_label"));
  logo_path_label_->setFont(cairo_font(11));
  ui_style::set_text_color(logo_path_label_, ColorPair("#7f8c8d", "#7f8c8d"));
  tab.register_scale(logo_path_label_, std::nullopt, std::nullopt, 11);
  file_row->addWidget(choose);
  file_row->addWidget(logo_path_label_);
  file_row->addStretch(1);
  info_layout->addWidget(file_row_widget);
  info_layout->addStretch(1);
  inner->addWidget(info, 1);

  // Comes last because it writes to both the preview and the file label, which must exist by now.
  load_logo();
}

// Reads the path from the settings and replaces the preview and the file name together, only once
// the picture has been decoded. A failure goes to stderr and not to a message box, so a damaged
// logo does not interrupt the opening of the page.
void StoreLogoCard::load_logo() {
  const QString path = tab_.get_setting(QStringLiteral("store_logo"));
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  try {
    QImage picture;
    // The inner try covers decoding and leaves the method with the preview untouched; the outer
    // one catches what converting, shrinking or displaying may throw.
    try {
      picture =
          platform::load_picture(path, platform::kPictureBudget, {.apply_orientation = false});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Error loading logo: %s\n", e.what());
      return;
    }
    picture = platform::shrink_to_fit(picture.convertToFormat(QImage::Format_RGBA8888), 104, 104);
    // A QLabel holds either text or a picture, so the order matters: clearing the text after
    // setPixmap would drop the picture.
    logo_preview_->setText(QString());
    logo_preview_->setPixmap(QPixmap::fromImage(picture));
    logo_path_label_->setText(QFileInfo(path).fileName());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error loading logo: %s\n", e.what());
  }
}

void StoreLogoCard::upload_logo() {
  const QString path = ask_open_path(
      nullptr, QString(), image_files_filter(QStringLiteral("*.png *.jpg *.jpeg *.bmp")));
  // An empty path means nothing was chosen, so the stored logo stays and no message appears.
  if (path.isEmpty()) return;
  upload_logo_file(path);
}

// Kept apart from the file dialog, so a path that is already known can be stored without asking.
// On failure the text from store_logo is shown as it is, and the preview keeps the previous logo.
void StoreLogoCard::upload_logo_file(const QString& path) {
  const auto result = settings::store_logo(tab_.cache(), path);
  if (!result.ok) {
    show_error(window(), _(QStringLiteral("error")), result.error);
    return;
  }
  // Reloaded before the message, so the new logo is already in the preview when success is
  // announced.
  load_logo();
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("logo_uploaded")));
}

}  // namespace pos::settings_ui
