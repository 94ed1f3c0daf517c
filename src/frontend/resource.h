// Identifiers of the program's resources, controls, commands and strings. Shared by the
// resource script and the code, so plain #defines.
#pragma once

#define IDC_STATIC (-1)

// Resources
#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128  // icon, and the document template's string
#define IDD_FORM 130
#define IDD_PROGRESS 133
#define IDR_TRAY_MENU 138
#define IDB_LOGO 151

// Form view
#define IDC_EXIT 1000
#define IDC_HELP_BUTTON 1001
#define IDC_HIDDEN_TEXT 1003
#define IDC_TITLE_TEXT 1004
#define IDC_SYNCH 1005
#define IDC_MAPPING 1006
#define IDC_SETUP 1007
#define IDC_PHONE_OPTIONS 1008  // no such control: its command only
#define IDC_TM_SIGN 1009
#define IDC_REGISTERED_SIGN 1010
#define IDC_VIEWLOG 1011
#define IDC_SYNCH_CAPTION 1014
#define IDC_SETUP_CAPTION 1015
#define IDC_VIEWLOG_CAPTION 1016
#define IDC_LOGO_FRAME 1017

// Progress dialog
#define IDC_STATUS 1012
#define IDC_PROGRESS_BAR 1013
#define IDC_COMPACT_START 1041
#define IDC_COMPACT_END 1042

// About box
#define IDC_VERSION 1036

// Commands
#define ID_FILE_SYNCHRONIZE 32771
#define ID_VIEW_LOG 32772
#define ID_OPTIONS_MAPPING 32774
#define ID_OPTIONS_CONNECTION 32775
#define ID_OPTIONS_PHONE 32776
#define ID_TRAY_OPEN 32780
#define ID_TRAY_HIDE 32781
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665

// The About entry of the system menu (its low four bits are the system's).
#define IDM_ABOUTBOX 0xE140

// Strings
#define IDS_OLE_INIT_FAILED 101
#define IDS_APP_TITLE 61446
#define IDS_REGISTRY_KEY 61447
#define IDS_LOG_NAME 61448
#define IDS_NO_APPLICATIONS 61449
#define IDS_UNKNOWN_ERROR 61450
#define IDS_DATA_FOLDER 61451
#define IDS_NO_VIEWER 61452
#define IDS_HELP_NAME 61471
#define IDS_NO_LOG 61472
#define IDS_ABOUT_MENU 61473
#define IDS_READING_PHONE 61475
#define IDS_READING_OTHER 61476
#define IDS_WRITING_PHONE 61477
#define IDS_WRITING_OTHER 61478
#define IDS_PREPARING 61479
#define IDS_PROGRESS_TITLE 61480
#define IDS_COMPARING 61482
#define IDS_CANNOT_CONNECT 61483
#define IDS_OPTIONS_MISSING 61485
#define IDS_CONNECT_MISSING 61486
#define IDS_IMPORT_QUESTION 61487
#define IDS_PORT_IN_USE 61488
#define IDS_PORT_IN_USE_TITLE 61489
#define IDS_PHONE_BUSY 61490
#define IDS_NOTES_NOT_INSTALLED 61492
#define IDS_NOTES_NOT_IN_PATH 61493
#define IDS_ENGINE_MISSING 61500
#define IDS_HELP_TEXT 61501
#define IDS_HELP_TITLE 61502
