#pragma once
// The reports screen's eight tabs: drawn icons from "assets/nav_icons" (read once per process),
// the purple look of the active tab, and which tab was pressed.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;

namespace pos::reports {

struct ReportTab {
  const char* label_key;
  const char* icon_key;
  const char* file_stem;  // "<stem>.png" white picture, "<stem>_dark.png" dark one
};

// In tab order; no label contains another in any language, which set_active relies on.
inline constexpr std::array<ReportTab, 8> kReportTabs = {{
    {"rpt_tab_dashboard", "rpt_dashboard", "rpt_dashboard"},
    {"rpt_tab_sales", "rpt_sales_reports", "rpt_sales_reports"},
    {"rpt_tab_purchases", "rpt_purchases", "rpt_purchases"},
    {"rpt_tab_zakat", "rpt_zakat", "rpt_zakat"},
    {"rpt_tab_returns", "rpt_returns", "undo"},
    {"rpt_tab_profits", "rpt_profits", "rpt_profits"},
    {"rpt_tab_cashier", "rpt_cashier", "rpt_cashier"},
    {"rpt_tab_inventory", "rpt_inventory", "rpt_inventory"},
}};

// One tab's pictures at 18 x 18: the white one for the active tab (and inactive tabs in the dark
// appearance), the dark one for inactive tabs in the light appearance.
struct TabIcon {
  QPixmap white;
  QPixmap dark;
};
// Icon key -> pictures, or nullopt when the white file is missing or unreadable (or the dark
// file exists but is unreadable).
using ReportIcons = std::map<QString, std::optional<TabIcon>>;

// Read from the program folder at most once per process, whatever the number of pages.
const ReportIcons& _load_report_icons();
// Test seam: the next _load_report_icons reads the files again.
void reset_report_icons_for_tests();

// The widths, heights and fonts the page rescales with its width.
using RegisterScale =
    std::function<void(QWidget* widget, std::optional<int> height, std::optional<int> width,
                       std::optional<int> font_size, bool bold)>;

class ReportTabBar : public QWidget {
  Q_OBJECT

 public:
  ReportTabBar(QWidget* parent, bool is_ltr, const RegisterScale& register_scale);

  // Every tab whose label contains `text` takes the active look, the others the inactive one.
  void set_active(const QString& text);
  // Every tab inactive (the page shows no report).
  void set_none_active();

  int count() const { return static_cast<int>(buttons_.size()); }
  QPushButton* button(int index) const { return buttons_.at(index); }
  bool is_active(int index) const { return active_.at(index); }
  // The picture the tab shows now (null without one).
  QPixmap icon_shown(int index) const;

 signals:
  void tab_clicked(int index);

 protected:
  bool event(QEvent* event) override;

 private:
  void apply_look(int index, bool active);

  std::vector<QPushButton*> buttons_;
  std::vector<bool> active_;
};

}  // namespace pos::reports
