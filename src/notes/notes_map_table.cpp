// The handler table of the Notes translator, one row an item.
#include "notes/notes_map_table.h"

#include "notes/notes_xlate.h"

namespace tess::notes {
namespace {

using X = C_LotusNotes_Xlate;

JXXGetHandler G(JXStatus (X::*handler)(CJXXField*, std::string&)) {
  return static_cast<JXXGetHandler>(handler);
}
JXXPutHandler P(JXStatus (X::*handler)(CJXXField*, const char*)) {
  return static_cast<JXXPutHandler>(handler);
}
JXXAdjustHandler A(JXStatus (X::*handler)(CJXXField*, const char*, std::optional<std::string>&)) {
  return static_cast<JXXAdjustHandler>(handler);
}

}  // namespace

const JXXHandlerEntry kNotesMapTable[kNotesMapRows + 1] = {
    {"$Alarm", G(&X::getAlarm), P(&X::putAlarm), nullptr},
    {"$AlarmDate", G(&X::getAlarmDate), P(&X::putAlarmDate), nullptr},
    {"$AlarmDescription", nullptr, P(&X::putAlarmDescription), A(&X::adjustAlarmDescription)},
    {"$AlarmTime", G(&X::getAlarmTime), P(&X::putAlarmTime), nullptr},
    {"$BusyPriority", nullptr, P(&X::putBusyPriority), nullptr},
    {"_ViewIcon", nullptr, P(&X::putViewIcon), nullptr},
    {"AppointmentType", nullptr, P(&X::putAppointmentType), nullptr},
    {"ASSIGNSTATE", nullptr, P(&X::putAssignState), nullptr},
    {"BookFreeTime", G(&X::getFlagOne), P(&X::putBookFreeTime), A(&X::adjustBookFreeTime)},
    {"CalendarDate", nullptr, P(&X::putCalendarDate), A(&X::adjustCalendarDate)},
    {"CalendarDateTime", G(&X::getCalendarDateTime), P(&X::putCalendarDateTime),
     A(&X::adjustCalendarDateTime)},
    {"Categories", G(&X::getCategories), P(&X::putCategories), nullptr},
    {"DueDateTime", nullptr, P(&X::putDueDateTime), nullptr},
    {"DUESTATE", G(&X::getDueState), P(&X::putDueState), nullptr},
    {"Duration", nullptr, P(&X::putDuration), nullptr},
    {"EndDate", G(&X::getEndDate), P(&X::putEndDate), A(&X::adjustEndDate)},
    {"EndDateTime", G(&X::getEndDateTime), P(&X::putEndDateTime), A(&X::adjustEndDateTime)},
    {"Importance", G(&X::getImportance), P(&X::putImportance), A(&X::adjustImportance)},
    {"OrgConfidential", G(&X::getFlagOne), P(&X::putOrgConfidential), nullptr},
    {"StartDateTime", nullptr, P(&X::putStartDateTime), nullptr},
    {"Subject", G(&X::getSubject), P(&X::putSubject), nullptr},
    {"SendTo", G(&X::getAddressList), P(&X::putAddressList), A(&X::adjustAddressList)},
    {"From", G(&X::getAddressList), P(&X::putAddressList), A(&X::adjustAddressList)},
    {"CopyTo", G(&X::getAddressList), P(&X::putAddressList), A(&X::adjustAddressList)},
    {"BlindCopyTo", G(&X::getAddressList), P(&X::putAddressList), A(&X::adjustAddressList)},
    {"PostmarkDate", G(&X::getPostmark), P(&X::putPostmark), A(&X::adjustPostmark)},
    {"PostmarkTime", G(&X::getPostmark), P(&X::putPostmark), A(&X::adjustPostmark)},
    {"MessageRead", G(&X::getMessageRead), P(&X::putMessageRead), nullptr},
    {"Body", G(&X::getBody), P(&X::putBody), nullptr},
    {"RoomAvailable", nullptr, P(&X::putRoomFlag), nullptr},
    {"RoomRequired", nullptr, P(&X::putRoomFlag), nullptr},
    {"RoomToReserve", nullptr, P(&X::putRoomToReserve), nullptr},
    {"ReturnReceipt", G(&X::getReturnReceipt), P(&X::putReturnReceipt), A(&X::adjustReceiptFlag)},
    {"DeliveryReport", G(&X::getDeliveryReport), P(&X::putDeliveryReport), A(&X::adjustReceiptFlag)},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace tess::notes
