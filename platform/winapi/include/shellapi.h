// Shell services: display names and icons of files, folders and drives.
#pragma once
#include <windows.h>

// An hIcon received here belongs to the caller, who must release it with DestroyIcon.
typedef struct _SHFILEINFOA {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  CHAR szDisplayName[MAX_PATH];
  CHAR szTypeName[80];
} SHFILEINFOA;
typedef SHFILEINFOA SHFILEINFO;

// Zero, so it is the default and cannot be tested for with a bitwise and.
#define SHGFI_LARGEICON 0x000000000
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_OPENICON 0x000000002
// The path need not exist: the attributes passed in are believed instead.
#define SHGFI_USEFILEATTRIBUTES 0x000000010
#define SHGFI_ICON 0x000000100
#define SHGFI_DISPLAYNAME 0x000000200
#define SHGFI_TYPENAME 0x000000400
#define SHGFI_SYSICONINDEX 0x000004000

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize,
                                UINT flags);
HICON WINAPI ExtractIconA(HINSTANCE instance, LPCSTR exeFileName, UINT iconIndex);

#define SHGetFileInfo SHGetFileInfoA
#define ExtractIcon ExtractIconA
