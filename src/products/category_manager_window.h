#pragma once
// The category manager: a list of categories, each with its picture (or a tag), its name and
// its edit and delete buttons, and a header button that adds one. The purchases screen lists
// every row by its stored name and refreshes once from the cloud when opened; the products list
// shows only the categories a product may take, by their names in the interface language, with
// their product counts.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "products/logic/category_store.h"
#include "ui/modal_window.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pos {
class LatestJob;
}

namespace pos::products {

using SuccessCallback = std::function<void()>;

struct CategoryManagerArgs {
  QWidget* parent = nullptr;    // the host page
  bool catalogue_only = false;  // the products list's profile
  QString lang;                 // for the shown names of that profile
  std::function<void(SuccessCallback)> add;
  std::function<void(const ManagedCategory&, SuccessCallback)> edit;
  std::function<void(const ManagedCategory&, SuccessCallback)> remove;
  // Runs before each rebuild (the products list's category maps).
  std::function<void()> before_refresh;
  // The cloud pull started once at opening, on a worker thread; true rebuilds the list.
  std::function<bool()> pull;
};

// The manager's add, edit and delete open the page's own dialogs while the page exists.
template <class Page>
void route_category_actions(CategoryManagerArgs& args, Page* page,
                            void (Page::*remove)(qint64, const QString&, SuccessCallback)) {
  const QPointer<Page> self(page);
  args.parent = page;
  args.add = [self](SuccessCallback done) {
    if (self) self->add_category_dialog(std::move(done));
  };
  args.edit = [self](const ManagedCategory& c, SuccessCallback done) {
    if (self)
      self->edit_category_dialog(c.id, c.name, c.image_path, std::move(done), c.name_en, c.name_fr);
  };
  args.remove = [self, remove](const ManagedCategory& c, SuccessCallback done) {
    if (self) (self.data()->*remove)(c.id, c.name, std::move(done));
  };
}

class CategoryManagerWindow : public ModalWindow {
  Q_OBJECT

 public:
  explicit CategoryManagerWindow(CategoryManagerArgs args);
  ~CategoryManagerWindow() override;

  // Rebuilds the list from the database. A failure leaves it as far as it got and reaches the
  // caller.
  void refresh_list();

  // What the list shows, row by row, for tests.
  int row_count() const { return static_cast<int>(rows_.size()); }
  QStringList shown_names() const;
  QStringList badges() const;  // empty texts in the purchases profile
  bool row_has_picture(int row) const;
  QPushButton* edit_button(int row) const;
  QPushButton* delete_button(int row) const;
  QPushButton* add_button() const { return add_btn_; }
  QLabel* empty_label() const { return empty_label_; }
  bool pull_running() const;

 private:
  struct Row {
    QWidget* frame = nullptr;
    QLabel* picture = nullptr;  // the picture, or the tag
    bool has_picture = false;
    QLabel* badge = nullptr;
    QLabel* name = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
  };
  void build_fixed_part();
  void add_row(const ManagedCategory& category);
  void start_pull();

  CategoryManagerArgs args_;
  QPushButton* add_btn_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* categories_container_ = nullptr;
  QVBoxLayout* list_layout_ = nullptr;
  QLabel* empty_label_ = nullptr;
  std::vector<Row> rows_;
  std::unique_ptr<LatestJob> pull_job_;
};

}  // namespace pos::products
