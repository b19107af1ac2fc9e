// The poll reads the key from its settings row, which is empty once the key is in the
// credential store: no request is ever polled there.
void FlexyPollService::_poll_with(const std::shared_ptr<net::HttpSession>& session) {
  cloud::RequestContext context;
  context.store_id = get_setting(QStringLiteral("store_id"));
  context.given_key = get_setting(QStringLiteral("api_key"));
}
