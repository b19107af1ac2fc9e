#pragma once
// An inline panel of the add-part form that adds a missing manufacturer,
// country or vehicle model to the catalogue: a name, a picture, the
// manufacturer's models, its own status line and save button.

#include <QFrame>
#include <QString>

#include "car_parts/logic/contributions.h"
#include "car_parts/picture_path_row.h"

class QLineEdit;
class QPushButton;

namespace pos {

class ArabicLabel;

class ContributionPanel : public QFrame {
  Q_OBJECT

 public:
  enum class Kind { Manufacturer, Country, Model };

  ContributionPanel(QWidget* parent, Kind kind, bool is_ltr, const PictureFileChooser* chooser);

  Kind kind() const { return kind_; }
  QString name() const;
  // The manufacturer's models; "" for the other panels.
  QString models() const;
  car_parts::PicturePayload picture() const;
  void set_status(const QString& text, const char* color);
  // After a stored contribution.
  void clear_inputs();

 signals:
  void save_requested();

 private:
  Kind kind_;
  QLineEdit* name_ = nullptr;
  QLineEdit* models_ = nullptr;
  PicturePathRow* picture_ = nullptr;
  ArabicLabel* status_ = nullptr;
};

}  // namespace pos
