#include "app/page_host.h"

#include <QList>
#include <QVBoxLayout>

#include "ui/colors.h"
#include "ui/themed_style.h"

namespace pos::app {

PageHost::PageHost(QWidget* parent, Builder build) : QFrame(parent), build_(std::move(build)) {
  setObjectName(QStringLiteral("main_view"));
  set_themed_style(this,
                   QStringLiteral("QFrame#main_view { background: %1; border-radius: 15px; }"),
                   {ColorPair("#f8f9fa", "#1a1a1a")});
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

QWidget* PageHost::cached_page(const QString& cache_key) const {
  return cache_.value(cache_key).data();
}

void PageHost::place_page(QWidget* page, const QString& label_key) {
  tab_ = page;
  tab_key_ = label_key;
  layout_->addWidget(page, 1);
  page->show();
}

bool PageHost::show(const PageSpec& spec, const QString& label_key) {
  clear_view();
  if (!spec.cache_key.isEmpty()) {
    if (QWidget* cached = cache_.value(spec.cache_key).data()) {
      place_page(cached, label_key);
      if (spec.show_again) spec.show_again(cached);
      return true;
    }
  }
  QWidget* page = build_(spec, this);
  if (!page) return false;
  place_page(page, label_key);
  if (!spec.cache_key.isEmpty()) cache_.insert(spec.cache_key, page);
  return true;
}

void PageHost::clear_view() {
  QList<QWidget*> cached;
  for (const auto& page : cache_) {
    if (page) cached.append(page.data());
  }
  const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    layout_->removeWidget(child);
    child->hide();
    // A page may be the one whose handler is running right now: destroy it once that returns.
    if (!cached.contains(child)) child->deleteLater();
  }
}

}  // namespace pos::app
