#include "ui/live_scaling.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos {

// Listens to the page's own resize events only; children's resizes never reach it.
class LiveScaleFilter : public QObject {
 public:
  explicit LiveScaleFilter(LiveScalingMixin* owner) : owner_(owner) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) owner_->_on_live_scale_configure();
    return false;
  }

 private:
  LiveScalingMixin* owner_;
};

namespace {

QHash<QString, TreeStyle>& tree_styles() {
  static QHash<QString, TreeStyle> styles;
  return styles;
}

// An entry, drop-down or button: it draws a frame or padding around its line.
bool is_control(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractButton*>(w);
}

QFont scaled_font(const QString& family, int size, bool bold) {
  QFont font(family);
  font.setPointSize(std::max(1, size));
  if (bold) font.setBold(true);
  return font;
}

void apply_widget_scale(const ScaleWidgetRecord& rec, double scale) {
  QWidget* w = rec.widget.data();
  if (!w) return;
  if (rec.font_size)
    w->setFont(scaled_font(rec.family, scaled_size(*rec.font_size, scale, 0.75), rec.bold));
  // Fonts and heights round apart: a height scaled with its font can still end short of the
  // font's line, which cuts its text, or of what a control needs around it. A label's size hint
  // counts its own least height, so it cannot be held at its hint: it gets its line as a floor.
  if (rec.height) {
    const int height = scaled_size(*rec.height, scale);
    if (is_control(w))
      ui_style::hold_height(w, height);
    else
      w->setFixedHeight(rec.font_size ? line_height_at_least(w->font(), height) : height);
  }
  if (rec.width) {
    const int width = scaled_size(*rec.width, scale);
    auto* button = qobject_cast<QPushButton*>(w);
    w->setFixedWidth(button ? ui_style::width_for_text(button, width) : width);
  }
}

}  // namespace

int scaled_size(double base, double ratio, double floor_ratio) {
  const double a = std::nearbyint(base * floor_ratio);
  const double b = std::nearbyint(base * ratio);
  return static_cast<int>(std::max(a, b));
}

std::optional<TreeStyle> tree_style(const QString& style_name) {
  const auto it = tree_styles().constFind(style_name);
  if (it == tree_styles().constEnd()) return std::nullopt;
  return it.value();
}

LiveScalingMixin::LiveScalingMixin() = default;

LiveScalingMixin::~LiveScalingMixin() {
  if (page_ && filter_) page_->removeEventFilter(filter_.get());
}

void LiveScalingMixin::_init_live_scaling(double base_width, double base_height, double min_ratio,
                                          double max_ratio) {
  auto* page = dynamic_cast<QWidget*>(this);
  if (!page) throw std::logic_error("live scaling needs a page widget");
  _scale_base_width = base_width;
  _scale_base_height = base_height;
  _scale_min_ratio = min_ratio;
  _scale_max_ratio = max_ratio;
  _scale_current = 1.0;
  _scale_current_h = 1.0;
  _scale_widgets.clear();
  _scale_trees.clear();
  _scale_custom_tables.clear();
  _scale_heights.clear();
  if (!filter_) {
    page_ = page;
    filter_ = std::make_unique<LiveScaleFilter>(this);
    page_->installEventFilter(filter_.get());
  }
}

void LiveScalingMixin::require_init() const {
  if (!page_) throw std::logic_error("live scaling registration before _init_live_scaling");
}

void LiveScalingMixin::_register_scale(QWidget* widget, std::optional<int> height,
                                       std::optional<int> width, std::optional<int> font_size,
                                       const QString& family, bool bold) {
  require_init();
  // Rows come and go: the records of widgets gone are dropped, so the list stays as long as
  // what is shown.
  std::erase_if(_scale_widgets, [](const ScaleWidgetRecord& r) { return r.widget.isNull(); });
  _scale_widgets.push_back({widget, height, width, font_size, family, bold});
  // A widget made after the page took its scale (a list's rows, a card added later) takes it at
  // once; else it keeps its base size until the window next changes size.
  if (_scale_current != 1.0) apply_widget_scale(_scale_widgets.back(), _scale_current);
}

void LiveScalingMixin::_register_dynamic_height(QWidget* widget, int base_height) {
  require_init();
  _scale_heights.push_back({widget, base_height});
}

void LiveScalingMixin::_register_custom_table_scale(CustomTreeTable* table, int base_row_height,
                                                    int base_font, int base_header_font) {
  require_init();
  _scale_custom_tables.push_back({table, base_row_height, base_font, base_header_font});
}

void LiveScalingMixin::_register_tree_scale(
    QTreeView* tree, const QString& style_name, int base_rowheight, int base_font,
    int base_heading_font, const std::vector<std::pair<int, int>>& column_base_widths) {
  require_init();
  _scale_trees.push_back(
      {tree, style_name, base_rowheight, base_font, base_heading_font, column_base_widths});
}

void LiveScalingMixin::_on_live_scale_configure() {
  if (!page_) return;
  const int width = page_->width();
  const int height = page_->height();
  // Not laid out yet.
  if (width < 300 && height < 200) return;
  const double scale =
      std::max(_scale_min_ratio, std::min(_scale_max_ratio, width / _scale_base_width));
  const double height_scale =
      std::max(_scale_min_ratio, std::min(_scale_max_ratio, height / _scale_base_height));
  if (std::abs(scale - _scale_current) < 0.01 && std::abs(height_scale - _scale_current_h) < 0.01) {
    return;
  }
  _scale_current = scale;
  _scale_current_h = height_scale;
  _apply_live_scale(scale, height_scale);
}

void LiveScalingMixin::_apply_live_scale(double scale, std::optional<double> height_scale) {
  const double hs = height_scale.value_or(scale);
  auto sz = [scale](double base, double floor_ratio = 0.7) {
    return scaled_size(base, scale, floor_ratio);
  };
  auto sz_h = [hs](double base, double floor_ratio = 0.7) {
    return scaled_size(base, hs, floor_ratio);
  };

  for (const ScaleWidgetRecord& rec : _scale_widgets) apply_widget_scale(rec, scale);
  for (const ScaleTreeRecord& rec : _scale_trees) {
    // The style is shared by name, so it changes even when this tree view is gone.
    TreeStyle style{sz(rec.base_rowheight), sz(rec.base_font, 0.75),
                    sz(rec.base_heading_font, 0.75)};
    tree_styles().insert(rec.style_name, style);
    QTreeView* tree = rec.tree.data();
    if (!tree) continue;
    tree->setFont(scaled_font(QStringLiteral("Cairo"), style.font_size, false));
    tree->header()->setFont(scaled_font(QStringLiteral("Cairo"), style.heading_font_size, true));
    tree->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(style.row_height));
    for (const auto& [column, base_width] : rec.column_base_widths) {
      tree->setColumnWidth(column, sz(base_width, 0.55));
    }
  }
  for (const ScaleTableRecord& rec : _scale_custom_tables) {
    CustomTreeTable* table = rec.table.data();
    if (!table) continue;
    try {
      table->apply_live_scale(sz(rec.base_row_height), sz(rec.base_font, 0.75),
                              sz(rec.base_header_font, 0.75));
    } catch (...) {
    }
  }
  for (const ScaleHeightRecord& rec : _scale_heights) {
    QWidget* w = rec.widget.data();
    if (w) w->setFixedHeight(sz_h(rec.base_height));
  }
}

ComponentScaling LiveScalingMixin::scale_registrar(int base_row_height, int base_font,
                                                   int base_header_font) {
  ComponentScaling scale;
  scale.widget = [this](QWidget* w, std::optional<int> h, std::optional<int> wd,
                        std::optional<int> font, bool bold) {
    _register_scale(w, h, wd, font, QStringLiteral("Cairo"), bold);
  };
  scale.table = [this, base_row_height, base_font, base_header_font](CustomTreeTable* t) {
    _register_custom_table_scale(t, base_row_height, base_font, base_header_font);
  };
  return scale;
}

}  // namespace pos
