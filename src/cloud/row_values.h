#pragma once
// A stored value as it goes into a request body: integers as integers, reals as numbers, text as
// text, NULL as null.

#include <QVariant>

#include "core/json.h"

namespace pos::cloud {

inline json::Value value_of(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return nullptr;
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
      return json::Value(v.toLongLong());
    case QMetaType::Double:
      return json::Value(v.toDouble());
    default:
      return json::Value(v.toString());
  }
}

}  // namespace pos::cloud
