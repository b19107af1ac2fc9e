#pragma once
// Invoice items to purchase lines: each name is matched against the shop's product names with
// the weighted fuzzy ratio, and the closest one scoring at least 70 is proposed. Every item with
// a name becomes a line, matched or not; the user reviews the list before saving.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db.h"
#include "inventory/logic/purchase_line.h"
#include "inventory/ocr/logic/ocr_text.h"

namespace pos::inventory::ocr {

// Scores from this one up propose the product.
inline constexpr double kMatchThreshold = 70.0;

struct OcrCandidate {
  QString barcode;
  QString unit;  // the product's unit text ("name|pieces"), as stored
};

// The names of every product that is not a raw material, in the order of first appearance; a
// name held by several products keeps the last one read.
struct OcrCandidates {
  QStringList names;
  QHash<QString, OcrCandidate> by_name;

  void add(const QString& name, const OcrCandidate& candidate);
};

OcrCandidates load_ocr_candidates(db::Connection& conn);

struct OcrMatchResult {
  QList<PurchaseLine> lines;
  int matched = 0;
  int unmatched = 0;
};

// One line per item with a name, in the items' order. A line counts in single units, unless it
// is matched and its unit word is the product's bulk unit: then it counts in that unit.
OcrMatchResult match_ocr_items(const QList<OcrItem>& items, const OcrCandidates& candidates,
                               const QString& unit_default);

}  // namespace pos::inventory::ocr
