/*
 * Asks the user for a new API key when the manager calls the prompt installed here, and tells the
 * manager how the question ended. show_dialog builds and places the window; save_key hands the
 * trimmed key to renew_api_key, and the result comes back to finish, which closes the window or
 * shows the reason and allows another try. Closing after a save, putting the question off and
 * failing to build all report through close_key_prompt, with closed_ keeping an open dialog from
 * reporting twice.
 */
#include "cloud_ui/api_key_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::cloud_ui {

namespace {

// The layout's side margins of 24 leave 620 - 48 = 572 pixels, so a label of 570 fits, and word
// wrap gets a fixed line length.
constexpr int kWrap = 570;
const QString kErrorColor = QStringLiteral("#d63638");
const QString kBusyColor = QStringLiteral("#7f7f7f");  // gray50

QLabel* centred_label(QWidget* parent, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFixedWidth(kWrap);
  return label;
}

}  // namespace

void install_api_key_dialog(CloudSyncManager* manager, QWidget* root) {
  if (!manager) return;
  // The manager keeps the callback, and either object may be gone by the time it runs, so both are
  // held weakly. Without the window the dialog opens free-standing.
  const QPointer<CloudSyncManager> owner(manager);
  const QPointer<QWidget> window(root);
  manager->set_key_prompt([owner, window] {
    if (owner) ApiKeyDialog::show_dialog(*owner, window);
  });
}

ApiKeyDialog* ApiKeyDialog::show_dialog(CloudSyncManager& manager, QWidget* root) {
  try {
    auto* dialog = new ApiKeyDialog(manager, root);
    if (root) {
      // Centres over the root in screen coordinates: a root 1020 wide gives (1020 - 620) / 2 =
      // 200. A root smaller than the dialog would give a negative offset, so it is held at 0 and
      // the dialog starts at the root's edge.
      const QPoint origin = root->mapToGlobal(QPoint(0, 0));
      dialog->move(origin.x() + std::max(0, (root->width() - kWidth) / 2),
                   origin.y() + std::max(0, (root->height() - kHeight) / 2));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->entry_->setFocus(Qt::OtherFocusReason);
    return dialog;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error showing the API key dialog: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Error showing the API key dialog\n");
  }
  // Reached only after an exception. No dialog is returned that could answer the prompt, so it is
  // cleared here, as not dismissed.
  manager.close_key_prompt(false);
  return nullptr;
}

ApiKeyDialog::ApiKeyDialog(CloudSyncManager& manager, QWidget* root)
    : QWidget(root, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      manager_(&manager) {
  setObjectName(QStringLiteral("api_key_dialog"));
  // The window deletes itself after closing, so a pointer from show_dialog must not be used beyond
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  const QString title = _("msg_api_key_invalid_title");
  setWindowTitle(title);
  setFixedSize(kWidth, kHeight);
  const QFont heading_font = cairo_font_px(18, true);
  const QFont text_font = cairo_font_px(14);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->setSpacing(0);

  auto* heading = centred_label(this, QStringLiteral("🔑 ") + title, heading_font);
  heading->setObjectName(QStringLiteral("api_key_heading"));
  layout->addWidget(heading, 0, Qt::AlignHCenter);
  layout->addSpacing(12);

  auto* message = centred_label(this, _("msg_api_key_invalid_message"), text_font);
  message->setObjectName(QStringLiteral("api_key_message"));
  layout->addWidget(message, 0, Qt::AlignHCenter);
  layout->addSpacing(16);

  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("api_key_entry"));
  entry_->setFont(text_font);
  entry_->setFixedWidth(540);
  ui_style::hold_height(entry_, 38);
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setPlaceholderText(_("label_new_api_key"));
  apply_text_direction(entry_);
  layout->addWidget(entry_, 0, Qt::AlignHCenter);
  layout->addSpacing(6);

  status_ = centred_label(this, QString(), text_font);
  status_->setObjectName(QStringLiteral("api_key_status"));
  ui_style::set_text_color(status_, kErrorColor);
  layout->addWidget(status_, 0, Qt::AlignHCenter);
  layout->addSpacing(8);

  auto* row = new QWidget(this);
  row->setAttribute(Qt::WA_TranslucentBackground);
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(8);
  save_ = new QPushButton(ui::caption(_("btn_save_api_key")), row);
  save_->setObjectName(QStringLiteral("api_key_save"));
  save_->setFont(text_font);
  save_->setFixedWidth(150);
  ui_style::style_button(save_, "#720eec", "#5c0bc0");
  ui_style::hold_height(save_, 38);
  auto* later = new QPushButton(ui::caption(_("btn_later")), row);
  later->setObjectName(QStringLiteral("api_key_later"));
  later->setFont(text_font);
  later->setFixedWidth(120);
  ui_style::style_button(later, "#6b7280", "#4b5563");
  ui_style::hold_height(later, 38);
  buttons->addWidget(save_);
  buttons->addWidget(later);
  layout->addWidget(row, 0, Qt::AlignHCenter);
  layout->addStretch(1);

  connect(save_, &QPushButton::clicked, this, &ApiKeyDialog::save_key);
  connect(entry_, &QLineEdit::returnPressed, this, &ApiKeyDialog::save_key);
  connect(later, &QPushButton::clicked, this, [this] { close_dialog(true); });
}

void ApiKeyDialog::save_key() {
  // Enter in the field comes here too and is not stopped by a disabled button, so the button's
  // state is checked to keep a second renewal from starting while one runs.
  if (closed_ || !save_->isEnabled()) return;
  const QString key = entry_->text().trimmed();
  if (key.isEmpty() || !manager_) {
    show_status(_("msg_api_key_wrong"), kErrorColor);
    return;
  }
  // Disabled from here until finish reports a failure; this is also the mark that a renewal is
  // running.
  save_->setEnabled(false);
  show_status(QStringLiteral("..."), kBusyColor);
  manager_->renew_api_key(key, this,
                          [this](CloudSyncManager::KeyRenewal result) { finish(result); });
}

void ApiKeyDialog::finish(CloudSyncManager::KeyRenewal result) {
  // The user may have closed the window while the key was being checked, and the manager has then
  // had its answer already.
  if (closed_) return;
  switch (result) {
    case CloudSyncManager::KeyRenewal::Saved:
      close_dialog(false);
      return;
    case CloudSyncManager::KeyRenewal::Refused:
      show_status(_("msg_api_key_wrong"), kErrorColor);
      break;
    case CloudSyncManager::KeyRenewal::NotStored:
      show_status(_("msg_api_key_store_failed"), kErrorColor);
      break;
  }
  // Only the two failures get here; the typed key stays in the field to be corrected.
  save_->setEnabled(true);
}

void ApiKeyDialog::close_dialog(bool dismissed) {
  if (closed_) return;
  // Set before close(), which runs closeEvent: that handler would otherwise report again, and as a
  // dismissal even after a saved key.
  closed_ = true;
  if (manager_) manager_->close_key_prompt(dismissed);
  close();
  // Back to where the user works.
  if (QWidget* owner = parentWidget()) owner->activateWindow();
}

void ApiKeyDialog::closeEvent(QCloseEvent* event) {
  // The close box puts the question off like "Later".
  if (!closed_) {
    closed_ = true;
    if (manager_) manager_->close_key_prompt(true);
  }
  event->accept();
}

void ApiKeyDialog::show_status(const QString& text, const QString& color) {
  status_->setText(text);
  ui_style::set_text_color(status_, color);
}

QString ApiKeyDialog::status_text() const { return status_->text(); }

bool ApiKeyDialog::save_enabled() const { return save_->isEnabled(); }

}  // namespace pos::cloud_ui
