// The email folder map belongs to the email store; the database layer takes it from there.
#pragma once

#include "notes/email/folder_map.h"
