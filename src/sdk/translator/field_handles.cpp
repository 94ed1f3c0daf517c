// Field handles and lists of them: a translator's view of the fields of a translation and of
// the field descriptors of a field list.

#include <cstring>

#include "base/bounded_text.h"
#include "sdk/translator/cjx_xlate.h"

namespace {

constexpr char kFieldSource[] = "cjxxfield";
constexpr char kListSource[] = "cjxxlist";
constexpr std::int16_t kFreshKind = 1;
constexpr std::int32_t kFreshCode = 17000;
constexpr std::size_t kMostLabelChars = 63;

}  // namespace

void CJXXField::Clear() { *this = CJXXField(); }

int CJXXField::SetRecord(JXFieldDesc* desc) {
  if (!desc) return JXUTErr(kFieldSource, __LINE__, kJxInvalidFieldList, 0);
  desc_ = desc;
  return 1;
}

void CJXXField::Copy(const CJXXField& other) {
  if (!desc_ || !other.desc_) return;
  std::memcpy(desc_, other.desc_, sizeof *desc_);
  field_ = other.field_;
  value_ = other.value_;
  handler_ = other.handler_;
}

const char* CJXXField::GetName() const {
  if (field_) return field_->name;
  if (desc_) return desc_->name;
  return "";
}

const char* CJXXField::GetText() const {
  if (field_) return field_->externalName;
  if (desc_) return desc_->label;
  return "";
}

int CJXXField::GetType() const {
  if (field_) return field_->type[0];
  if (desc_) return desc_->type;
  return -1;
}

void CJXXField::SetText(const char* text) {
  if (!desc_) return;
  std::span<char> label(desc_->label, kMostLabelChars + 1);
  tess::copyText(label, text ? text : "");
}

void CJXXList::Destroy() {
  handles_.clear();
  own_.clear();
  capacity_ = count_ = 0;
  view_ = false;
}

JXStatus CJXXList::Attach(JXFieldDesc* descriptors, std::int32_t count) {
  Destroy();
  if (count < 0 || (count > 0 && !descriptors)) return JXUTErr(kListSource, __LINE__, count, kJxNoMemory);
  handles_.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) handles_[i].SetRecord(&descriptors[i]);
  capacity_ = count_ = count;
  view_ = true;
  return kJxOk;
}

JXStatus CJXXList::Copy(const CJXXList& other) {
  Destroy();
  own_.assign(other.handles_.size(), JXFieldDesc{});
  handles_ = other.handles_;
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (const JXFieldDesc* desc = other.handles_[i].Desc()) own_[i] = *desc;
    handles_[i].SetRecord(&own_[i]);
  }
  capacity_ = count_ = other.count_;
  return kJxOk;
}

void CJXXList::InitEntry(std::int32_t index) {
  JXFieldDesc& desc = own_[static_cast<std::size_t>(index)];
  desc = JXFieldDesc{};
  desc.part = kFreshKind;
  desc.mapped = -1;
  desc.type = kJxTypeText;
  desc.code = kFreshCode;
  handles_[static_cast<std::size_t>(index)].Clear();
  handles_[static_cast<std::size_t>(index)].SetRecord(&desc);
}

JXStatus CJXXList::SetCount(std::int32_t count) {
  if (view_ || count < 0) return JXUTErr(kListSource, __LINE__, count, kJxNoMemory);
  if (count <= capacity_) {
    for (std::int32_t i = count_; i < count; ++i) InitEntry(i);
    count_ = count;
    return kJxOk;
  }
  // New storage: the old entries are copied over the first ones, with their descriptors.
  std::vector<JXFieldDesc> own(static_cast<std::size_t>(count));
  std::vector<CJXXField> handles(static_cast<std::size_t>(count));
  own_.swap(own);
  handles_.swap(handles);
  for (std::int32_t i = 0; i < count; ++i) InitEntry(i);
  for (std::int32_t i = 0; i < count_; ++i) {
    own_[static_cast<std::size_t>(i)] = own[static_cast<std::size_t>(i)];
    JXFieldDesc* desc = &own_[static_cast<std::size_t>(i)];
    handles_[static_cast<std::size_t>(i)] = handles[static_cast<std::size_t>(i)];
    handles_[static_cast<std::size_t>(i)].SetRecord(desc);
  }
  capacity_ = count_ = count;
  return kJxOk;
}

CJXXField* CJXXList::GetAt(std::int32_t index) {
  if (index < 0 || index >= count_) return nullptr;
  return &handles_[static_cast<std::size_t>(index)];
}
