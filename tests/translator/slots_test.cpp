// The virtual slots of the translator classes are a contract with the translators that derive
// from them: each operation must sit at its numbered place in the table.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/translator/cjx_xlate.h"

namespace {

// A pointer to a virtual member holds 1 + the byte offset of its table entry.
template <typename Member>
std::ptrdiff_t slotOf(Member member) {
  // Stops the build on a compiler whose member pointers are not two words, where the decoding
  // below would read something else.
  static_assert(sizeof member == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  // The language has no cast from a member pointer to an integer, so the bytes are copied. The
  // first word holds the table offset; the second, the adjustment of the object pointer, is not
  // used.
  std::memcpy(words, &member, sizeof words);
  // With 4-byte pointers, entry 5 lies at byte 20 and is stored as 21, and (21 - 1) / 4 gives 5
  // again. With 8-byte pointers it is stored as 41, with the same result. A member that is no
  // longer virtual holds its code address instead, so its number will not match.
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The initialisers rely on this order of members. The two numbers have the same type, so
// exchanging them would still compile and only mislead the reader of a failure message.
struct Slot {
  std::ptrdiff_t actual;
  std::ptrdiff_t wanted;
  const char* name;
};

// Uses EXPECT_EQ so that the whole list is checked. One virtual function inserted in a class
// shifts every entry behind it, and the first name reported shows where it went in: a new one
// between Close and Init of CJXData would give Init 3 instead of 2.
void expectSlots(std::initializer_list<Slot> slots) {
  for (const auto& [actual, wanted, name] : slots) EXPECT_EQ(actual, wanted) << name;
}

// Places follow the order in which the class declares its virtual functions, so moving a
// declaration breaks translators already built against the table even though everything still
// compiles. Entries 26 to 28 and 31 to 33 are not listed, but one added or removed there shifts
// ExportTypeP or ImportTypeP and is noticed. A second overload of a listed name would make its
// address ambiguous and stop the build.
TEST(Slots, DataSourceOperationsKeepTheirPlaces) {
  expectSlots({
      {slotOf(&CJXData::Open), 0, "Open"},
      {slotOf(&CJXData::Close), 1, "Close"},
      {slotOf(&CJXData::Init), 2, "Init"},
      {slotOf(&CJXData::PrepareFile), 3, "PrepareFile"},
      {slotOf(&CJXData::CountRecords), 4, "CountRecords"},
      {slotOf(&CJXData::ReadNextRecord), 5, "ReadNextRecord"},
      {slotOf(&CJXData::EndRead), 6, "EndRead"},
      {slotOf(&CJXData::BeginWrite), 7, "BeginWrite"},
      {slotOf(&CJXData::EndWrite), 8, "EndWrite"},
      {slotOf(&CJXData::DeleteRecord), 9, "DeleteRecord"},
      {slotOf(&CJXData::GetField), 10, "GetField"},
      {slotOf(&CJXData::PutField), 11, "PutField"},
      {slotOf(&CJXData::CanStoreRepeat), 12, "CanStoreRepeat"},
      {slotOf(&CJXData::PutRepeat), 13, "PutRepeat"},
      {slotOf(&CJXData::GetRepeat), 14, "GetRepeat"},
      {slotOf(&CJXData::GetAppData), 15, "GetAppData"},
      {slotOf(&CJXData::PutAppData), 16, "PutAppData"},
      {slotOf(&CJXData::GetRecordID), 17, "GetRecordID"},
      {slotOf(&CJXData::SetRecordID), 18, "SetRecordID"},
      {slotOf(&CJXData::GetUniqueID), 19, "GetUniqueID"},
      {slotOf(&CJXData::SetUniqueID), 20, "SetUniqueID"},
      {slotOf(&CJXData::GetDelta), 21, "GetDelta"},
      {slotOf(&CJXData::RecordAccepted), 22, "RecordAccepted"},
      {slotOf(&CJXData::GetCustomField), 23, "GetCustomField"},
      {slotOf(&CJXData::PutCustomField), 24, "PutCustomField"},
      {slotOf(&CJXData::ExportDate), 25, "ExportDate"},
      {slotOf(&CJXData::ExportTypeP), 29, "ExportTypeP"},
      {slotOf(&CJXData::ImportDate), 30, "ImportDate"},
      {slotOf(&CJXData::ImportTypeP), 34, "ImportTypeP"},
      {slotOf(&CJXData::BeforePutRecord), 35, "BeforePutRecord"},
      {slotOf(&CJXData::AfterPutRecord), 36, "AfterPutRecord"},
      {slotOf(&CJXData::AdjustOutgoingField), 37, "AdjustOutgoingField"},
      {slotOf(&CJXData::BeginRecordGroup), 38, "BeginRecordGroup"},
      {slotOf(&CJXData::EndRecordGroup), 39, "EndRecordGroup"},
      {slotOf(&CJXData::GetGroupCount), 40, "GetGroupCount"},
  });
}

// Three classes share this list and each counts from 0 in its own table, so a shift in one leaves
// the numbers of the others alone. Build is the only entry checked for CJXFA. In CJXRec the write
// and delete operations come before the read, so the order must not be tidied to match that of
// CJXData.
TEST(Slots, FieldArrayRecordAndFieldOperationsKeepTheirPlaces) {
  expectSlots({
      {slotOf(&CJXField::ExportField), 0, "ExportField"},
      {slotOf(&CJXField::ConvertOut), 1, "ConvertOut"},
      {slotOf(&CJXField::ImportField), 2, "ImportField"},
      {slotOf(&CJXField::ConvertIn), 3, "ConvertIn"},
      {slotOf(&CJXField::ReadFromTif), 4, "ReadFromTif"},
      {slotOf(&CJXField::PutToTif), 5, "PutToTif"},
      {slotOf(&CJXField::PutTifField), 6, "PutTifField"},
      {slotOf(&CJXFA::Build), 0, "Build"},
      {slotOf(&CJXRec::WriteRecord), 0, "WriteRecord"},
      {slotOf(&CJXRec::DeleteRecord), 1, "DeleteRecord"},
      {slotOf(&CJXRec::ReadRecord), 2, "ReadRecord"},
      {slotOf(&CJXRec::AcceptRecord), 3, "AcceptRecord"},
  });
}

// The list runs from 0 to 15 without a gap, so exchanging any two of these operations shows up as
// two failures. Init at 0 also means that no virtual destructor may be declared ahead of it, as
// that would push all of them back.
TEST(Slots, DriverOperationsKeepTheirPlaces) {
  expectSlots({
      {slotOf(&CJXTrans::Init), 0, "Init"},
      {slotOf(&CJXTrans::Begin), 1, "Begin"},
      {slotOf(&CJXTrans::ExportRecord), 2, "ExportRecord"},
      {slotOf(&CJXTrans::ImportRecord), 3, "ImportRecord"},
      {slotOf(&CJXTrans::PutRecord), 4, "PutRecord"},
      {slotOf(&CJXTrans::End), 5, "End"},
      {slotOf(&CJXTrans::PrepareFile), 6, "PrepareFile"},
      {slotOf(&CJXTrans::CreateTif), 7, "CreateTif"},
      {slotOf(&CJXTrans::Preload), 8, "Preload"},
      {slotOf(&CJXTrans::WriteApplicationRecords), 9, "WriteApplicationRecords"},
      {slotOf(&CJXTrans::ProcessOutcome), 10, "ProcessOutcome"},
      {slotOf(&CJXTrans::WriteFannedRecord), 11, "WriteFannedRecord"},
      {slotOf(&CJXTrans::OpenData), 12, "OpenData"},
      {slotOf(&CJXTrans::FanOutRecurring), 13, "FanOutRecurring"},
      {slotOf(&CJXTrans::SanitizeRecords), 14, "SanitizeRecords"},
      {slotOf(&CJXTrans::SanitizeRecord), 15, "SanitizeRecord"},
  });
}

// The translator's destructor comes first and takes two entries (complete and deleting), so its
// operation N sits at entry N + 1.
TEST(Slots, TranslatorOperationsFollowItsDestructor) {
  // Open is operation 1 and sits at entry 2, GetNews is operation 34 at entry 35. Entries 38 to 40
  // are not listed, but Reserved40 at 41 holds their number fixed: dropping one of them would move
  // it to 40. Declaring the destructor after the operations would lower every number here by two.
  expectSlots({
      {slotOf(&CJXXlate::Open), 2, "Open"},
      {slotOf(&CJXXlate::Close), 3, "Close"},
      {slotOf(&CJXXlate::BeginExport), 4, "BeginExport"},
      {slotOf(&CJXXlate::EndExport), 5, "EndExport"},
      {slotOf(&CJXXlate::BeginImport), 6, "BeginImport"},
      {slotOf(&CJXXlate::EndImport), 7, "EndImport"},
      {slotOf(&CJXXlate::ReadNextRecord), 8, "ReadNextRecord"},
      {slotOf(&CJXXlate::EndReadRecord), 9, "EndReadRecord"},
      {slotOf(&CJXXlate::PrepareWrite), 10, "PrepareWrite"},
      {slotOf(&CJXXlate::CommitWrite), 11, "CommitWrite"},
      {slotOf(&CJXXlate::RemoveRecord), 12, "RemoveRecord"},
      {slotOf(&CJXXlate::GetFieldValue), 13, "GetFieldValue"},
      {slotOf(&CJXXlate::PutFieldValue), 14, "PutFieldValue"},
      {slotOf(&CJXXlate::GotoRecord), 15, "GotoRecord"},
      {slotOf(&CJXXlate::CanStoreRepeat), 16, "CanStoreRepeat"},
      {slotOf(&CJXXlate::PutRepeat), 17, "PutRepeat"},
      {slotOf(&CJXXlate::GetRepeat), 18, "GetRepeat"},
      {slotOf(&CJXXlate::RecordAccepted), 19, "RecordAccepted"},
      {slotOf(&CJXXlate::AdjustFieldValue), 20, "AdjustFieldValue"},
      {slotOf(&CJXXlate::AdjustRepeat), 21, "AdjustRepeat"},
      {slotOf(&CJXXlate::AdjustExclusions), 22, "AdjustExclusions"},
      {slotOf(&CJXXlate::BeginSession), 23, "BeginSession"},
      {slotOf(&CJXXlate::EndSession), 24, "EndSession"},
      {slotOf(&CJXXlate::UpdateFields), 25, "UpdateFields"},
      {slotOf(&CJXXlate::BeforePutRecord), 26, "BeforePutRecord"},
      {slotOf(&CJXXlate::AfterPutRecord), 27, "AfterPutRecord"},
      {slotOf(&CJXXlate::BeginOrderedWrite), 28, "BeginOrderedWrite"},
      {slotOf(&CJXXlate::QueueRecord), 29, "QueueRecord"},
      {slotOf(&CJXXlate::StartReplay), 30, "StartReplay"},
      {slotOf(&CJXXlate::NextQueued), 31, "NextQueued"},
      {slotOf(&CJXXlate::EndOrderedWrite), 32, "EndOrderedWrite"},
      {slotOf(&CJXXlate::GetVersion), 33, "GetVersion"},
      {slotOf(&CJXXlate::WhatFolders), 34, "WhatFolders"},
      {slotOf(&CJXXlate::GetNews), 35, "GetNews"},
      {slotOf(&CJXXlate::DeleteAll), 36, "DeleteAll"},
      {slotOf(&CJXXlate::FilterError), 37, "FilterError"},
      {slotOf(&CJXXlate::Reserved40), 41, "Reserved40"},
  });
}

}  // namespace
