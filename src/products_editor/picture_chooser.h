#pragma once
// One picture row of the product form: its label, the path of the picture, and the button that
// asks for a file.

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace pos {

class FormRows;

class PictureChooser : public QWidget {
  Q_OBJECT

 public:
  // Adds itself to `parent`'s box layout; `pick` asks for a file (empty: cancelled). The path
  // entry carries `entry_name` as its object name.
  PictureChooser(QWidget* parent, const FormRows& rows, const QString& label, const QString& path,
                 std::function<QString()> pick, const QString& entry_name);

  QString path() const;
  void set_path(const QString& path);

 private:
  QLineEdit* path_ = nullptr;
};

}  // namespace pos
