#pragma once
// The content area of the main window: one page at a time; pages with a cache key stay alive
// and come back as they were left, the others are built afresh each time.

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/page_spec.h"

class QVBoxLayout;

namespace pos::app {

class PageHost : public QFrame {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*(const PageSpec& spec, QWidget* parent)>;
  PageHost(QWidget* parent, Builder build);

  // Shows the page of `spec` under `label_key`; false when it could not be built.
  bool show(const PageSpec& spec, const QString& label_key);
  void clear_view();

  QWidget* tab() const { return tab_; }
  QString tab_key() const { return tab_ ? tab_key_ : QString(); }
  QWidget* cached_page(const QString& cache_key) const;

 private:
  void place_page(QWidget* page, const QString& label_key);

  Builder build_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> tab_;
  QString tab_key_;
  QHash<QString, QPointer<QWidget>> cache_;
};

}  // namespace pos::app
