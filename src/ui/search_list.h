#pragma once
// The result list of a search field: up to five flat rows drawn inside the page right under
// the field, over whatever lies there. It never takes the focus, so typing goes on in the field;
// the field's owner moves the highlight and a click or Return chooses. A field among others a
// cashier aims at next keeps its list clear of them (keep_to_field).

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QPushButton;

namespace pos {

class SearchList : public QFrame {
  Q_OBJECT

 public:
  // `page`: the widget the list is drawn in; it must contain the field.
  SearchList(QWidget* page, bool is_ltr);

  // Shows the rows under `field`, 35 px each (see keep_to_field), nothing highlighted. The list is
  // as wide as the field or its longest row, within the page. A row too long for the page is
  // shortened at the end of its text, before its kept end (`kept_ends`, by row; none: an empty
  // one), which always shows whole.
  void show_rows(QWidget* field, const QStringList& texts, const QStringList& kept_ends = {});
  // From now on the list is as wide as the field and set in its font, its rows as tall as that
  // font asks (35 px at least), and it lies over none of `kept_clear` while they show: right under
  // the field where that covers none, else under the lowest one it would cover, else above the
  // field where the page has the room.
  // With `Width::Rows` it stays as wide as its longest row, within the page: a narrow field
  // among figures would cut a name to its first letter.
  enum class Width { Field, Rows };
  void keep_to_field(const QList<QWidget*>& kept_clear, Width width = Width::Field);
  bool keeps_to_field() const { return keeps_to_field_; }
  void set_highlight(int index);
  void close_list();

  bool is_open() const { return isVisible(); }
  QWidget* field() const { return field_; }
  QStringList row_texts() const { return texts_; }
  QStringList kept_ends() const { return kept_ends_; }
  int highlighted() const { return highlight_; }
  QList<QPushButton*> row_buttons() const { return buttons_; }

 signals:
  void chosen(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  int clear_top(const QRect& under_field, int field_top) const;
  void paint_rows();

  bool is_ltr_;
  QPointer<QWidget> field_;
  QStringList texts_;
  QStringList kept_ends_;
  QList<QPushButton*> buttons_;
  int highlight_ = -1;
  bool keeps_to_field_ = false;
  Width width_ = Width::Field;
  QList<QPointer<QWidget>> kept_clear_;
  int row_height_ = 35;
};

}  // namespace pos
