// Numbered message texts from a module's string table. A byte 1 in a text marks where the next
// argument goes.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "contracts/jx_status.h"

// Loads message `number` from `*module` into `buffer` (always terminated): 0, 5004 when there
// is no such message (the buffer then says so) or 5008 when the text was cut to fit.
JXStatus JXLoadMsg(HMODULE* module, int number, char* buffer, int size,
                   std::initializer_list<const char*> arguments = {});
