// Rich text as objects, for bodies that are edited in place.

#include "ln_internal.h"

using lnstandin::enterCall;
using lnstandin::fail;

namespace {

// Turns plain text into a flat list of text and paragraph objects and edits that list by index. A
// paragraph object stands for one '\n', so GetText gives back the text a list was built from. The
// editing methods pass enterCall first, so an injected failure leaves the list untouched, then
// check the index and report through fail.
std::vector<LNRTObject> objectsOf(std::string_view plain) {
  std::vector<LNRTObject> objects;
  for (;;) {
    const size_t end = plain.find('\n');
    const auto line = plain.substr(0, end);
    // An empty line adds no text object: "a\n\nb" gives text, paragraph, paragraph, text, and ""
    // gives an empty list.
    if (!line.empty()) objects.push_back({LNRTTYPE_TEXT, std::string(line), 0});
    if (end == std::string_view::npos) break;
    objects.push_back({LNRTTYPE_PARAGRAPH, {}, 0});
    plain.remove_prefix(end + 1);
  }
  return objects;
}

// An index equal to the size is allowed, so that an insert can append; GetObject needs the strict
// bound instead.
bool inRange(LNINT index, size_t size) { return index >= 0 && static_cast<size_t>(index) <= size; }

}  // namespace

LNRichText::LNRichText(std::string_view plain) : objects_(objectsOf(plain)) {}

LNString LNRichText::GetText() const {
  std::string text;
  for (const auto& object : objects_) {
    if (object.type == LNRTTYPE_PARAGRAPH) text += '\n';
    if (object.type == LNRTTYPE_TEXT || object.type == LNRTTYPE_HOTSPOT) text += object.text;
  }
  return LNString(std::move(text));
}

// The pointer leads into objects_, so a later insert or delete can leave it dangling.
const LNRTObject* LNRichText::GetObject(LNINT index) const {
  return index >= 0 && static_cast<size_t>(index) < objects_.size() ? &objects_[static_cast<size_t>(index)]
                                                                    : nullptr;
}

LNSTATUS LNRichText::DeleteObject(LNINT index) {
  if (const auto s = enterCall()) return s;
  if (!GetObject(index)) return fail(LNERR_INVALID_ARGUMENT);
  objects_.erase(objects_.begin() + index);
  return LNNOERROR;
}

LNSTATUS LNRichText::InsertObject(LNINT index, const LNRTObject& object) {
  if (const auto s = enterCall()) return s;
  if (!inRange(index, objects_.size())) return fail(LNERR_INVALID_ARGUMENT);
  objects_.insert(objects_.begin() + index, object);
  return LNNOERROR;
}

LNSTATUS LNRichText::InsertText(LNINT index, std::string_view plain) {
  if (const auto s = enterCall()) return s;
  if (!inRange(index, objects_.size())) return fail(LNERR_INVALID_ARGUMENT);
  const auto inserted = objectsOf(plain);
  objects_.insert(objects_.begin() + index, inserted.begin(), inserted.end());
  return LNNOERROR;
}

LNSTATUS LNRichText::MergeParagraph(LNINT index) {
  if (const auto s = enterCall()) return s;
  if (!inRange(index, objects_.size())) return fail(LNERR_INVALID_ARGUMENT);
  // Only the first paragraph at or after index goes. Its neighbours stay separate objects: text
  // "a", paragraph, text "b" becomes "a", "b", which GetText reads as "ab".
  for (auto i = static_cast<size_t>(index); i < objects_.size(); ++i)
    if (objects_[i].type == LNRTTYPE_PARAGRAPH) {
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
      return LNNOERROR;
    }
  return LNNOERROR;  // the last paragraph has nothing after it to join
}
