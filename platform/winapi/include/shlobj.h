// Shell folders: where the desktop is.
#pragma once
#include <windows.h>

// cb counts its own two bytes as well, and abID runs on past its declared length.
typedef struct _SHITEMID {
  WORD cb;
  BYTE abID[1];
} SHITEMID;
typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

#define CSIDL_DESKTOP 0x0000
#define CSIDL_DESKTOPDIRECTORY 0x0010

// The caller frees the resulting list with CoTaskMemFree.
HRESULT WINAPI SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* idList);
// path needs room for MAX_PATH characters.
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path);
void WINAPI CoTaskMemFree(LPVOID memory);

#define SHGetPathFromIDList SHGetPathFromIDListA
