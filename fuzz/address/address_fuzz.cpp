// Drives the address quoting, the three scanners, the recipient grammar and the list
// conversion with any bytes, in a single-byte and in a double-byte code page. The first byte
// picks the code page and the quoting mode; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "notes/address/address_list.h"
#include "notes/address/address_quoting.h"
#include "notes/address/address_scanners.h"
#include "notes/address/recip_lexer.h"
#include "notes/address/recipients.h"

namespace {

using namespace tess::notes;

const CodePage kSingleByte;
const CodePage kShiftJis = CodePage::withLeadRanges({{0x81, 0x9F}, {0xE0, 0xFC}});
constexpr int kModes[] = {0, 1, 2, 3, 4, 5, 6, 19, 7};

class Directory : public AddressDirectory {
 public:
  std::string abbreviateName(std::string_view name) override { return std::string(name.substr(3)); }
  std::optional<MailServer> mailServer() override { return MailServer{"Mail", "Org"}; }
  std::string shortName(std::string_view user, const MailServer&) override {
    return user.size() % 2 ? std::string(user) + "@host" : std::string();
  }
};

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CodePage& page = data[0] & 1 ? kShiftJis : kSingleByte;
  const int mode = kModes[(data[0] >> 1) % std::size(kModes)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const PackedString packed = Pack(page, text);

  // Quoting only adds characters, except that an SMTP group (alone or inside a Notes name)
  // loses the blanks after its final semicolon.
  PackedString quoted = packed;
  QuoteAddressPhrase(mode, quoted);
  check(mode == kAddrSmtp || mode == kAddrNotes || quoted.size() >= packed.size());
  PackedString name = packed;
  if (QuoteIfSpecial(name) == kQuoteUnchanged) check(name == packed);

  const std::string comma[] = {","};
  std::string converted = text;
  check(ConvertNameList(page, comma, converted, data[0] & 2));
  std::string normalized = text;
  check(NormalizeNameList(page, "\n^^^\n", normalized, data[0] & 4));

  // Every token but the last consumes text, so the scanner ends within the text's length.
  CRecipLexer lexer(packed);
  std::size_t tokens = 0;
  while (lexer.next() != TOK_END) check(++tokens <= packed.size());

  CRecipList list;
  list.Add(page, text);
  std::string out;
  for (const int format : {1, 2, 3})
    check(list.Format(page, out, nullptr, std::string::npos, format, data[0] >> 5) == kRecipOk);

  Directory directory;
  ConvertAddressList(page, text, directory);
  return 0;
}
