#include "settings/about_page.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <optional>

#include "cloud/cloud_sync_manager.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "settings/plugin_cards.h"
#include "settings/settings_cards.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

QString app_version() { return QString::fromLatin1(settings::APP_VERSION); }

void show_check_failure(QWidget* owner, const QString& reason) {
  show_error(owner, _(QStringLiteral("error")), _(QStringLiteral("update_check_failed"), {reason}));
}

// What the check found: the reply, or why there is none. `silent` when the session was
// cancelled, which means its owner is closing and nobody is left to answer.
struct UpdateCheck {
  std::optional<settings::VersionReply> reply;
  QString failure;
  bool silent = false;
};

// Runs on the worker thread: touches no widget.
UpdateCheck run_check(const cloud::RequestContext& context) {
  try {
    return {settings::fetch_app_version(context), {}};
  } catch (const net::HttpError& e) {
    if (e.kind() == net::ErrorKind::Cancelled) return {std::nullopt, {}, true};
    return {std::nullopt, QString::fromUtf8(e.what())};
  } catch (const std::exception& e) {
    return {std::nullopt, QString::fromUtf8(e.what())};
  }
}

}  // namespace

void _on_update_check_success(QWidget* owner, const settings::VersionReply& reply) {
  if (reply.version.isEmpty() || !settings::_is_newer_version(reply.version, app_version())) {
    show_info(owner, _(QStringLiteral("success")),
              _(QStringLiteral("already_latest_version"), {app_version()}));
    return;
  }
  if (!ask_yes_no(owner, _(QStringLiteral("update_available_title")),
                  _(QStringLiteral("update_available_msg"), {reply.version, app_version()}))) {
    return;
  }
  if (reply.download_url.isEmpty()) return;
  if (!platform::is_web_address(reply.download_url)) {
    show_error(owner, _(QStringLiteral("error")), _(QStringLiteral("update_url_refused")));
    return;
  }
  try {
    platform::open_url(reply.download_url);
  } catch (const std::exception& e) {
    show_error(owner, _(QStringLiteral("error")),
               _(QStringLiteral("update_open_failed"), {QString::fromUtf8(e.what())}));
  }
}

AboutPage::AboutPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), check_job_(this, QStringLiteral("Update check error: ")) {
  setObjectName(QStringLiteral("about_page"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(40, 40, 40, 40);
  QVBoxLayout* container = nullptr;
  QScrollArea* scroll = page_scroll(this, &container);
  outer->addWidget(scroll, 1);
  QWidget* body = scroll->widget();

  auto* columns = new QWidget(body);
  auto* columns_row = side_row(tab.starts_left(), columns);
  columns_row->setSpacing(20);
  auto* addons_col = new QWidget(columns);
  addons_col->setObjectName(QStringLiteral("addons_col"));
  auto* addons_layout = new QVBoxLayout(addons_col);
  addons_layout->setContentsMargins(10, 0, 10, 0);
  about_col_ = new QWidget(columns);
  about_col_->setObjectName(QStringLiteral("about_col"));
  auto* about_layout = new QVBoxLayout(about_col_);
  about_layout->setContentsMargins(10, 0, 10, 0);
  about_layout->setSpacing(0);
  columns_row->addWidget(addons_col, 1, Qt::AlignTop);
  columns_row->addWidget(about_col_, 1, Qt::AlignTop);
  container->addWidget(columns);
  container->addStretch(1);

  auto* title = new TextLabel(_(QStringLiteral("about")), about_col_);
  title->setFont(cairo_font(24, true));
  ui_style::set_text_color(title, kTitleText);
  about_layout->addSpacing(20);
  about_layout->addWidget(title, 0, Qt::AlignHCenter);
  about_layout->addSpacing(10);
  auto* name = new TextLabel(settings::app_name_line(), about_col_);
  name->setObjectName(QStringLiteral("app_name_line"));
  name->setFont(cairo_font(18));
  ui_style::set_text_color(name, kAccentText);
  about_layout->addWidget(name, 0, Qt::AlignHCenter);
  about_layout->addSpacing(20);
  auto* info =
      new TextLabel(_(QStringLiteral("about_info"),
                      {settings::release_text(translator().current_language()), app_version()}),
                    about_col_);
  info->setObjectName(QStringLiteral("about_info"));
  info->setFont(cairo_font(14));
  info->setAlignment(Qt::AlignHCenter);
  about_layout->addWidget(info, 0, Qt::AlignHCenter);
  about_layout->addSpacing(20);
  auto* check =
      action_button(fix_arabic_bidi(_(QStringLiteral("check_updates"))), ColorPair("#3498db"),
                    ColorPair("#2980b9"), kDefaultFontPointSize, 40, 200, about_col_);
  check->setObjectName(QStringLiteral("check_updates_btn"));
  connect(check, &QPushButton::clicked, this, &AboutPage::check_for_updates);
  about_layout->addWidget(check, 0, Qt::AlignHCenter);
  about_layout->addSpacing(10);
  about_layout->addStretch(1);

  plugins_ = new PluginCardsColumn(tab, addons_col);
  addons_layout->addWidget(plugins_);
}

void AboutPage::check_for_updates() {
  CloudSyncManager* manager = tab_.cloud_manager();
  cloud::RequestContext context;
  if (manager) {
    context = manager->request_context();
  } else {
    context.session = std::make_shared<net::HttpSession>();
    context.server_url = cloud::builtin_server_url();
  }
  check_job_.start<UpdateCheck>(
      [context](JobControl&) { return run_check(context); },
      [this](UpdateCheck check) {
        if (check.silent) return;
        if (check.reply) {
          _on_update_check_success(window(), *check.reply);
        } else {
          show_check_failure(window(), check.failure);
        }
      },
      {}, [this](const QString& error) { show_check_failure(window(), error); });
}

}  // namespace pos::settings_ui
