#pragma once
// The QR code part of a table's details: fetched from the cloud service off the user-interface
// thread as soon as the dialog opens, shown at 260 x 260 and saved at its own size. Without the
// store's cloud identity it says so and sends nothing.

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace pos {
class CloudSyncManager;
class ModalWindow;
}  // namespace pos

namespace pos::restaurant {

class TableQrSection : public QFrame {
  Q_OBJECT

 public:
  TableQrSection(QWidget* parent, ModalWindow* dialog, const QString& table_number,
                 CloudSyncManager* cloud_manager);

 private:
  void fetch_qr(CloudSyncManager& manager);
  // On the user-interface thread with the fetched picture (null on failure).
  void apply(const QImage& image);
  void download_qr();

  QPointer<ModalWindow> dialog_;
  QString table_number_;
  QVBoxLayout* layout_ = nullptr;
  QLabel* image_label_ = nullptr;
  QImage image_;
};

}  // namespace pos::restaurant
