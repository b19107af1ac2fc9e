#pragma once
// Deleting a category from either category manager: the survey, then the question for an empty
// category, the refusal when no other category can take its products, or the target picker;
// then the delete itself and the report.

#include <QString>
#include <functional>

#include "products/category_form.h"

class QWidget;

namespace pos::products {

class ReassignPicker;

struct CategoryDeleteArgs {
  QWidget* host = nullptr;  // the page the question, picker and messages belong to
  CategoryScreen screen = CategoryScreen::Purchases;
  qint64 id = 0;
  QString name;  // the stored name as the list showed it
  QString employee;
  // The host's follow-up after the delete is stored and confirmed; its failure is reported on
  // its own.
  std::function<void()> after_deleted;
};

// Returns the picker when one was opened, else null (the rest is done, refused or asked).
ReassignPicker* delete_category_with_reassign(const CategoryDeleteArgs& args);

}  // namespace pos::products
