/*
 * Builds the store's QR code from the site address and the store id, shows it in a window and
 * saves it as PNG on request. The image is made before the window, so a failure there ends in a
 * message box and a null result with nothing to tear down. The save button's handler keeps its own
 * copies of the image and the id, which outlive the call that opened the window.
 */
#include "cloud_ui/store_qr_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/cloud_sync_manager.h"
#include "cloud/store_qr.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"
#include "ui/widget_style.h"

namespace pos::cloud_ui {

namespace {

constexpr int kShownSide = 320;

}  // namespace

ModalWindow* show_qr_code_window(QWidget* parent, CloudSyncManager& manager) {
  // The key is only asked about here; the code's content is made from the site address and the
  // store id alone.
  if (!manager.has_store_id() || !manager.may_have_api_key()) {
    show_warning(parent, _("warning"), _("qr_no_store_warning"));
    return nullptr;
  }
  const QString store_id = manager.store_id().value_or(QString());
  const QImage image =
      cloud::store_qr_image(cloud::store_qr_content(manager.website_url(), store_id));
  if (image.isNull()) {
    show_error(parent, _("error"), _("msg_qr_encoder_missing"));
    return nullptr;
  }
  auto* window = new ModalWindow(parent, _("qr_code_title"), 420, 560);
  QVBoxLayout* layout = window->content_layout();

  auto* code = new QLabel(window->root());
  code->setObjectName(QStringLiteral("qr_image"));
  // Fast scaling copies pixels without blending, which keeps the edges between dark and light
  // squares hard; smooth scaling would turn them grey. Only this picture is scaled, while the
  // handler below saves `image` at its own size.
  code->setPixmap(QPixmap::fromImage(image).scaled(kShownSide, kShownSide, Qt::KeepAspectRatio,
                                                   Qt::FastTransformation));
  code->setFixedSize(kShownSide, kShownSide);
  layout->addSpacing(15);
  layout->addWidget(code, 0, Qt::AlignHCenter);
  layout->addSpacing(15);

  auto* description = new QLabel(_("qr_code_desc"), window->root());
  description->setFont(cairo_font(12));
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignCenter);
  // Wrapped at 360 pixels, with 15 to spare on each side inside the 420 of the window.
  description->setFixedWidth(360);
  add_centred(layout, description);
  layout->addSpacing(15);

  auto* save = new QPushButton(ui::caption(_("download_qr_btn")), window->root());
  save->setObjectName(QStringLiteral("download_qr_btn"));
  save->setFont(cairo_font(kDefaultFontPointSize, true));
  ui_style::style_button(save, "#720eec", "#6609c2");
  ui_style::hold_height(save, 38);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(30, 0, 30, 0);
  row->addWidget(save);
  layout->addLayout(row);
  layout->addSpacing(15);
  layout->addStretch(1);

  // The guard turns null once the window is destroyed, so the handler never passes on a dangling
  // pointer.
  const QPointer<ModalWindow> guard(window);
  QObject::connect(save, &QPushButton::clicked, window, [guard, image, store_id] {
    if (guard) download_qr(guard->dialog_win(), image, store_id);
  });
  save->setFocus(Qt::OtherFocusReason);
  return window;
}

void download_qr(QWidget* owner, const QImage& image, const QString& store_id) {
  QString path = ask_save_path(
      owner, _("save"), QStringLiteral("dorvane_store_qr_") + store_id + QStringLiteral(".png"),
      file_filter(FileKind::Png));
  if (path.isEmpty()) return;
  // The dialog's default extension: a name typed without one is saved as PNG.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
  // The format is named outright, so a path typed as "code.jpg" still receives PNG data.
  if (!image.save(path, "PNG")) {
    show_error(owner, _("error"), _("msg_qr_save_failed"));
    return;
  }
  show_info(owner, _("save"), _("qr_download_success"));
}

}  // namespace pos::cloud_ui
