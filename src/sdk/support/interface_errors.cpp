// JXMapInterfaceError: the translator code of an intermediate-file code.
#include <array>

#include "contracts/jx_status.h"

namespace {

struct Translation {
  JXStatus first;
  JXStatus last;
  JXStatus translated;
};

// Searched in order; a code outside every row, or a row that gives 4097, is reported.
constexpr std::array<Translation, 9> kTranslations = {{
    {kJxOk, kJxOk, kJxOk},
    {3100, 3105, kJxInterfaceError},
    {kJxIfValueCut, kJxIfValueCut, kJxValueTruncated},
    {kJxIfEndOfTable, kJxIfEndOfTable, kJxEndOfFile},
    {kJxIfEndsInRecord, kJxIfEndsInRecord, kJxInterfaceError},
    {kJxIfFieldNotInTable, kJxIfFieldNotInTable2, kJxCannotGetPutField},
    {3111, 3117, kJxInterfaceError},
    {kJxIfNoMemory, kJxIfNoMemory, kJxNoMemory},
    {3119, 3127, kJxInterfaceError},
}};

}  // namespace

JXStatus JXMapInterfaceError(JXStatus code) {
  for (const auto& row : kTranslations)
    if (code >= row.first && code <= row.last && row.translated != kJxInterfaceError) return row.translated;
  return JXUTErr("MAPIFERR", __LINE__, code, kJxInterfaceError);
}
