// The five session services of a plug-in built on the glue: beginning and ending a session,
// updating a field list, listing the application's folders and asking for news since a stamp.
// Each builds a call context of its own, makes one translator and forwards to one of its slots.
#pragma once

#include "contracts/jx_context.h"
#include "contracts/jx_session.h"
#include "contracts/jx_status.h"

// Answers of GetNews that are passed on without a report.
inline constexpr JXStatus kJxNewsAnswers[] = {4228, 4229, 4230, 4231, 4233, 4234};

extern "C" {
JXStatus __stdcall JXBeginSession(JXBeginSessionRequest* request, void** session);
JXStatus __stdcall JXEndSession(void** session);
JXStatus __stdcall JXUpdateFields(JXUpdateFieldsRequest* request);
JXStatus __stdcall JXWhatFolders(JXWhatFoldersRequest* request);
JXStatus __stdcall JXGetNews(JXGetNewsRequest* request);
}
