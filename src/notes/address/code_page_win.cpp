// Lead bytes of a Windows code page, as the system reports them.
#include <windows.h>

#include "base/lazy.h"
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

namespace {
struct AnsiCodePage {
  CodePage page = windowsCodePage(0);
};
tess::Lazy<AnsiCodePage> g_ansiCodePage;
}  // namespace

const CodePage& ansiCodePage() { return g_ansiCodePage.get().page; }

}  // namespace tess::notes
