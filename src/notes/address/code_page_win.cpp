// Lead bytes of a Windows code page, as the system reports them.
#include <windows.h>

#include <memory>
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
std::unique_ptr<CodePage> g_ansiCodePage;  // made on first use (a guarded static would leak)
}  // namespace

const CodePage& ansiCodePage() {
  if (!g_ansiCodePage) g_ansiCodePage = std::make_unique<CodePage>(windowsCodePage(0));
  return *g_ansiCodePage;
}

}  // namespace tess::notes
