#pragma once
// A window of catalogue records shown as a grid of picture cards: the category, manufacturer and
// country pickers, and both steps of the vehicle picker. Column 0 is the leftmost in every
// language; a record without a caption leaves its cell empty.

#include <QString>
#include <functional>
#include <map>
#include <utility>

#include "core/json.h"
#include "net/http_session.h"
#include "ui/modal_window.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace pos {

class CarPartsCatalogTab;

class CatalogGridWindow : public ModalWindow {
  Q_OBJECT

 public:
  struct Look {
    int columns = 4;
    QString placeholder;  // the picture label's glyph until its picture comes
    int picture_side = 56;
    int name_font = 11;
    bool name_bold = false;
    int name_wrap = 100;
    QString name_field;
    QString image_field;
    bool years = false;  // model cards: their years line, or a spacer
  };
  using OnClick = std::function<void(const QString& caption, const json::Value& record)>;

  // Opens over `parent`'s window and asks the page for the list; `on_click` runs on a card's
  // click (the caller closes what it wants closed).
  CatalogGridWindow(QWidget* parent, CarPartsCatalogTab* page, const QString& title,
                    const Look& look, const QString& path, const QString& list_key,
                    const net::Pairs& params, OnClick on_click);

  // For tests: true once the list's answer was drawn.
  bool loaded() const { return loaded_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_items(const json::Array& items);
  void add_card(int index, const QString& caption, const json::Value& record);

  QPointer<CarPartsCatalogTab> page_;
  Look look_;
  OnClick on_click_;
  QWidget* body_ = nullptr;
  QVBoxLayout* body_column_ = nullptr;
  QLabel* loading_ = nullptr;
  QGridLayout* grid_ = nullptr;
  bool loaded_ = false;
  // Each card's caption and record, by its place in the list.
  std::map<int, std::pair<QString, json::Value>> cards_;
};

}  // namespace pos
