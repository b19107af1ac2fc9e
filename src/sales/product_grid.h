#pragma once
// The grid of product cards: loads of a search or a category run off the user-interface thread
// and only the newest reaches the grid; each card shows the picture, name and the price for
// the customer's type, and the arrows move a highlight over the cards.

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/logic/product_lookup.h"
#include "sales/sales_tab_style.h"

class QGridLayout;
class QLabel;

namespace pos::sales {

// Product pictures made once per path for the cards. The loading workers ask whether a path
// is already here while the user-interface thread adds pictures, so every access is locked.
class SharedImageCache {
 public:
  bool contains(const QString& path) const;
  std::optional<QPixmap> get(const QString& path) const;
  // Keeps the picture already stored under the path.
  void insert_if_missing(const QString& path, const QPixmap& picture);
  int size() const;

 private:
  mutable QMutex mutex_;
  QHash<QString, QPixmap> pictures_;
};

// One product of a finished load, with the picture its worker decoded (null when none).
struct PreparedRow {
  catalog::PreparedProduct product;
  QImage thumbnail;
};

// One card on the grid, in grid order.
struct ProductCard {
  QString name;
  std::optional<double> price;  // what a click charges; none when not sold at this price type
  QPointer<QFrame> card;
  QString barcode;
  QString image_path;
};

class ProductGrid : public QFrame {
  Q_OBJECT

 public:
  ProductGrid(QWidget* parent, int columns, ScaleRegistrar register_scale);

  void show_search(const QString& text, const QString& price_type);
  void show_category(std::optional<qint64> category_id, const QString& price_type);

  int columns() const { return columns_; }
  void set_columns(int columns);

  const std::vector<ProductCard>& cards() const { return cards_; }
  // -1: none highlighted.
  int highlighted() const { return highlighted_; }
  std::optional<ProductCard> highlighted_card() const;
  // Moves the highlight `step` cards (a row is `columns()` cards).
  void move_highlight(int step);
  void clear_highlight();

  // For tests: the newest load, the pictures kept for the cards, the grid's widget and the
  // grid cell of a card.
  int load_token() const { return load_token_; }
  const SharedImageCache& pictures() const { return *pictures_; }
  QWidget* grid_widget() const { return grid_widget_; }
  std::pair<int, int> cell_of(int card_index) const;

 signals:
  // A click on a card with a price.
  void card_chosen(const QString& name, std::optional<double> price, const QString& barcode);
  // A load reached the grid (its cards are built) or was dropped as stale.
  void rendered(int load_token, bool shown);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void start_load(std::function<std::vector<catalog::PreparedProduct>()> query);
  void render(int load_token, const std::vector<PreparedRow>& prepared, QLabel* loading_lbl);
  void add_card(const catalog::PreparedProduct& product);
  std::optional<QPixmap> placeholder();
  QLabel* make_loading_label();
  void clear_cards();
  void apply_column_weights();
  void paint_highlight();

  int columns_;
  ScaleRegistrar register_scale_;
  QWidget* grid_widget_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<ProductCard> cards_;
  int highlighted_ = -1;
  int load_token_ = 0;
  std::shared_ptr<SharedImageCache> pictures_;
  // The tile of a product without a picture, for the light and the dark mode.
  std::array<std::optional<QPixmap>, 2> placeholder_;
  bool placeholder_failed_ = false;
  // The text of the search on the grid (empty for a category), and its "nothing found" line.
  QString searched_text_;
  QPointer<QLabel> nothing_found_;
};

}  // namespace pos::sales
