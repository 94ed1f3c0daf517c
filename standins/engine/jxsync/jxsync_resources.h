// Resource identifiers of jxsync.dll.
#pragma once

#define IDD_JXSYNC_SETTINGS 100
// Per section row r (0 contacts, 1 to-dos, 2 appointments): the controls at base + r.
#define IDC_JXSYNC_APPLICATION 1100
#define IDC_JXSYNC_DATA_FILE 1110
#define IDC_JXSYNC_MODE 1120
#define IDC_JXSYNC_LABEL 1130
