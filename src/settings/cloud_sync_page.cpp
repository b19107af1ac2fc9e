/*
 * Builds the cloud page from a header, the connection and status cards side by side, and the log
 * and automatic-sync cards below, and passes the user's actions to the tab's CloudSyncManager. The
 * handlers ask the tab for the manager at each use instead of storing the pointer.
 * refresh_cloud_ui reloads the settings and redraws what depends on the registration, after a save
 * and on the manager's registration_changed signal. Answers that come later travel through guarded
 * pointers, since the page or the window may be gone by then. The log box is made here, but its
 * lines are written through the tab.
 */
#include "settings/cloud_sync_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/auto_sync_panel.h"
#include "cloud_ui/cloud_settings_actions.h"
#include "cloud_ui/store_profile_window.h"
#include "cloud_ui/store_qr_window.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

const ColorPair kNoteText("#7f8c8d");
const ColorPair kInnerBox("#f8f9fa", "#1a1a1a");

// A title with its icon before it on the start side; a missing icon leaves the text alone.
QWidget* title_row(const QPixmap& icon, const QString& text, int size, bool from_left,
                   QWidget* parent) {
  auto* row_w = new QWidget(parent);
  QBoxLayout* row = side_row(from_left, row_w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Looking up an icon name that is not there gives a null pixmap. Without this test an empty
  // label would still take its place and the spacing of 8 in the row.
  if (!icon.isNull()) {
    auto* picture = new QLabel(row_w);
    picture->setPixmap(icon);
    row->addWidget(picture);
  }
  row->addWidget(side_label(text, size, true, kTitleText, from_left, row_w));
  row->addStretch(1);
  return row_w;
}

// Wraps action_button with an object name, a bold font and an optional icon. `width` is a wish
// rather than a limit, because the minimum grows to fit the content.
QPushButton* page_button(const QString& name, const QString& text, const QPixmap& icon,
                         const ColorPair& fill, const ColorPair& hover, int width, int height,
                         QWidget* parent) {
  QPushButton* button = action_button(text, fill, hover, 13, height, width, parent);
  button->setObjectName(name);
  // Font and icon are set before the size hint is taken, or the width would be measured without
  // them. With a minimum of 100 and a hint of 130 the button gets at least 130.
  button->setFont(cairo_font(13, true));
  if (!icon.isNull()) button->setIcon(QIcon(icon));
  // Never narrower than its text and icon: a squeezed row cut "Tester la connexion".
  button->setMinimumWidth(std::max(button->minimumWidth(), button->sizeHint().width()));
  return button;
}

// Returns the box for the caller to add to its card and hands out the box's layout through
// `layout` for the contents. The two are separate so that the caller can fill the box after
// placing it.
QFrame* inner_box(QWidget* parent, QVBoxLayout** layout) {
  auto* box = new QFrame(parent);
  ui_style::style_panel(box, kInnerBox, 8);
  *layout = new QVBoxLayout(box);
  (*layout)->setContentsMargins(12, 8, 12, 8);
  return box;
}

// An on/off switch at the start side, its text after it.
QWidget* switch_row(QCheckBox** sw, QLabel** text, const QString& label, bool on, bool from_left,
                    QWidget* parent) {
  auto* row_w = new QWidget(parent);
  QBoxLayout* row = side_row(from_left, row_w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  *sw = accent_switch(on, row_w);
  // Held at the top so that the switch stays beside the first line when the text wraps onto
  // several.
  row->addWidget(*sw, 0, Qt::AlignTop);
  *text = side_wrapped_label(label, 13, kTitleText, from_left, row_w);
  row->addWidget(*text, 1);
  return row_w;
}

// Replaces the whole style sheet of the switch, so it has to run again at each change of state.
// The colour is also kept as a property, where it can be read without parsing the style sheet.
void style_status_switch(QCheckBox* sw, bool open) {
  const QString knob = open ? QStringLiteral("#27ae60") : QStringLiteral("#e74c3c");
  sw->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 44px; height: 22px; "
                                   "border-radius: 11px; background: %1; }")
                        .arg(knob));
  sw->setProperty("pos_knob_color", knob);
}

// The store profile window, over the main window; after a registration it calls the settings
// window's refresh_cloud_ui when the manager is the window's own.
void open_store_registration(SettingsTab& tab) {
  if (CloudSyncManager* manager = tab.cloud_manager())
    cloud_ui::show_registration_window(*manager, tab.window());
}

// The automatic-sync switch and interval menu. The window's add_to_log already receives the
// manager's lines, so the panel gets no second receiver: one line per message.
void add_auto_sync_panel(SettingsTab& tab, QWidget* card, QVBoxLayout* col) {
  col->addWidget(new cloud_ui::AutoSyncPanel(tab.cloud_manager(), card));
}

}  // namespace

// This is the built-in website address, whatever is typed in the website field or saved in the
// manager.
QString visit_store_address() { return cloud::builtin_website_url(); }

CloudSyncPage::CloudSyncPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("cloud_sync_page"));
  // Registered before the cards are built, so lines the manager logs from here on can reach the
  // tab.
  tab_.register_log_callback();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(30, 20, 30, 20);
  QVBoxLayout* body = nullptr;
  outer->addWidget(page_scroll(this, &body), 1);
  // The layout sits on the scrolled widget, and that widget is the parent the cards need.
  QWidget* container = body->parentWidget();

  body->addWidget(build_header(container));
  body->addSpacing(15);
  auto* top = new QHBoxLayout();
  top->setSpacing(15);
  // The connection card must be built before the status card. The status card ends with
  // show_registration, which sets the register, sync and QR buttons made by the connection card.
  // Equal stretch gives both cards the same width.
  top->addWidget(build_connection_card(container), 1);
  top->addWidget(build_status_card(container), 1);
  body->addLayout(top);
  body->addSpacing(15);
  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(15);
  bottom->addWidget(build_log_card(container), 1);
  bottom->addWidget(build_auto_sync_card(container), 1);
  body->addLayout(bottom);
  body->addStretch(1);
  // Handed over only when all cards exist, because refresh_cloud_ui touches widgets from two of
  // them.
  tab_.set_cloud_page(this);
  // A registration made from here or elsewhere shows on the buttons and the status at once.
  if (CloudSyncManager* manager = tab_.cloud_manager())
    connect(manager, &CloudSyncManager::registration_changed, this,
            &CloudSyncPage::refresh_cloud_ui);
}

QWidget* CloudSyncPage::build_header(QWidget* parent) {
  auto* header_w = new QWidget(parent);
  QBoxLayout* header = side_row(from_left_, header_w);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(15);
  QWidget* title = title_row(tab_.cloud_icons().value(QStringLiteral("cloud_dark")),
                             _(QStringLiteral("cloud_sync_title")), 20, from_left_, header_w);
  title->setObjectName(QStringLiteral("cloud_sync_title"));
  header->addWidget(title);
  QPushButton* visit =
      page_button(QStringLiteral("visit_store_btn"), _(QStringLiteral("visit_store_btn")),
                  tab_.cloud_icons().value(QStringLiteral("globe_white")), kAccent, kAccentHover,
                  140, 32, header_w);
  connect(visit, &QPushButton::clicked, this, [this] {
    // open_url reports failure by throwing. It is caught here because an exception must not escape
    // from a slot into Qt's event loop; the user gets a box with the message instead.
    try {
      platform::open_url(visit_store_address());
    } catch (const std::exception& e) {
      show_error(window(), _(QStringLiteral("error")),
                 _(QStringLiteral("visit_store_open_failed"), {QString::fromUtf8(e.what())}));
    }
  });
  header->addWidget(visit);
  header->addStretch(1);
  return header_w;
}

QWidget* CloudSyncPage::build_connection_card(QWidget* parent) {
  CloudSyncManager* manager = tab_.cloud_manager();
  const auto& icons = tab_.cloud_icons();
  QFrame* card = settings_card(parent, QStringLiteral("connection_card"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 15, 20, 15);
  col->setSpacing(10);
  col->addWidget(title_row(icons.value(QStringLiteral("link_dark")),
                           _(QStringLiteral("connection_settings")), 16, from_left_, card));

  // Builds one line of label and entry and returns both the row and the entry. The server line
  // needs the row to put its test button after the entry; the website line uses only the entry.
  // The lambda captures by reference, so it must not outlive this method.
  auto address_row = [&](const char* label_key, const char* name, const QString& text,
                         const QString& placeholder) {
    auto* row_w = new QWidget(card);
    QBoxLayout* row = side_row(from_left_, row_w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    TextLabel* label =
        side_label(_(QString::fromLatin1(label_key)), 13, false, kTitleText, from_left_, row_w);
    // A common minimum of 100 lines up the entries after short labels, while a longer translation
    // still gets its full width.
    label->setMinimumWidth(std::max(100, label->sizeHint().width()));
    row->addWidget(label);
    auto* entry = new QLineEdit(text, row_w);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setPlaceholderText(placeholder);
    entry->setFont(cairo_font(13));
    // An address reads whole: cut, it looks like another one.
    const QFontMetrics metrics(entry->font());
    // The widest of the three wins: a text of 200 pixels and a placeholder of 150 give 216. The
    // measure is taken once, from the address shown at the start, so typing a longer one does not
    // widen the field.
    entry->setMinimumWidth(std::max(
        {160, metrics.horizontalAdvance(text) + 16, metrics.horizontalAdvance(placeholder) + 16}));
    ui_style::hold_height(entry, 32);
    row->addWidget(entry, 1);
    col->addWidget(row_w);
    return std::pair{row, entry};
  };
  // The entry holds the manager's address, and the built-in one shows as the placeholder once the
  // field is empty.
  const auto [server_row, server] = address_row("server_url_label", "server_entry",
                                                manager->server_url(), cloud::builtin_server_url());
  server_entry_ = server;
  QPushButton* test =
      page_button(QStringLiteral("test_connection_btn"), _(QStringLiteral("test_connection")),
                  icons.value(QStringLiteral("search_white")), ColorPair("#3498db"),
                  ColorPair("#2980b9"), 100, 32, card);
  // Tests the address as it stands in the field, so a new one can be tried before it is saved.
  connect(test, &QPushButton::clicked, this, [this] {
    if (CloudSyncManager* m = tab_.cloud_manager())
      cloud_ui::test_server_connection(window(), *m, server_entry_->text());
  });
  server_row->addWidget(test);
  website_entry_ = address_row("website_url_label", "website_entry", manager->website_url(),
                               cloud::builtin_website_url())
                       .second;

  auto* buttons_w = new QWidget(card);
  auto* buttons = new FlowRow(from_left_, buttons_w, 10);
  // Made without text: show_registration gives it the caption that fits the state once the status
  // card is built.
  register_btn_ = page_button(QStringLiteral("register_btn"), QString(),
                              icons.value(QStringLiteral("upload_white")), kAccent, kAccentHover,
                              150, 35, buttons_w);
  connect(register_btn_, &QPushButton::clicked, this, [this] {
    // The store is registered at the addresses shown above: changed ones are saved first, as
    // the save button saves them, and a refused one stops the registration with its box.
    CloudSyncManager* m = tab_.cloud_manager();
    if (!m) return;
    const QString server = server_entry_->text();
    const QString website = website_entry_->text();
    // The entries are trimmed for the comparison, so a space typed before or after an unchanged
    // address does not trigger a save.
    if (server.trimmed() != m->server_url() || website.trimmed() != m->website_url()) {
      if (!cloud_ui::save_server_settings(window(), *m, server, website)) return;
      refresh_cloud_ui();
    }
    open_store_registration(tab_);
  });
  buttons->addWidget(register_btn_);
  // The translated caption is shared with the barcode page and can carry a disk emoji. This button
  // has a drawn icon, so the emoji, in the form ic gives it, is cut out along with the space it
  // leaves. A caption without it stays as it is.
  const QString save_text =
      _(QStringLiteral("save_settings")).remove(ic(QStringLiteral("💾"))).trimmed();
  QPushButton* save = page_button(QStringLiteral("save_settings_btn"), save_text,
                                  icons.value(QStringLiteral("save_white")), ColorPair("#95a5a6"),
                                  ColorPair("#7f8c8d"), 120, 35, buttons_w);
  connect(save, &QPushButton::clicked, this, [this] {
    if (CloudSyncManager* m = tab_.cloud_manager())
      cloud_ui::save_server_settings(window(), *m, server_entry_->text(), website_entry_->text());
    // Runs whether or not the save was accepted. It does not write to the two entries, so a
    // refused address stays there to be mended.
    refresh_cloud_ui();
  });
  buttons->addWidget(save);
  sync_btn_ = page_button(QStringLiteral("sync_btn"), _(QStringLiteral("sync_now")),
                          icons.value(QStringLiteral("refresh_white")), kAccent, kAccentHover, 120,
                          35, buttons_w);
  connect(sync_btn_, &QPushButton::clicked, this, &CloudSyncPage::on_sync_click);
  buttons->addWidget(sync_btn_);
  qr_code_btn_ =
      page_button(QStringLiteral("qr_code_btn"), _(QStringLiteral("qr_code_btn")), QPixmap(),
                  ColorPair("#95a5a6"), ColorPair("#7f8c8d"), 120, 35, buttons_w);
  connect(qr_code_btn_, &QPushButton::clicked, this, [this] {
    if (CloudSyncManager* m = tab_.cloud_manager()) cloud_ui::show_qr_code_window(window(), *m);
  });
  buttons->addWidget(qr_code_btn_);
  col->addWidget(buttons_w);
  col->addStretch(1);
  return card;
}

QWidget* CloudSyncPage::build_status_card(QWidget* parent) {
  CloudSyncManager* manager = tab_.cloud_manager();
  QFrame* card = settings_card(parent, QStringLiteral("store_status_card"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 15, 20, 15);
  col->setSpacing(8);
  col->addWidget(title_row(tab_.cloud_icons().value(QStringLiteral("store_dark")),
                           _(QStringLiteral("store_status")), 16, from_left_, card));
  QVBoxLayout* registration = nullptr;
  col->addWidget(inner_box(card, &registration));
  // Created with the card as parent, then moved under the inner box when it is added to that box's
  // layout.
  status_label_ = side_label(QString(), 13, true, kTitleText, from_left_, card);
  status_label_->setObjectName(QStringLiteral("status_label"));
  registration->addWidget(status_label_, 0, physical_start(from_left_));

  QLabel* switch_text = nullptr;
  col->addWidget(switch_row(&status_switch_, &switch_text, QString(),
                            manager->get_store_status() == QLatin1String("open"), from_left_,
                            card));
  status_switch_->setObjectName(QStringLiteral("status_switch"));
  // show_store_status finds this label by its name, as no member points to it. The name must be
  // set before the call below and must match the one searched for there.
  switch_text->setObjectName(QStringLiteral("status_switch_text"));
  show_store_status(status_switch_->isChecked());
  // clicked comes only from the user's action, unlike toggled, which setChecked would also raise.
  // Setting the switch from code therefore sends no status to the manager.
  connect(status_switch_, &QCheckBox::clicked, this, &CloudSyncPage::on_store_status_toggle);
  col->addWidget(
      side_wrapped_label(_(QStringLiteral("store_status_desc")), 11, kNoteText, from_left_, card));

  QVBoxLayout* link = nullptr;
  col->addWidget(inner_box(card, &link));
  QLabel* link_text = nullptr;
  link->addWidget(switch_row(&status_link_switch_, &link_text, _(QStringLiteral("link_status_app")),
                             manager->auto_status_sync.load(), from_left_, card));
  status_link_switch_->setObjectName(QStringLiteral("status_link_switch"));
  // Also tied to clicked, so only the user changes the link. The manager keeps the flag, and the
  // page reads it just once, when the switch is built.
  connect(status_link_switch_, &QCheckBox::clicked, this, [this](bool on) {
    if (CloudSyncManager* m = tab_.cloud_manager()) m->toggle_auto_status_sync(on);
  });
  col->addWidget(
      side_wrapped_label(_(QStringLiteral("link_status_desc")), 10, kNoteText, from_left_, card));
  QVBoxLayout* preview = nullptr;
  col->addWidget(inner_box(card, &preview));
  preview->addWidget(side_wrapped_label(_(QStringLiteral("preview_label")), 10,
                                        ColorPair("#95a5a6"), from_left_, card));
  col->addStretch(1);
  // Comes at the end because it needs status_label_ from this card as well as the buttons of the
  // connection card.
  show_registration(manager->has_store_id());
  return card;
}

QWidget* CloudSyncPage::build_log_card(QWidget* parent) {
  QFrame* card = settings_card(parent, QStringLiteral("log_card"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 15, 20, 10);
  col->addWidget(
      side_label(_(QStringLiteral("last_syncs")), 14, true, kTitleText, from_left_, card), 0,
      physical_start(from_left_));
  log_text_ = new QPlainTextEdit(card);
  log_text_->setObjectName(QStringLiteral("log_text"));
  log_text_->setFont(cairo_font(11));
  log_text_->setMinimumHeight(180);
  col->addWidget(log_text_, 1);
  // The tab must know the box before load_sync_log runs, so that the earlier lines have somewhere
  // to appear.
  tab_.set_log_box(log_text_);
  tab_.load_sync_log();
  return card;
}

QWidget* CloudSyncPage::build_auto_sync_card(QWidget* parent) {
  QFrame* card = settings_card(parent, QStringLiteral("auto_sync_card"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 15, 20, 15);
  col->addWidget(
      side_label(_(QStringLiteral("auto_sync_settings")), 14, true, kTitleText, from_left_, card),
      0, physical_start(from_left_));
  // The page keeps no pointer to the panel, which works on the manager by itself.
  add_auto_sync_panel(tab_, card, col);
  col->addStretch(1);
  return card;
}

// Sets everything that depends on the registration in one place, so the button, the status and the
// enabled state cannot disagree. For an unregistered store that means the "register_new_store"
// caption in the accent colour, an orange status text, and the sync and QR buttons disabled.
void CloudSyncPage::show_registration(bool registered) {
  register_btn_->setText(ui::caption(
      _(registered ? QStringLiteral("update_store_data") : QStringLiteral("register_new_store"))));
  const ColorPair fill = registered ? ColorPair("#2ecc71") : kAccent;
  ui_style::style_button(register_btn_, fill, kAccentHover);
  // The colours are stored as properties next to the styling, so the state can be read back
  // without parsing a style sheet.
  register_btn_->setProperty("pos_fill", fill.light);
  status_label_->setText(
      _(registered ? QStringLiteral("store_registered") : QStringLiteral("store_not_registered")));
  ui_style::set_text_color(status_label_, registered ? ColorPair("#27ae60") : ColorPair("#e67e22"));
  status_label_->setProperty("pos_color", registered ? "#27ae60" : "#e67e22");
  sync_btn_->setEnabled(registered);
  qr_code_btn_->setEnabled(registered);
}

// Only draws the text and the colour: it neither moves the switch nor tells the manager. The
// builder calls it for the first state, the toggle handler for later ones.
void CloudSyncPage::show_store_status(bool open) {
  if (auto* text = findChild<QLabel*>(QStringLiteral("status_switch_text")))
    text->setText(_(open ? QStringLiteral("store_open") : QStringLiteral("store_closed")));
  style_status_switch(status_switch_, open);
}

void CloudSyncPage::refresh_cloud_ui() {
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager) return;
  // Reloaded first, so that has_store_id answers from what is stored now. The open switch and the
  // address fields keep what they show.
  manager->load_settings();
  show_registration(manager->has_store_id());
}

void CloudSyncPage::on_sync_click() {
  CloudSyncManager* manager = tab_.cloud_manager();
  // Disabled while a cycle runs, so a second click cannot start another one.
  sync_btn_->setEnabled(false);
  sync_btn_->setText(QStringLiteral("⏳ ..."));
  const QPointer<CloudSyncPage> self(this);
  // A missing manager ends the expression before the call and counts as not started. The
  // completion callback goes through _safe_after to reach the interface thread, and the inner test
  // of `self` covers a page destroyed between the posting and the run.
  const bool started = manager && manager->sync_products([self] {
    _safe_after(QPointer<QObject>(self.data()), 0, [self] {
      if (self) self->sync_finished();
    });
  });
  // No cycle started: the manager will not call back.
  if (!started) sync_finished();
}

// Both outcomes of on_sync_click end here, which is why the button comes back even when no cycle
// began. It receives no result, so success and failure look the same on the button.
void CloudSyncPage::sync_finished() {
  sync_btn_->setEnabled(true);
  sync_btn_->setText(ui::caption(_(QStringLiteral("sync_now"))));
}

void CloudSyncPage::on_store_status_toggle() {
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager) return;
  // The switch has already moved when clicked arrives, so this is the new state. It is drawn at
  // once, before the manager has answered.
  const bool open = status_switch_->isChecked();
  show_store_status(open);
  tab_.add_to_log(_(QStringLiteral("log_updating_status")));
  // Guards the tab rather than the page, because the answer only writes to the tab's log. The
  // callback uses nothing of the page, so the page may be gone by then.
  const QPointer<QObject> window(&tab_);
  manager->set_store_status(open ? QStringLiteral("open") : QStringLiteral("closed"),
                            [window](bool success, const std::optional<QString>& error) {
                              if (success) {
                                // The settings window gone: nothing to confirm to.
                                if (auto* tab = qobject_cast<SettingsTab*>(window.data()))
                                  tab->add_to_log(_(QStringLiteral("log_status_confirmed")));
                                return;
                              }
                              // log_line takes the guarded pointer itself. A failure without a
                              // text still leaves a line with the warning sign alone.
                              SettingsTab::log_line(
                                  window, QStringLiteral("⚠️ ") + error.value_or(QString()));
                            });
}

}  // namespace pos::settings_ui
