/*
 * Reports field problems through an optional sink, and lets a field declaration chain its limits,
 * since each setter returns the field itself.
 */
#include "engine/content/FieldInfo.h"

#include <cassert>

#include "engine/content/ContentJson.h"

namespace engine {

void FieldCheck::Problem(std::string message) const {
  // A null sink pointer and an empty function both drop the message.
  if (sink != nullptr && *sink) (*sink)(ContentProblem{file, pointer, std::move(message)});
}

FieldCheck FieldCheck::At(size_t index) const {
  // The copy keeps file, sink and prototype; only its pointer grows, so the caller can reuse its
  // own check for the next item.
  FieldCheck deeper = *this;
  deeper.pointer = PointerAppend(pointer, index);
  return deeper;
}

FieldInfo& FieldInfo::Range(double min, double max) {
  assert(IsNumeric() && "Range applies to number fields (or lists of numbers) only");
  assert(min <= max && "Range needs min <= max");
  range_ = std::make_pair(min, max);
  return *this;
}

FieldInfo& FieldInfo::Asset(std::string kind) {
  assert(IsAssetPath() && "Asset applies to AssetPath fields (or lists of them) only");
  assetKind_ = std::move(kind);
  return *this;
}

FieldInfo& FieldInfo::Required() {
  assert(Reference() != nullptr && "Required applies to reference fields (or lists of them) only");
  required_ = true;
  return *this;
}

std::string FieldInfo::RangeText() const {
  if (!range_) return {};
  return " in " + FormatNumber(range_->first) + ".." + FormatNumber(range_->second);
}

}  // namespace engine
