#include "cloud/api_key_check.h"

#include "core/safe_after.h"

namespace pos::cloud {

std::optional<int> probe_api_key(const RequestContext& context, const QString& key) {
  if (!context.has_store_id() || key.isEmpty()) return std::nullopt;
  try {
    net::RequestOptions options;
    options.headers = {{"X-Store-ID", *context.store_id}, {"X-API-Key", key}};
    options.timeout = 10;
    const auto answer = context.make_request(QStringLiteral("GET"), context.store_path(), options);
    if (!answer) return std::nullopt;
    return answer->status;
  } catch (...) {
    return std::nullopt;
  }
}

// One pass of the key-check loop over fresh settings.
void check_store_still_registered(const std::shared_ptr<Background>& shared) {
  const RequestContext context = shared->context();
  if (!context.has_store_id()) return;
  try {
    net::RequestOptions options;
    options.timeout = 10;
    if (!context.make_request(QStringLiteral("GET"),
                              context.store_path() + QStringLiteral("/status"), options)) {
      return;
    }
  } catch (...) {
    return;  // no answer: no key check in this pass
  }
  if (shared->key_prompt_open || shared->key_prompt_dismissed) return;
  const std::optional<int> status = probe_api_key(context, context.api_key().value_or(""));
  if (status != 401 || shared->key_prompt_open.exchange(true)) return;
  const QPointer<QObject> root = shared->root();
  const auto shown = root ? _safe_after(root, 0,
                                        [shared] {
                                          const auto show = shared->key_prompt();
                                          if (!show) {
                                            shared->key_prompt_open = false;
                                            return;
                                          }
                                          try {
                                            show();
                                          } catch (...) {
                                            shared->key_prompt_open = false;
                                          }
                                        })
                          : std::nullopt;
  if (!shown) shared->key_prompt_open = false;
}

}  // namespace pos::cloud
