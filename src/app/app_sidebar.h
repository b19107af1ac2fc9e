#pragma once
// The sidebar of the main window: the program's name, one button for each page the employee may
// open, the logout button and the user block with the resource figures.

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <optional>
#include <vector>

#include "app/logic/navigation.h"
#include "core/user.h"

namespace pos::app {

class AppSidebar : public QFrame {
  Q_OBJECT

 public:
  struct Layout {
    std::vector<NavEntry> entries;
    bool ltr = true;
    int available_height = 0;  // the window's height less the sync bar
    int window_width = 0;
  };

  AppSidebar(QWidget* parent, const UserData& user, const QHash<QString, QIcon>& icons,
             const Layout& layout);

  // Marks the button whose text holds `clicked_btn_text`.
  void set_active_btn(const QString& clicked_btn_text);
  int compute_width(int window_width) const;
  // Follows the window width.
  void apply_window_width(int window_width);
  void set_resource_usage(const QString& text);

  QList<QPushButton*> nav_buttons() const;
  QPushButton* logout_btn() const { return logout_btn_; }
  QLabel* resource_usage_label() const { return resource_usage_label_; }
  std::optional<int> content_width() const { return content_width_; }

 signals:
  void page_requested(const QString& label_key);
  void logout_requested();

 private:
  void build(const UserData& user, const QHash<QString, QIcon>& icons, const Layout& layout);

  bool ltr_ = true;
  std::optional<int> content_width_;
  QList<QPointer<QPushButton>> nav_buttons_;
  QPointer<QPushButton> logout_btn_;
  QPointer<QLabel> resource_usage_label_;
};

// The icons of the sidebar entries, read from the program folder; a missing one is an empty icon.
QHash<QString, QIcon> load_nav_icons();

}  // namespace pos::app
