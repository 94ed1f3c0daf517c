// The Notes password that a sibling product stores for the user: hexadecimal text of a
// pass-phrase encryption (SHA-1 keyed DES-EDE2 with a key check).
#include <cryptopp/default.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

#include <string>

#include "notes/session/notes_session.h"

namespace tess::notes {

std::string DecryptString(const std::string& hex, const std::string& passPhrase) {
  std::string plain;
  try {
    CryptoPP::StringSource source(hex, true,
                                  new CryptoPP::HexDecoder(new CryptoPP::LegacyDecryptor(
                                      passPhrase.c_str(), new CryptoPP::StringSink(plain))));
  } catch (const CryptoPP::Exception&) {
    // A wrong pass phrase fails the key check; a damaged text fails the decryption.
    return {};
  }
  return plain;
}

}  // namespace tess::notes
