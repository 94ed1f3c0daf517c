// Lead bytes of a Windows code page, as the system reports them.
#include <windows.h>

#include "notes/address/code_page.h"

namespace tess::notes {

CodePage windowsCodePage(unsigned codePage) {
  CPINFO info{};
  CodePage page;
  if (!GetCPInfo(codePage == 0 ? CP_ACP : codePage, &info)) return page;
  // Pairs of range ends, closed by a pair of zeros.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    page.addLeadRange(info.LeadByte[i], info.LeadByte[i + 1]);
  return page;
}

const CodePage& ansiCodePage() {
  static const CodePage page = windowsCodePage(0);
  return page;
}

}  // namespace tess::notes
