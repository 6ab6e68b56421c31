#include "VelmoraApp.h"

#include "FileSizeSignal.h"
#include "TagEditorDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CVelmoraApp theApp;

namespace {

// The first argument (velmora FILE, "Open with"), made absolute: the tree holds full paths.
CString startPathFromCommandLine() {
  if (__argc < 2 || __argv[1] == nullptr || *__argv[1] == '\0') return CString();
  char full[MAX_PATH] = {};
  const DWORD length = ::GetFullPathName(__argv[1], sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? CString(full) : CString(__argv[1]);
}

constexpr char kUsage[] =
    "Usage: velmora [FILE | FOLDER]\n"
    "Edit the tags of movie files. With a path, the folder tree opens at it and a file's tag is loaded.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n";

bool isOption(const char* argument, const char* shortName, const char* longName) {
  return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

// The options are answered on standard output instead of being taken for paths.
bool answeredOption() {
  if (__argc < 2 || __argv[1] == nullptr) return false;
  if (isOption(__argv[1], "-h", "--help")) {
    std::fputs(kUsage, stdout);
  } else if (isOption(__argv[1], "-V", "--version")) {
    std::printf("velmora %s\n", VELMORA_VERSION);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

}  // namespace

CVelmoraApp::CVelmoraApp() : CWinApp(nullptr) {}

CVelmoraApp::~CVelmoraApp() = default;

BEGIN_MESSAGE_MAP(CVelmoraApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The main window's modal loop is the program's only one: returning FALSE ends the program
// instead of entering the application's own loop.
BOOL CVelmoraApp::InitInstance() {
  if (answeredOption()) return FALSE;
  velmora::ignoreFileSizeSignal();  // a save past a size limit fails and is undone, not killed half-way
  Enable3dControls();
  CTagEditorDlg dlg(nullptr);
  dlg.SetStartPath(startPathFromCommandLine());
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
