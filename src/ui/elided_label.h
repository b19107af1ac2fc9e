#pragma once
// A label that wraps its text to its width and, past a number of lines, cuts the last line with
// an ellipsis; the whole text stays in the tooltip. The layout audit knows it cuts on purpose.

#include <QLabel>
#include <QString>

class QFont;

namespace pos {

// `text` wrapped at word boundaries to `width` pixels in `font`, at most `max_lines` lines; the
// last line ends in "…" when text is left over. Lines are joined with "\n".
QString elide_to_lines(const QString& text, const QFont& font, int width, int max_lines);

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  ElidedLabel(const QString& text, int max_lines, QWidget* parent = nullptr);

  void set_full_text(const QString& text);
  const QString& full_text() const { return full_text_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refit();

  QString full_text_;
  int max_lines_;
};

}  // namespace pos
