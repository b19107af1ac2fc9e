/*
 * Shows a table's QR picture and lets the user save it as a file. The constructor either ends with
 * a setup message or puts up an hourglass and starts a background fetch, whose image is handed
 * back to apply. That method turns the hourglass into an error text or into the picture with a
 * download button. The picture is stored before the button is created, so a download has an image
 * to write.
 */
#include "restaurant/table_qr_section.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <iostream>

#include "cloud/cloud_sync_manager.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "restaurant/logic/table_qr.h"
#include "restaurant/restaurant_colors.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"
#include "ui/widget_style.h"

namespace pos::restaurant {

namespace {

// Limits the label's scaled copy only; image_ keeps the size it was fetched at, and that is what
// gets saved.
constexpr int kShownSize = 260;

}  // namespace

TableQrSection::TableQrSection(QWidget* parent, ModalWindow* dialog, const QString& table_number,
                               CloudSyncManager* cloud_manager)
    : QFrame(parent), dialog_(dialog), table_number_(table_number) {
  setObjectName(QStringLiteral("table_qr_section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);

  auto* title = new ArabicLabel(this, _("restaurant_table_qr_title"));
  title->setFont(cairo_font(14, true));
  title->setAlignment(Qt::AlignCenter);
  layout_->addSpacing(5);
  layout_->addWidget(title, 0, Qt::AlignHCenter);
  layout_->addSpacing(8);

  // Only the manager's identity counts, not the cloud add-on's switch.
  if (!cloud_manager || !cloud_manager->has_store_id() || !cloud_manager->may_have_api_key()) {
    auto* message = new ArabicLabel(this, _("restaurant_tables_needs_setup"));
    message->setObjectName(QStringLiteral("qr_needs_setup"));
    message->setFont(cairo_font(12));
    message->setWordWrap(true);
    message->setFixedWidth(340);
    message->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(message, palette::danger);
    layout_->addSpacing(20);
    add_centred(layout_, message);
    layout_->addSpacing(20);
    layout_->addStretch(1);
    // image_label_ stays null on this path. That is sound only because apply, which uses it, is
    // reached through fetch_qr, and fetch_qr is not called here.
    return;
  }
  image_label_ = new QLabel(QStringLiteral("⏳"), this);
  image_label_->setObjectName(QStringLiteral("qr_image"));
  QFont waiting = font();
  waiting.setPointSize(20);
  image_label_->setFont(waiting);
  image_label_->setAlignment(Qt::AlignCenter);
  layout_->addWidget(image_label_, 0, Qt::AlignHCenter);
  layout_->addSpacing(10);
  // Has to remain the layout's last item, because apply counts back from the end to place the
  // button row.
  layout_->addStretch(1);
  fetch_qr(*cloud_manager);
}

// Copies the request context and the number before the worker starts. The lambda holds neither
// this nor the manager, since the section may be destroyed while the request runs.
void TableQrSection::fetch_qr(CloudSyncManager& manager) {
  const cloud::RequestContext context = manager.request_context();
  const QString number = table_number_;
  const QPointer<QObject> target(this);
  manager.run_in_background([context, number, target] {
    // Stays null if the fetch throws, and apply reads a null image as the failure case, so the
    // hourglass is replaced either way.
    QImage image;
    try {
      image = fetch_table_qr(context, number);
    } catch (...) {
      std::cerr << "[restaurant_tables_module] فشل جلب رمز QR: unknown error" << std::endl;
    }
    _safe_after(target, 0, [target, image] {
      // The guarded pointer becomes null once the section is deleted; the cast then gives null as
      // well and the image is dropped.
      if (auto* section = qobject_cast<TableQrSection*>(target.data())) section->apply(image);
    });
  });
}

void TableQrSection::apply(const QImage& image) {
  // A dialog closed while the fetch ran drops the result.
  if (!dialog_ || !dialog_->winfo_exists()) return;
  if (image.isNull()) {
    image_label_->setText(_("restaurant_tables_qr_load_error"));
    image_label_->setFont(cairo_font(12));
    ui_style::set_text_color(image_label_, palette::danger);
    return;
  }
  image_ = image;
  image_label_->setText(QString());
  image_label_->setFixedSize(kShownSize, kShownSize);
  // Fills the square exactly, so a picture that is not square would be stretched.
  image_label_->setPixmap(QPixmap::fromImage(image_).scaled(
      kShownSize, kShownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

  auto* download = new QPushButton(ui::caption(_("download_qr_btn")), this);
  download->setObjectName(QStringLiteral("download_qr_btn"));
  download->setFont(cairo_font(kDefaultFontPointSize, true));
  ui_style::style_button(download, palette::primary, palette::primary_hover);
  ui_style::hold_height(download, 36);
  connect(download, &QPushButton::clicked, this, &TableQrSection::download_qr);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(10, 5, 10, 5);
  row->addWidget(download);
  // Below the picture and its gap, above the stretch.
  layout_->insertLayout(layout_->count() - 1, row);
}

void TableQrSection::download_qr() {
  QWidget* owner = dialog_ ? dialog_->dialog_win() : window();
  QString path =
      ask_save_path(owner, _("save"), qr_file_name(table_number_), file_filter(FileKind::Png));
  // An empty path means that the user cancelled, which is no error and shows no message.
  if (path.isEmpty()) return;
  // QImage picks the file format from the suffix, so "table" becomes "table.png", while a typed
  // ending such as ".jpg" is kept and decides the format.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
  if (!image_.save(path)) {
    std::cerr << "[restaurant_tables_module] فشل حفظ رمز QR: " << path.toStdString() << std::endl;
    show_error(owner, _("error"), _("save_failed", {path}));
    return;
  }
  show_info(owner, _("save"), _("qr_download_success"));
}

}  // namespace pos::restaurant
