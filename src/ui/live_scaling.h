#pragma once
// Live scaling: a page registers widgets with their sizes at scale 1.0 and every resize of the
// page rescales them, fonts and table rows included, in proportion to a 1366 x 850 page.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTreeView;
class QWidget;

namespace pos {

class CustomTreeTable;

// max(N(base x floor_ratio), N(base x ratio)); N is the nearest whole number, halves to even.
int scaled_size(double base, double ratio, double floor_ratio = 0.7);

struct ScaleWidgetRecord {
  QPointer<QWidget> widget;
  std::optional<int> height;
  std::optional<int> width;
  std::optional<int> font_size;
  QString family = QStringLiteral("Cairo");
  bool bold = false;
};

struct ScaleTreeRecord {
  QPointer<QTreeView> tree;
  QString style_name = QStringLiteral("Treeview");
  int base_rowheight = 40;
  int base_font = 11;
  int base_heading_font = 12;
  // Column index and base width in pixels, in the order given.
  std::vector<std::pair<int, int>> column_base_widths;
};

struct ScaleTableRecord {
  QPointer<CustomTreeTable> table;
  int base_row_height = 35;
  int base_font = 11;
  int base_header_font = 12;
};

struct ScaleHeightRecord {
  QPointer<QWidget> widget;
  int base_height = 0;
};

// A named look shared by every registered tree view that uses the name.
struct TreeStyle {
  int row_height = 0;
  int font_size = 0;
  int heading_font_size = 0;
};
// The current look of a style name; nullopt while nothing configured it.
std::optional<TreeStyle> tree_style(const QString& style_name);

class LiveScaleFilter;

// How a page's components hand their widgets to the page's live scaling, with the same base
// values they were made with.
using ScaleRegistrar =
    std::function<void(QWidget* widget, std::optional<int> height, std::optional<int> width,
                       std::optional<int> font_size, bool bold)>;
using TableScaleRegistrar = std::function<void(CustomTreeTable* table)>;
struct ComponentScaling {
  ScaleRegistrar widget;
  TableScaleRegistrar table;
};

// Mixed into a page class beside its QWidget base.
class LiveScalingMixin {
 public:
  LiveScalingMixin();
  virtual ~LiveScalingMixin();
  LiveScalingMixin(const LiveScalingMixin&) = delete;
  LiveScalingMixin& operator=(const LiveScalingMixin&) = delete;

  // Resize of the page: turns its size into the two ratios and applies them when either moved
  // by 0.01 or more since the last application.
  void on_live_scale_configure() { _on_live_scale_configure(); }
  // Applies a width ratio and a height ratio (none: the width ratio) to every registry.
  void apply_live_scale(double scale, std::optional<double> height_scale = std::nullopt) {
    _apply_live_scale(scale, height_scale);
  }

 protected:
  // Call once in the page's constructor; calling again empties the registries.
  void _init_live_scaling(double base_width = 1366, double base_height = 850,
                          double min_ratio = 0.65, double max_ratio = 1.35);
  void _register_scale(QWidget* widget, std::optional<int> height = std::nullopt,
                       std::optional<int> width = std::nullopt,
                       std::optional<int> font_size = std::nullopt,
                       const QString& family = QStringLiteral("Cairo"), bool bold = false);
  void _register_dynamic_height(QWidget* widget, int base_height);
  // Registrations for a component; tables with these base row height and fonts.
  ComponentScaling scale_registrar(int base_row_height = 35, int base_font = 11,
                                   int base_header_font = 12);
  void _register_custom_table_scale(CustomTreeTable* table, int base_row_height = 35,
                                    int base_font = 11, int base_header_font = 12);
  void _register_tree_scale(QTreeView* tree, const QString& style_name = QStringLiteral("Treeview"),
                            int base_rowheight = 40, int base_font = 11, int base_heading_font = 12,
                            const std::vector<std::pair<int, int>>& column_base_widths = {});

  double _scale_base_width = 1366;
  double _scale_base_height = 850;
  double _scale_min_ratio = 0.65;
  double _scale_max_ratio = 1.35;
  double _scale_current = 1.0;
  double _scale_current_h = 1.0;
  std::vector<ScaleWidgetRecord> _scale_widgets;
  std::vector<ScaleTreeRecord> _scale_trees;
  std::vector<ScaleTableRecord> _scale_custom_tables;
  std::vector<ScaleHeightRecord> _scale_heights;

 private:
  // The page's resize filter calls the configure step.
  friend class LiveScaleFilter;
  void _on_live_scale_configure();
  void _apply_live_scale(double scale, std::optional<double> height_scale);
  void require_init() const;

  QPointer<QWidget> page_;
  std::unique_ptr<LiveScaleFilter> filter_;
};

}  // namespace pos
