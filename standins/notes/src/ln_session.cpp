// The session: Notes.ini, the data directory, the clock and zone, names, and outgoing mail.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "ln_internal.h"

using lnstandin::enterCall;
using lnstandin::fail;

namespace lnstandin {
namespace {

// Reads a session's settings from an ini file, builds database paths below the data directory,
// converts names, puts outgoing mail into a store and evaluates form formulas. Init has to succeed
// before GetDatabase and GetInternational, which otherwise fail with LNERR_NO_SESSION. Init also
// copies the zone, directory and user name into the variables here, because Store::stamp and
// LNDocument::SendTo have no session object to ask. With several sessions, the one initialised
// last decides these shared values.
int zone = 0;
LNBOOL dst = 0;
std::string dataDirectory;  // of the last session initialised, for "mail.box"
std::string userName;

}  // namespace

// The result is hundredths of a second since 1970 in UTC: a second has 10,000,000 ticks of 100 ns,
// and dividing by 100,000 leaves 100.
long long nowHundredths() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  constexpr long long kFiletimeAt1970 = 116444736000000000LL;  // 100 ns units since 1601
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
  const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - kFiletimeAt1970) / 100000;
}

void setSessionZone(int z, LNBOOL d) { zone = z, dst = d; }
int sessionZone() { return zone; }
LNBOOL sessionDst() { return dst; }

}  // namespace lnstandin

namespace {

constexpr const char* kDatabaseExtension = ".nsf";
constexpr const char* kMailBox = "mail.box";

// A database name from outside may name a file in the data directory or below it, never above.
bool isSafeRelativePath(const std::string& path) {
  // A leading slash or a colon anywhere would make the path absolute or name a drive, so it could
  // leave the data directory.
  if (path.empty() || path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The bound includes size() so that a trailing slash yields one last, empty part: "a\" is
  // refused just as "a\\b" and "a\..\b" are.
  while (start <= path.size()) {
    const size_t end = path.find_first_of("\\/", start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == ".." || part.empty()) return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

std::string withExtension(std::string path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  // A dot counts only in the last path part: "v1.2\mail" becomes "v1.2\mail.nsf", while "mail.box"
  // stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += kDatabaseExtension;
  return path;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// "CN=A/OU=B/O=C" -> "A/B/C"; texts without "CN=" are returned as they are.
std::string abbreviated(const std::string& name) {
  if (name.size() < 3 || !tess::equalsNoCase(name.substr(0, 3), "CN=")) return name;
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = name.find('/', start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t equals = part.find('=');
    // Cuts a label of at most two characters, as in "CN=", "OU=" or "O=". A part without '=' gives
    // npos, which is greater than 2, so it stays whole.
    if (equals <= 2) part = part.substr(equals + 1);
    if (!out.empty()) out += '/';
    out += part;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// "A/B/C" -> "CN=A/OU=B/O=C", "A/B/C/US" (a two-letter last part) keeps "C=US"; a single part or
// a text already canonical is returned as it is.
std::string canonical(const std::string& name) {
  if (name.find('=') != std::string::npos || name.find('/') == std::string::npos) return name;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A country needs three parts or more, so "A/US" gives "CN=A/O=US". For "A/B/C/US" organisation
  // is 2: part 1 becomes OU, part 2 O and part 3 C.
  const bool country = parts.size() >= 3 && parts.back().size() == 2;
  const size_t organisation = parts.size() - (country ? 2 : 1);
  std::string out = "CN=" + parts[0];
  for (size_t i = 1; i < parts.size(); ++i)
    out += (i < organisation ? "/OU=" : i == organisation ? "/O=" : "/C=") + parts[i];
  return out;
}

}  // namespace

// Stands in for Term when it was not called; after Term initialized_ is false and nothing is done
// twice.
LNNotesSession::~LNNotesSession() {
  // Never through the call gate: a destructor must not throw an injected failure.
  if (initialized_) lnstandin::forgetStores();
}

LNSTATUS LNNotesSession::Init(int, char**, const char* iniPath, LNINT) {
  if (const auto s = enterCall()) return s;
  // Refused before any setting is read, because each read below names a fallback value.
  if (!iniPath || GetFileAttributesA(iniPath) == INVALID_FILE_ATTRIBUTES) return fail(LNERR_NOTES_INI);
  const tess::ProfileFile ini(iniPath);
  dataDirectory_ = ini.read("Notes", "Directory", folderOf(iniPath));
  mailFile_ = ini.read("Notes", "MailFile", "mail.nsf");
  // A name written as "Ann/Org" is held as "CN=Ann/O=Org" from here on.
  userName_ = canonical(ini.read("Notes", "UserName", "CN=Notes User/O=Local"));
  zone_ = ini.readInt("Notes", "TimeZone", 0);
  dst_ = ini.readInt("Notes", "DST", 0) != 0;
  lnstandin::setSessionZone(zone_, dst_);
  lnstandin::dataDirectory = dataDirectory_;
  lnstandin::userName = userName_.str();
  initialized_ = true;
  return LNNOERROR;
}

LNSTATUS LNNotesSession::Term(LNINT) {
  if (const auto s = enterCall()) return s;
  if (!initialized_) return fail(LNERR_NO_SESSION);
  // Cleared first, so the destructor does not fold the stores again, even if forgetStores throws.
  initialized_ = false;
  lnstandin::forgetStores();
  return LNNOERROR;
}

// Passes no call gate and does not ask for Init; it uses this session's own zone, not the shared
// one.
LNDatetime LNNotesSession::GetCurrentDatetime() const {
  return LNDatetime::FromInstant(lnstandin::nowHundredths(), zone_, dst_);
}

LNSTATUS LNNotesSession::GetInternational(LNInternational* out) const {
  if (const auto s = enterCall()) return s;
  if (!initialized_ || !out) return fail(LNERR_NO_SESSION);
  out->zone_ = zone_, out->dst_ = dst_;
  return LNNOERROR;
}

// Only works out the path and touches no file, so a database that does not exist is not reported
// here. On an error *out keeps its old value, as it is reset after the checks.
LNSTATUS LNNotesSession::GetDatabase(const LNString& path, LNDatabase* out, const LNString& server) const {
  if (const auto s = enterCall()) return s;
  if (!initialized_) return fail(LNERR_NO_SESSION);
  if (!out) return fail(LNERR_INVALID_ARGUMENT);
  std::string relative = path.str();
  if (!server.IsNull()) {
    // A server's databases live under its own folder; its name is one path part.
    std::string folder = abbreviated(server.str());
    std::replace(folder.begin(), folder.end(), '/', '_');
    // Server "CN=Srv/O=Org" with path "mail\ann" gives "servers\Srv_Org\mail\ann"; the slash was
    // replaced so that the name does not become two folders.
    relative = "servers\\" + folder + "\\" + relative;
  }
  // The joined path is checked too, so a server named ".." is refused.
  if (!isSafeRelativePath(relative) || !isSafeRelativePath(path.str())) return fail(LNERR_INVALID_ARGUMENT);
  *out = LNDatabase();
  out->path_ = dataDirectory_ + "\\" + withExtension(relative);
  out->server_ = server;
  return LNNOERROR;
}

// Leaves the gate and the checks to GetDatabase, so one request does not count as two calls.
LNSTATUS LNNotesSession::GetMailDatabase(LNDatabase* out) const { return GetDatabase(mailFile_, out); }

LNSTATUS LNNotesSession::CanonicalizeName(const LNString& name, LNString* out) const {
  if (const auto s = enterCall()) return s;
  if (!out) return fail(LNERR_INVALID_ARGUMENT);
  *out = canonical(name.str());
  return LNNOERROR;
}

LNSTATUS LNNotesSession::AbbreviateName(const LNString& name, LNString* out) const {
  if (const auto s = enterCall()) return s;
  if (!out) return fail(LNERR_INVALID_ARGUMENT);
  *out = abbreviated(name.str());
  return LNNOERROR;
}

// Outgoing mail: a copy of the document, with its recipients, saved into "mail.box".

LNSTATUS LNDocument::SendTo(const std::vector<std::string>& recipients, LNBOOL) {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open) return fail(LNERR_NOT_OPEN);
  if (recipients.empty()) return fail(LNERR_INVALID_ARGUMENT);
  LNSTATUS status = LNNOERROR;
  // The box is created with the first mail; a null result comes with its reason in status.
  const auto box = lnstandin::openOrCreateStore(lnstandin::dataDirectory + "\\" + kMailBox, &status);
  if (!box) return fail(status);
  // The items go into a new NoteState, so the CreateItem calls below do not add to the original's
  // list. The parent is carried over, but the original's unid is not.
  auto copy = std::make_shared<lnstandin::NoteState>();
  copy->store = box, copy->fresh = true, copy->open = true;
  copy->items = state_->items, copy->parent = state_->parent;
  LNDocument sent{LNNote(copy)};
  if (const auto s =
          sent.CreateItem(LNItem::Text("Recipients", recipients, LNITEMFLAGS_NAMES | LNITEMFLAGS_SUMMARY),
                          LNITEMOPTION_DELETE_APPEND))
    return s;
  // A From already in the document is kept; only without one does the user of the last Init become
  // the sender.
  if (!sent.HasItem("From"))
    if (const auto s = sent.CreateItem(LNItem::Text("From", {lnstandin::userName}, LNITEMFLAGS_NAMES)))
      return s;
  return sent.Save();
}

// Builds the reply in memory, in the same store as the original, and saves nothing; the caller has
// to save it. A null reply gives the same status as a document that is not open.
LNSTATUS LNDocument::CreateReplyMessage(LNDocument* reply, LNBOOL) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || !reply) return fail(LNERR_NOT_OPEN);
  auto state = std::make_shared<lnstandin::NoteState>();
  state->store = state_->store, state->fresh = true, state->open = true;
  const auto from = GetItemTextList("From");
  state->items.push_back(LNItem::Text("SendTo", from, LNITEMFLAGS_NAMES | LNITEMFLAGS_SUMMARY));
  state->items.push_back(
      LNItem::Text("Subject", {"Re: " + GetItemText("Subject").str()}, LNITEMFLAGS_SUMMARY));
  // The unid ties the reply to the document it answers.
  state->parent = state_->unid;
  *reply = LNDocument(LNNote(state));
  return LNNOERROR;
}

// Selection formulas: Form="name" terms joined by "|", blanks allowed around each part.

namespace {

// The result is a view into the caller's text, which must outlive it. Only blanks are cut, so a
// tab makes a term fail to match.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The form name of one term, or nothing when the term is not of the one shape understood.
std::optional<std::string_view> formOfTerm(std::string_view term) {
  constexpr std::string_view kItem = "Form";
  // Traced: ' form = "Memo" ' shrinks to 'form = "Memo"', then '= "Memo"', then '"Memo"', and the
  // result is 'Memo'. 'Formula="x"' passes the name test but stops at 'u', where '=' must follow.
  term = trimmed(term);
  if (term.size() < kItem.size() || !tess::equalsNoCase(term.substr(0, kItem.size()), kItem))
    return std::nullopt;
  term = trimmed(term.substr(kItem.size()));
  if (term.empty() || term.front() != '=') return std::nullopt;
  term = trimmed(term.substr(1));
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (term.size() < 2 || term.front() != '"' || term.back() != '"') return std::nullopt;
  term = term.substr(1, term.size() - 2);
  if (term.find('"') != std::string_view::npos) return std::nullopt;
  return term;
}

}  // namespace

LNSTATUS LNFormula::Evaluate(const LNNote& note, LNBOOL* matches) const {
  if (const auto s = enterCall()) return s;
  if (!matches) return fail(LNERR_INVALID_ARGUMENT);
  const std::string form = note.GetItemText("Form").str();
  std::string_view text = text_.str();
  // A match does not end the loop, so that a bad term after it is still found: 'Form="Memo" | x'
  // gives LNERR_FORMULA even for a Memo. On an error *matches is left alone.
  bool any = false;
  for (;;) {
    const size_t end = text.find('|');
    // Without a '|' the end is npos and the term is all the rest. An empty formula is thus one
    // empty term, which is an error.
    const auto wanted = formOfTerm(text.substr(0, end));
    if (!wanted) return fail(LNERR_FORMULA);
    any = any || tess::equalsNoCase(*wanted, form);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  *matches = any;
  return LNNOERROR;
}
