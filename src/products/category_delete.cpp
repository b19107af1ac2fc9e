/*
 * Takes a category delete from the first check to the final message. A survey of the category
 * decides the path: refuse, ask a plain question, or open a picker for the category that receives
 * the products. The last two end in the same delete step, which reports the result and then runs
 * the host's follow-up.
 */
#include "products/category_delete.h"

#include <QPointer>
#include <cstdio>
#include <exception>
#include <optional>

#include "core/db.h"
#include "core/translator.h"
#include "products/reassign_picker.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"

namespace pos::products {

namespace {

QString t(const char* key, const QVariantList& args = {}) {
  return _(QString::fromLatin1(key), args);
}

// A factory rather than an open connection: connect_db() runs when the survey or the delete calls
// it.
const ConnectionFactory& connection() {
  static const ConnectionFactory connect = [] { return connect_db(); };
  return connect;
}

// The target is empty for a category without products. The data may have changed since the survey,
// so the result's refusals are handled here again.
void do_delete(const CategoryDeleteArgs& args, std::optional<qint64> target) {
  const QPointer<QWidget> host = args.host;
  QWidget* owner = host ? host->window() : nullptr;
  const CategoryWriteResult result = delete_category(connection(), args.id, target, args.employee);
  if (!result.ok()) {
    // Empty when the outcome has no shared wording; the error box then carries the result's own
    // message.
    const QString text = common_refusal_text(result);
    if (result.outcome == CategoryOutcome::RawMaterials) {
      show_warning(owner, t("warning"), text);
    } else {
      show_error(owner, t("error"),
                 text.isEmpty() ? t("inv_delete_error", {result.message}) : text);
    }
    return;
  }
  nudge_direct_sync(host);
  show_info(owner, t("success"), t("inv_category_deleted_named", {result.name}));
  if (!args.after_deleted) return;
  // The delete is already stored at this point, so an exception from the follow-up ends in a
  // message and goes no further.
  try {
    args.after_deleted();
  } catch (const std::exception& e) {
    show_error(owner, t("error"), t("inv_delete_error", {QString::fromUtf8(e.what())}));
  } catch (...) {
    show_error(owner, t("error"), t("inv_delete_error", {QStringLiteral("unknown error")}));
  }
}

}  // namespace

ReassignPicker* delete_category_with_reassign(const CategoryDeleteArgs& args) {
  QWidget* owner = args.host ? args.host->window() : nullptr;
  CategoryDeleteSurvey survey;
  try {
    survey = survey_category_delete(connection(), args.id);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error reading the category to delete: %s\n", e.what());
    show_error(owner, t("error"), t("inv_delete_error", {QString::fromUtf8(e.what())}));
    return nullptr;
  }
  if (!survey.exists) {
    show_error(owner, t("error"), t("category_vanished"));
    return nullptr;
  }
  if (survey.raw_materials) {
    show_warning(owner, t("warning"), t("category_raw_materials_locked"));
    return nullptr;
  }
  // No products to move, so a yes or no is enough and the delete runs without a target.
  if (survey.count == 0) {
    const char* title =
        args.screen == CategoryScreen::Purchases ? "inv_confirm_delete_title" : "confirm";
    if (ask_yes_no(owner, t(title), t("inv_confirm_delete_category_q", {args.name})))
      do_delete(args, std::nullopt);
    return nullptr;
  }
  if (survey.targets.empty()) {
    show_warning(owner, t("warning"),
                 _(count_key(QStringLiteral("inv_only_category_cannot_delete"), survey.count),
                   {args.name, survey.count}));
    return nullptr;
  }
  // The picker calls back after this function has returned, so the lambda holds its own copy of
  // args, not the reference.
  return new ReassignPicker(args.host, args.name, survey.count, survey.targets,
                            [args](qint64 target) { do_delete(args, target); });
}

}  // namespace pos::products
