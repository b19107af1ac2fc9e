// Focuses the floor once the detail dialog is destroyed; with floor as context, the connection
// ends if it goes first.
void RestaurantTablesTab::open_detail() {
  connect(detail_dialog_.data(), &QObject::destroyed, floor, [this] { floor->setFocus(); });
}
