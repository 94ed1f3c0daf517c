// The phone's sections and the object classes that carry them on the wire, with the mappings
// between the two. Shared by the link client and both phone-side servers.
#pragma once

#include <cstdint>

// A section of the phone as the servers and the link exports number it.
enum KX9SectionType : std::int32_t {
  kSectionContacts = 1,
  kSectionToDos = 2,
  kSectionAppointments = 3,
};

// The object classes of the phone protocol; 31 is the synchronisation session itself.
enum ObjectClassID : std::uint8_t {
  kClassNone = 0,
  kClassAppointment = 25,
  kClassToDo = 26,
  kClassContact = 27,
  kClassSynchro = 31,
};

// The object class of a section, or 0 (logged) for any other section type.
std::uint8_t GetObjectClassID(int sectionType);
// The section of an object class, or 0 (logged) for a class that holds no records.
int GetKX9SectionType_FromObjectClassID(int objectClass);
