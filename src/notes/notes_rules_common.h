// Small pieces that the special item rules share.
#pragma once

#include <cstdint>
#include <string>

#include "lncpp.h"
#include "notes/rules/item_tables.h"

namespace tess::notes {

class C_LotusNotes_Xlate;

// The date and time of a date-time item of the current note; false when it has neither.
bool readDatetime(C_LotusNotes_Xlate& xlate, const char* item, LNDatetime& value);
// A day number at a time of day (seconds) as Notes date-time text; the date alone when asked.
std::string datetimeText(std::int32_t day, std::int32_t seconds, bool dateOnly);
void markWritten(const C_LotusNotes_FieldTable& fields, const char* item);
bool wasWritten(const C_LotusNotes_FieldTable& fields, const char* item);

}  // namespace tess::notes
