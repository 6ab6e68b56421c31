// Numbers of the resources in res/velmora.rc and of the commands the program adds.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_VELMORA_DIALOG 102
#define IDR_MAINFRAME 128

// The system-menu entry that opens the About box.
#define IDM_ABOUTBOX 0x0010

#define IDC_HAVETAG 1011
#define IDC_CLEARFIELDS 1018
#define IDC_LOADTAG 1019
#define IDC_SAVETAG 1020
#define IDC_ABOUT 1022
#define IDC_MOVIE 1023
#define IDC_AUTHOR 1024
#define IDC_YEAR 1025
#define IDC_GENRE 1026
#define IDC_RATING 1027
#define IDC_COMMENT 1028
#define IDC_TREE 1029
