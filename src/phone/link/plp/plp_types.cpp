// Names of the link states and notifications, for log lines.

#include "phone/link/plp/plp_types.h"

namespace {

struct NamedValue {
  std::int32_t value;
  const char* name;
};

constexpr NamedValue kStateNames[] = {
    {0, "None"}, {1, "WaitCR"}, {2, "WaitCI"}, {3, "Connected"}, {4, "WaitDR"},
};

constexpr NamedValue kNotifNames[] = {
    {0, "None"},         {1, "ConnectInd"},     {2, "ConnectConf"},  {4, "PacketAvailInd"},
    {8, "SendAvailInd"}, {16, "DisconnectInd"}, {32, "AckReceived"}, {64, "NackReceived"},
};

template <std::size_t N>
const char* nameOf(const NamedValue (&table)[N], std::int32_t value) {
  for (const auto& row : table)
    if (row.value == value) return row.name;
  return "None";
}

}  // namespace

const char* GetNotifName(std::int32_t value) { return nameOf(kNotifNames, value); }
const char* GetStateName(std::int32_t value) { return nameOf(kStateNames, value); }
