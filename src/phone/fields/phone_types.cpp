// The section and object class mappings.
#include "phone/fields/phone_types.h"

#include "phone/fields/field_log.h"

namespace {

// Translates between section numbers and protocol object classes through one small table that both
// functions search, each from its own side, so a new pair needs only one row. A value that matches
// no row is logged as an error and comes back as zero.
struct SectionRow {
  std::int32_t section;
  std::uint8_t objectClass;
};

// Class 31 has no row, so asking for its section logs an error and gives 0.
constexpr SectionRow kSections[] = {
    {kSectionContacts, kClassContact},
    {kSectionToDos, kClassToDo},
    {kSectionAppointments, kClassAppointment},
};

}  // namespace

std::uint8_t GetObjectClassID(int sectionType) {
  for (const auto& row : kSections)
    if (row.section == sectionType) return row.objectClass;
  phone_fields::logLine(phone_fields::kLogError, "GetObjectClassID() : Wrong section type %ld passed",
                        static_cast<long>(sectionType));
  return kClassNone;
}

int GetKX9SectionType_FromObjectClassID(int objectClass) {
  for (const auto& row : kSections)
    if (row.objectClass == objectClass) return row.section;
  phone_fields::logLine(phone_fields::kLogError,
                        "GetKX9SectionType_FromObjectClassID() : Unknown Object Class ID %d passed",
                        objectClass);
  return 0;
}
