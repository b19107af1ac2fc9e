#pragma once
// The store's QR code in a window over the main window, with a button that saves it.

#include <QImage>
#include <QString>

class QWidget;

namespace pos {
class CloudSyncManager;
class ModalWindow;
}  // namespace pos

namespace pos::cloud_ui {

// Without a store id or an API key: the warning box and no window (nullptr). Otherwise the
// window (420 x 560) with the code shown at 320 x 320.
ModalWindow* show_qr_code_window(QWidget* parent, CloudSyncManager& manager);
// Asks where to save the full-size code as PNG (proposed "dorvane_store_qr_<id>.png"); a
// cancelled dialog does nothing, a file that cannot be written is told in an error box.
void download_qr(QWidget* owner, const QImage& image, const QString& store_id);

}  // namespace pos::cloud_ui
