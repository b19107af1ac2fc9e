#pragma once
// The add and edit category dialog of both category managers: three name tabs (Arabic, English,
// French), the picture box with its buttons, and the confirm and cancel buttons. The purchases
// screen and the products list each have their own look and texts (CategoryScreen); the form
// scrolls inside the dialog so its buttons stay on a low screen.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "products/logic/category_store.h"
#include "ui/modal_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace pos::products {

enum class CategoryScreen { Purchases, ProductsList };

struct CategoryFormArgs {
  QWidget* parent = nullptr;  // the host page
  CategoryScreen screen = CategoryScreen::Purchases;
  std::optional<ManagedCategory> category;  // none: a new category
  QString employee;                         // full name for the activity log
  // The host's follow-up once the change is stored and confirmed; a failure there is reported
  // on its own.
  std::function<void()> after_saved;
  // The products list's edit dialog only: its Delete button closes the dialog, then runs this.
  std::function<void()> on_delete;
};

class CategoryForm : public ModalWindow {
  Q_OBJECT

 public:
  explicit CategoryForm(CategoryFormArgs args);

  // The picture buttons: the file dialog, then what choosing a file does.
  void pick_image();
  void choose_image(const QString& path);
  void clear_image();
  // Adds or updates; a refusal leaves the dialog open as typed.
  void save_category();

  bool editing() const { return args_.category.has_value(); }
  // "ar", "en" or "fr".
  QLineEdit* name_entry(const QString& lang) const;
  QTabWidget* tabs() const { return tab_view_; }
  QLabel* preview_label() const { return preview_label_; }
  bool preview_has_picture() const;
  const QString& image_choice() const { return image_path_var_; }
  QPushButton* confirm_button() const { return confirm_btn_; }
  QPushButton* cancel_button() const { return cancel_btn_; }
  QPushButton* choose_button() const { return choose_btn_; }
  QPushButton* remove_button() const { return remove_btn_; }  // the purchases screen's only
  QPushButton* delete_button() const { return delete_btn_; }  // the products list's edit only
  QScrollArea* form_area() const { return scroll_; }

 private:
  struct Look;
  void build(const Look& look);
  QWidget* build_name_tabs(QWidget* parent, const Look& look);
  QWidget* build_picture(QWidget* parent, const Look& look);
  void build_buttons(const Look& look);
  void show_tag();
  bool show_preview(const QString& path);
  void report_refusal(const CategoryWriteResult& result);

  CategoryFormArgs args_;
  QPointer<QWidget> host_;
  QString image_path_var_;
  int preview_size_ = 100;
  int tag_font_ = 50;
  QScrollArea* scroll_ = nullptr;
  QTabWidget* tab_view_ = nullptr;
  QLineEdit* name_entry_ = nullptr;
  QLineEdit* name_en_entry_ = nullptr;
  QLineEdit* name_fr_entry_ = nullptr;
  QLabel* preview_label_ = nullptr;
  QPushButton* choose_btn_ = nullptr;
  QPushButton* remove_btn_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
};

// Opens the dialog over `args.parent` and returns at once.
CategoryForm* open_category_form(CategoryFormArgs args);

// The text of the outcomes that read the same in every category dialog and in the delete
// (busy, gone, raw materials, target gone, products arrived); empty for the others.
QString common_refusal_text(const CategoryWriteResult& result);

}  // namespace pos::products
