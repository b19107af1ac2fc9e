#pragma once
// A picture field of the contribution forms: an entry for a file or a web link
// and the button that chooses a file. It remembers the file the user chose, the
// only path that is ever read.

#include <QString>
#include <QWidget>
#include <functional>

#include "car_parts/logic/contributions.h"

class QLineEdit;
class QPushButton;

namespace pos {

// Asks the user for a picture file; "" when cancelled.
using PictureFileChooser = std::function<QString()>;
// The system's open-file dialog with the picture types.
QString choose_picture_file();

class PicturePathRow : public QWidget {
  Q_OBJECT

 public:
  // `font_size`: the entry's; `button_width` x `height`: the browse button's.
  PicturePathRow(QWidget* parent, bool is_ltr, int font_size, int button_width, int height,
                 const PictureFileChooser* chooser);

  QString text() const;
  void clear();
  // The field as a body's picture field (the file only when it is the one
  // chosen here).
  car_parts::PicturePayload payload(const QString& b64_key, const QString& url_key) const;
  void browse();

 private:
  QLineEdit* entry_ = nullptr;
  QPushButton* browse_ = nullptr;
  const PictureFileChooser* chooser_ = nullptr;
  QString chosen_;
};

}  // namespace pos
