/*
 * Lays out the backup page and carries out its long database jobs: copying to a file, restoring
 * from one and resetting the store. Each job gets its answers from the user first, then gives
 * run_behind_overlay a work function. That function does the job and returns a second one, which
 * reports the result in a message box. A backup leaves the program running, while a successful
 * restore or reset ends the process. SettingsTab::factory_reset is defined here as well, because
 * the page's reset button starts it.
 */
#include "settings/backup_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "cloud/cloud_sync_manager.h"
#include "core/background_writers.h"
#include "core/clock.h"
#include "core/database_backup.h"
#include "core/db.h"
#include "core/translator.h"
#include "settings/auto_backup_card.h"
#include "settings/busy_overlay.h"
#include "settings/logic/restore_failure.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

namespace {

// A static inside a function is built on first use, so the hook can be set from any start-up code
// whatever the order of initialisation. It is empty until set, and factory_reset() tests it before
// calling.
ServerResetHook& server_reset_hook() {
  static ServerResetHook hook;
  return hook;
}

// Wrapped texts: a plain label, whose height follows its width.
QLabel* styled_label(const QString& text, int size, bool bold, const ColorPair& color,
                     QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(size, bold));
  ui_style::set_text_color(l, color);
  l->setAlignment(Qt::AlignHCenter);
  l->setWordWrap(true);
  return l;
}

// An upper card: title, grey text and a full-width button.
QFrame* action_card(const QString& name, const QString& title, const QString& desc,
                    QPushButton** button, const QString& button_text, const ColorPair& fill,
                    const ColorPair& hover, QWidget* parent) {
  QFrame* card = settings_card(parent, name);
  auto* l = new QVBoxLayout(card);
  l->setContentsMargins(20, 15, 20, 15);
  l->setSpacing(5);
  l->addWidget(card_title(title, card), 0, Qt::AlignHCenter);
  // Added without an alignment, so the wrapped text gets the card's width and its height can
  // follow from that.
  l->addWidget(styled_label(desc, 12, false, ColorPair("#7f8c8d"), card));
  l->addSpacing(10);
  *button = action_button(button_text, fill, hover, kDefaultFontPointSize, 40, 0, card);
  (*button)->setFont(cairo_font(kDefaultFontPointSize, true));
  l->addWidget(*button);
  return card;
}

// Null once the window has been destroyed, so a late message box gets no owner instead of a
// dangling pointer.
QWidget* owner_of(const QPointer<QWidget>& w) { return w.data(); }

}  // namespace

// The time goes down to the second: at 14:07:09 the name ends in _140709.db. With the year first,
// the names sort by age; two made within one second are the same.
QString proposed_backup_name() {
  return QStringLiteral("pos_backup_") + clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".db");
}

// Replaces the earlier hook. Passing an empty one brings back the built-in answers in
// factory_reset().
void set_server_reset_hook(ServerResetHook hook) { server_reset_hook() = std::move(hook); }

// Everything visible hangs in the scroll area's inner widget, and the sections are added to its
// layout from top to bottom. The tab is kept by reference and must outlive the page.
BackupPage::BackupPage(SettingsTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
  setObjectName(QStringLiteral("backup_page"));
  const bool from_left = tab.starts_left();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  QVBoxLayout* container = nullptr;
  // Also sets `container`, the layout that the sections below are added to, so it has to run
  // before any of them.
  QScrollArea* scroll = page_scroll(this, &container);
  scroll->setObjectName(QStringLiteral("container"));
  outer->addWidget(scroll, 1);
  QWidget* body = scroll->widget();

  auto* header = new QWidget(body);
  header->setObjectName(QStringLiteral("tab_header"));
  auto* header_row = side_row(from_left, header);
  header_row->setContentsMargins(0, 0, 0, 0);
  auto* title = new TextLabel(_(QStringLiteral("backup_title")), header);
  title->setObjectName(QStringLiteral("backup_title"));
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  header_row->addWidget(title);
  header_row->addStretch(1);
  container->addWidget(header);
  container->addSpacing(20);

  auto* cards = new QWidget(body);
  cards->setObjectName(QStringLiteral("cards_frame"));
  auto* cards_row = side_row(from_left, cards);
  cards_row->setContentsMargins(0, 0, 0, 0);
  cards_row->setSpacing(20);
  // Filled in by action_card through its pointer argument, so naming and connecting the buttons
  // has to wait until both cards are made.
  QPushButton* backup_btn = nullptr;
  QPushButton* import_btn = nullptr;
  cards_row->addWidget(
      action_card(QStringLiteral("backup_card"), _(QStringLiteral("instant_backup")),
                  _(QStringLiteral("backup_desc")), &backup_btn, _(QStringLiteral("create_backup")),
                  kAccent, kAccentHover, cards),
      1);
  cards_row->addWidget(
      action_card(QStringLiteral("import_card"), _(QStringLiteral("restore_backup")),
                  _(QStringLiteral("restore_desc")), &import_btn, _(QStringLiteral("import_file")),
                  ColorPair("#e67e22"), ColorPair("#d35400"), cards),
      1);
  backup_btn->setObjectName(QStringLiteral("create_backup_btn"));
  import_btn->setObjectName(QStringLiteral("import_file_btn"));
  connect(backup_btn, &QPushButton::clicked, this, &BackupPage::perform_instant_backup);
  connect(import_btn, &QPushButton::clicked, this, &BackupPage::perform_restore_backup);
  container->addWidget(cards);
  container->addSpacing(20);

  auto_card_ = new AutoBackupCard(tab, body);
  container->addWidget(auto_card_);
  container->addSpacing(20);

  auto* reset = new QFrame(body);
  reset->setObjectName(QStringLiteral("reset_frame"));
  ui_style::style_panel(reset, ColorPair("#fdf2f2", "#3a1f1f"), 10, ColorPair("#f8d7da", "#5c2b2b"),
                        1);
  auto* rl = new QVBoxLayout(reset);
  rl->setContentsMargins(20, 15, 20, 15);
  rl->setSpacing(5);
  const ColorPair dark_red("#c53030", "#ff8a80");
  rl->addWidget(styled_label(_(QStringLiteral("factory_reset")), 16, true, dark_red, reset));
  auto* warning = styled_label(_(QStringLiteral("factory_reset_warning")).trimmed(), 12, false,
                               dark_red, reset);
  warning->setObjectName(QStringLiteral("factory_reset_warning"));
  warning->setMaximumWidth(800);
  // Centred between stretches: a widget added with an alignment loses its height-for-width.
  auto* warning_row = new QHBoxLayout();
  warning_row->addStretch(1);
  // 100 parts against 1 and 1 give the text nearly the whole row until its maximum of 800 applies.
  // In a row 1200 wide the label gets 800 and each side about 200.
  warning_row->addWidget(warning, 100);
  warning_row->addStretch(1);
  rl->addLayout(warning_row);
  rl->addSpacing(10);
  auto* reset_btn = action_button(_(QStringLiteral("confirm_factory_reset")), ColorPair("#e53e3e"),
                                  dark_red, kDefaultFontPointSize, 40, 200, reset);
  reset_btn->setObjectName(QStringLiteral("confirm_factory_reset_btn"));
  reset_btn->setFont(cairo_font(kDefaultFontPointSize, true));
  // Goes through a lambda because the reset belongs to the tab, not to this page.
  connect(reset_btn, &QPushButton::clicked, this, [this] { tab_.factory_reset(); });
  rl->addWidget(reset_btn, 0, Qt::AlignHCenter);
  container->addWidget(reset);
  container->addSpacing(20);
  // Takes the leftover height, so the cards stay at the top of a tall window.
  container->addStretch(1);
}

// Copies the database to a file the user names. Failures that backup_database reports and errors
// handed to the last lambda end in the same backup_failed message.
void BackupPage::perform_instant_backup() {
  // Taken first, so the time in the name is that of the click and not of the moment the dialog
  // closes.
  const QString name = proposed_backup_name();
  // Checked before the dialog, so nobody is asked for a file name when there is nothing to copy.
  if (!QFileInfo::exists(db_path())) {
    show_error(window(), _(QStringLiteral("error")), _(QStringLiteral("db_not_found")));
    return;
  }
  QString path = ask_save_path(window(), QString(), name, file_filter(FileKind::Database));
  if (path.isEmpty()) return;
  // Only a name without an extension is completed: "shop" becomes "shop.db", while "shop.bak"
  // stays as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".db");
  // The lambdas hold the window weakly and do not capture the page, so the result can still be
  // reported if either has gone meanwhile.
  const QPointer<QWidget> owner(window());
  run_behind_overlay(
      this, _(QStringLiteral("instant_backup")), "Backup error: ",
      [path, owner]() -> std::function<void()> {
        const DatabaseFileResult r = backup_database(path);
        // Captures by value, because the work function's locals no longer exist when this one is
        // called.
        return [r, path, owner] {
          if (r.ok) {
            show_info(owner_of(owner), _(QStringLiteral("success")),
                      _(QStringLiteral("backup_created_success"), {path}));
          } else {
            show_error(owner_of(owner), _(QStringLiteral("error")),
                       _(QStringLiteral("backup_failed"), {r.error}));
          }
        };
      },
      [owner](const QString& e) {
        show_error(owner_of(owner), _(QStringLiteral("error")),
                   _(QStringLiteral("backup_failed"), {e}));
      });
}

// The warning comes before the file dialog, and either a "no" or an empty path leaves the database
// untouched.
void BackupPage::perform_restore_backup() {
  if (!ask_yes_no(window(), _(QStringLiteral("warning")),
                  _(QStringLiteral("restore_confirm_text")))) {
    return;
  }
  const QString path = ask_open_path(window(), QString(), file_filter(FileKind::Database));
  if (path.isEmpty()) return;
  restore_from(path);
}

// Starts at once without asking, so the caller must already have the user's consent.
void BackupPage::restore_from(const QString& path) {
  const QPointer<QWidget> owner(window());
  run_behind_overlay(
      this, _(QStringLiteral("restore_backup")), "Restore error: ",
      [path, owner]() -> std::function<void()> {
        const DatabaseFileResult r = restore_database(path);
        // The box shows the start of a long report; the log keeps all of it.
        if (!r.ok) std::fprintf(stderr, "Restore error: %s\n", r.error.toUtf8().constData());
        return [r, owner] {
          // Returning here skips the end of the process, so after a failed restore the program
          // keeps running.
          if (!r.ok) {
            show_error(owner_of(owner), _(QStringLiteral("error")),
                       settings::restore_failure_text(r.error));
            return;
          }
          // Must come before the process ends, as nothing after that call would be shown.
          show_info(owner_of(owner), _(QStringLiteral("success")),
                    _(QStringLiteral("restore_success")));
          // Pages and caches hold the replaced content, and an orderly shutdown would stamp
          // the old session into the new file.
          end_process_now(0);
        };
      },
      [owner](const QString& e) {
        show_error(owner_of(owner), _(QStringLiteral("error")), settings::restore_failure_text(e));
      });
}

// Asks twice, and the answers differ in weight. "No" to the first question cancels everything;
// "no" to the second just leaves the server out, and the local reset goes on.
void SettingsTab::factory_reset() {
  if (!ask_yes_no(window(), _(QStringLiteral("severe_warning")),
                  _(QStringLiteral("factory_reset_confirm_text")))) {
    return;
  }
  const bool wipe = ask_yes_no(window(), _(QStringLiteral("server_confirm_title")),
                               _(QStringLiteral("server_confirm_text")));
  const QPointer<QWidget> owner(window());
  // Held weakly, since the manager may be destroyed while the job waits or runs. The lambda below
  // has to expect null.
  const QPointer<CloudSyncManager> manager(cloud_manager());
  run_behind_overlay(
      this, _(QStringLiteral("factory_reset")), "Factory reset error: ",
      [wipe, manager, owner]() -> std::function<void()> {
        // Stays empty when the server is to be left alone, and perform_reset() is given it either
        // way.
        std::function<settings::ServerWipe()> wipe_server;
        if (wipe) {
          wipe_server = [manager]() -> settings::ServerWipe {
            // The hook goes first and may receive a null manager. Without a hook no server request
            // is made here: the answer is false with a text, one for a missing manager or store id
            // and another for the rest.
            if (const ServerResetHook& hook = server_reset_hook()) return hook(manager.data());
            if (!manager || !manager->has_store_id()) {
              return {false, _(QStringLiteral("store_not_registered"))};
            }
            return {false, _(QStringLiteral("server_reset_unavailable"))};
          };
        }
        const settings::ResetOutcome out = settings::perform_reset(wipe_server);
        return [out, owner] {
          // If the local data was not cleared, the process is not ended and the user can go on
          // working.
          if (!out.cleared) {
            show_error(owner_of(owner), _(QStringLiteral("error")),
                       _(QStringLiteral("local_data_clear_failed")));
            return;
          }
          // The text includes the outcome's server_note, so the user reads about the server part
          // before the program closes.
          show_info(owner_of(owner), _(QStringLiteral("success")),
                    _(QStringLiteral("store_data_cleared_success"), {out.server_note}));
          // As after a restore, open pages and caches still hold the old content, so the process
          // ends here instead of carrying on with it.
          end_process_now(0);
        };
      },
      [owner](const QString& e) {
        show_error(owner_of(owner), _(QStringLiteral("error")),
                   _(QStringLiteral("reset_failed"), {e}));
      });
}

}  // namespace pos::settings_ui
