// Fetches orders in the background, then focuses the search field through a guarded pointer, which
// turns null if the page is destroyed meanwhile.
void WebOrdersTab::_refresh() {
  const QPointer<QObject> target(this);
  _in_background([target](const cloud::RequestContext& c) {
    const auto orders = fetch_orders(c);
    _safe_after(target, 0, [target, orders] {
      auto* page = qobject_cast<WebOrdersTab*>(target.data());
      if (page) page->search_->setFocus();
    });
  });
}
