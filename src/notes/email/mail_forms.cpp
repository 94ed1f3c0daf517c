// Which notes are mail, and the attachment names that a body carries to the engine.

#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {
namespace {

constexpr std::string_view kMarkerOpen = "<<";
constexpr std::string_view kMarkerClose = ">>";

std::vector<LNAttachment> attachmentsOf(const LNNote& note) {
  std::vector<LNAttachment> attachments;
  if (notesCall([&] { return note.GetAttachments(&attachments); })) attachments.clear();
  return attachments;
}

}  // namespace

int EmailStore::IsValidEmailForm(LNDocument& note, const EmailEnvironment& env) const {
  if (!note.IsOpen() && notesCall([&] { return note.Open(0); })) return 0;
  std::string form;
  LNForm design;
  if (!notesCall([&] { return note.GetFormNote(&design); }))
    form = design.GetName().str();
  else if (note.HasItem("PostedDate"))
    form = "Memo";
  if (env.emailForms && !form.empty() && env.emailForms->find("(" + form + ")") != std::string::npos)
    return 1;
  if (env.verbosity & kTraceEmailFilter) {
    if (form.empty())
      JXTracePrintf(0, "IsValidEmailForm ==> NOT because form name is null");
    else
      JXTracePrintf(0, "IsValidEmailForm ==> NOT because form name is '%s'", form.c_str());
  }
  return 0;
}

std::optional<std::string> EmailStore::AppendAttachmentNames(const LNNote& note,
                                                             std::string_view text) const {
  const auto attachments = attachmentsOf(note);
  if (attachments.empty()) return std::nullopt;
  std::string out(text);
  for (const auto& attachment : attachments)
    out += std::string(kMarkerOpen) + attachment.GetAttachmentName().str() + std::string(kMarkerClose);
  return out;
}

void stripAttachmentMarkers(std::string& text) {
  size_t open = 0;
  while ((open = text.find(kMarkerOpen, open)) != std::string::npos) {
    const size_t close = text.find(kMarkerClose, open + kMarkerOpen.size());
    if (close == std::string::npos) break;
    text.erase(open, close + kMarkerClose.size() - open);
  }
}

void EmailStore::StripAttachmentNames(const LNNote& note, std::string& text) const {
  if (!attachmentsOf(note).empty()) stripAttachmentMarkers(text);
}

}  // namespace tess::notes
