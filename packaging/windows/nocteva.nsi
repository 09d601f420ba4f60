; Nocteva's Windows installer (NSIS 3, Modern UI 2). It installs for the
; current user (the default, without administrator rights) or for all users:
;   for the current user  Nocteva.scr, Nocteva.dll and uninstall.exe in a
;                         folder the user can write to and choose
;                         ($LOCALAPPDATA\Programs\Nocteva by default); the
;                         settings file Nocteva.ini lives beside them; the
;                         uninstaller and the Start-menu shortcut are the
;                         user's own (HKCU)
;   for all users         Nocteva.scr and Nocteva.dll in the system's folder
;                         for 32-bit programs (System32 on 32-bit Windows,
;                         SysWOW64 on 64-bit Windows), where the screensaver
;                         list of every user finds Nocteva whatever is chosen
;                         later; uninstall.exe in $PROGRAMFILES\Nocteva; the
;                         uninstaller and the shortcut everyone's (HKLM). It
;                         needs administrator rights, and asks for them only
;                         then: started without them, the installer starts
;                         itself again with the verb runas (Windows asks)
;                         and hands on what that copy returns.
; It can make Nocteva the current user's screensaver, remembering the setting
; it replaces, which the uninstall gives back; it adds the Start-menu
; shortcut "Nocteva settings" ("Nocteva の設定" on a Japanese system) and
; registers its uninstaller in the list of programs, with publisher and web
; address. Its pages: Welcome, users, folder (current user only),
; components, progress, and Finish, which offers to open the settings
; dialog; the Welcome and Finish pages show the net. It is aware of the
; display scaling (system-wide), so Windows lays it out at the scaling
; instead of stretching it: the net is drawn for 100, 150 and 200 %
; (assets/installer_picture.bmp, _150.bmp, _200.bmp), and each page shows
; the one drawn for the smallest scaling that fills its picture's control,
; at its own size, centred and cut to the control, never stretched. The
; buttons at the foot of the window are made as wide as their longest text
; in the installer's language and font (Japanese "インストール(&I)" does not
; fit the stock width).
;
; Command line: /S installs silently; /AllUsers or /CurrentUser (the default)
; chooses the install, as NSIS's multi-user installers take it; /D=FOLDER
; (last, unquoted) the current user's folder. /Elevated marks the copy that
; was started with administrator rights (it does not ask again and begins
; after the users page).
;
; Built by the cross build (packaging/CMakeLists.txt):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DVERSION_QUAD=1.0.0.0
;            -DPUBLISHER=Nocteva -DURL=https://...
;            -DSCR=.../Nocteva.scr -DDLL=.../Nocteva.dll -DSIZES=.../sizes.nsh
;            -DRESERVE_KB=256 -DICON=.../nocteva.ico
;            -DSIDE_PICTURE=.../installer_picture.bmp
;            -DSIDE_PICTURE_150=.../installer_picture_150.bmp
;            -DSIDE_PICTURE_200=.../installer_picture_200.bmp
;            [-DSIGNING=.../signing.nsh]
;            -DOUTFILE=.../Nocteva-1.0.0-setup.exe nocteva.nsi
; makensis stores the modification time of each file the installer unpacks
; (the programs, and the side pictures unpacked for the pages), so
; the build gives it copies dated at the source date. SIGNING names the file
; packaging/authenticode.py writes: in a signed build it has makensis sign
; the uninstaller (before it is packed) and the installer; otherwise it holds
; nothing, and the installer is the same bytes as without it.
;
; Before it writes anything, the install checks the folders it writes into:
; the programs' folder may have a path of at most 247 characters (so that
; "\Nocteva.dll" and "\Nocteva.ini" make 259, the longest path Windows
; starts a program by or reads a profile by), and the disk of each folder
; must have room for everything it unpacks (SIZES: the programs' sizes in
; bytes) and a reserve for the uninstaller and the registry. The programs and
; the uninstaller are written under names of their own ("Nocteva.scr.new"
; ...), each checked whole (its size as packed), and only then put in place;
; the uninstall entry, the shortcut and the screensaver setting come after
; that. On any failure to write, what the install wrote goes again (the new
; files, the folders it made), and nothing else is changed: an install in
; place of an earlier one leaves that one as it was.
;
; Exit codes (the installer's and, for all users, those of its copy with
; administrator rights, which it hands on):
;   0  installed, every file whole and the uninstaller in place
;   1  cancelled by the user (administrator rights refused included)
;   2  stopped because Nocteva was running and the user (or /S) did not retry
;   3  refused: the folder's path is longer than 247 characters
;   4  refused: not enough free space on the folder's disk
;   5  a file could not be written whole; what was written is removed
; The uninstaller's: 0 removed, 1 administrator rights refused, 2 stopped
; because Nocteva was running.

Unicode true

!ifndef VERSION | VERSION_QUAD | PUBLISHER | URL | SCR | DLL | SIZES | RESERVE_KB | ICON | SIDE_PICTURE | SIDE_PICTURE_150 | SIDE_PICTURE_200 | OUTFILE
  !error "define VERSION, VERSION_QUAD, PUBLISHER, URL, SCR, DLL, SIZES, RESERVE_KB, ICON, SIDE_PICTURE, SIDE_PICTURE_150, SIDE_PICTURE_200 and OUTFILE"
!endif

; SCR_BYTES and DLL_BYTES: the sizes of the two programs as packed.
!include "${SIZES}"

!ifdef SIGNING
  !include "${SIGNING}"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nocteva"
!define DESKTOP_KEY "Control Panel\Desktop"
; What an install remembers of the current user's screensaver setting that
; it replaced: the values SCRNSAVE.EXE and ScreenSaveActive of DESKTOP_KEY as
; they were (a value left out was not there), and the version that
; remembered them. One key per install, for the current user.
!define REMEMBERED_KEY_PARENT "Software\Nocteva\Setup"
; The shortcut's name follows the system's language; an install removes
; the other language's one, and the uninstaller both.
!define SHORTCUT_ENGLISH "$SMPROGRAMS\Nocteva settings.lnk"
!define SHORTCUT_JAPANESE "$SMPROGRAMS\Nocteva の設定.lnk"
; SystemParametersInfo: SPI_SETSCREENSAVEACTIVE, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3
!define SEE_MASK_NOCLOSEPROCESS 0x40
!define /ifndef ERROR_CANCELLED 1223
!define QS_ALLINPUT 0x4FF
!define PM_REMOVE 1
!define MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH 9
!define EXIT_RUNNING 2
!define EXIT_FOLDER_TOO_LONG 3
!define EXIT_NO_SPACE 4
!define EXIT_WRITE_FAILED 5
; The longest path of the programs' folder, in characters.
!define LONGEST_FOLDER 247
!define PLACED_UNINSTALLER 1
!define PLACED_SCR 2
!define PLACED_DLL 4
; The shield on a button whose step Windows asks administrator rights for
; (WinMessages.nsh has it).
!define /ifndef BCM_SETSHIELD 0x160C
!define /ifndef DT_CALCRECT_SINGLELINE 0x420
!define SWP_NOZORDER_NOACTIVATE 0x14
!define /ifndef SS_CENTERIMAGE 0x200
!define /ifndef LR_LOADFROMFILE 0x10

Name "Nocteva"
OutFile "${OUTFILE}"
; Laid out and drawn at the display's scaling, not stretched by Windows.
ManifestDPIAware true
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Nocteva"
; A second install for the current user goes where the first one went: an
; upgrade in place.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
; A program that cannot be written ends the install (Retry or Cancel; a
; silent install cancels), never skipped.
AllowSkipFiles off
BrandingText "Nocteva ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"

Var AllUsers        ; 1: the install for all users, 0: for the current user
Var ModeGiven       ; 1: /AllUsers or /CurrentUser was on the command line
Var Elevated        ; 1: the copy started with administrator rights
Var ProgramDir      ; the folder of Nocteva.scr and Nocteva.dll
Var PerUserDir      ; the current user's install folder, kept while all users is chosen
Var RememberedKey   ; HKCU key of this install's remembered screensaver
Var RadioJustMe
Var RadioAllUsers
Var CreatedProgramDir ; the outermost folder the install made for the programs, or ""
Var CreatedInstDir    ; the same for the uninstaller's folder
Var Placed            ; the files put in place that were not there before (PLACED_ bits)

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_WELCOMEPAGE_TEXT "$(WELCOME_TEXT)"
; An offer, not a step: the box starts clear.
!define MUI_FINISHPAGE_RUN "$ProgramDir\Nocteva.scr"
!define MUI_FINISHPAGE_RUN_PARAMETERS "/c"
!define MUI_FINISHPAGE_RUN_TEXT "$(FINISH_OPEN_SETTINGS)"
!define MUI_FINISHPAGE_RUN_NOTCHECKED

!define MUI_CUSTOMFUNCTION_GUIINIT GuiInit
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.GuiInit

!define MUI_PAGE_CUSTOMFUNCTION_PRE WelcomePre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW WelcomeShow
!insertmacro MUI_PAGE_WELCOME
Page custom UsersPageCreate UsersPageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ComponentsShow
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; No language dialog: the pages follow the system's language (Japanese on
; a Japanese system, English everywhere else). The users page takes its
; title and choices from Modern UI's own texts for multi-user installs.
!define MULTIUSER_INSTALLMODEPAGE
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

; The version information, in English and in Japanese (Explorer shows the
; block of its own language).
!macro VERSION_KEYS LANG DESCRIPTION
  VIAddVersionKey /LANG=${LANG} "ProductName" "Nocteva"
  VIAddVersionKey /LANG=${LANG} "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG} "LegalCopyright" "Copyright (C) 2027 ${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG} "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=${LANG} "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG} "ProductVersion" "${VERSION}"
!macroend
!insertmacro VERSION_KEYS ${LANG_ENGLISH} "Nocteva ${VERSION} setup"
!insertmacro VERSION_KEYS ${LANG_JAPANESE} "Nocteva ${VERSION} セットアップ"

LangString SEC_PROGRAMS ${LANG_ENGLISH} "Nocteva (screensaver and settings)"
LangString SEC_PROGRAMS ${LANG_JAPANESE} "Nocteva (スクリーンセーバーと設定)"
LangString SEC_SELECT ${LANG_ENGLISH} "Make Nocteva the screensaver"
LangString SEC_SELECT ${LANG_JAPANESE} "Nocteva をスクリーンセーバーにする"
LangString WELCOME_TEXT ${LANG_ENGLISH} "Setup will install Nocteva ${VERSION}, a screensaver: a rotating wire net drawn in dim blue lines on a black screen.$\r$\n$\r$\nInstalled for you alone, Nocteva needs no administrator rights; it can also be installed for everyone who uses this computer.$\r$\n$\r$\n$_CLICK"
LangString WELCOME_TEXT ${LANG_JAPANESE} "Nocteva ${VERSION} をインストールします。黒い画面に青い線の網が回るスクリーンセーバーです。$\r$\n$\r$\n自分だけにインストールするなら管理者の権限は要りません。このコンピューターのすべてのユーザーにインストールすることもできます。$\r$\n$\r$\n$_CLICK"
LangString USERS_JUST_ME_TEXT ${LANG_ENGLISH} "In a folder of your own, with no administrator rights. Windows' screensaver settings list Nocteva only while it is the screensaver chosen."
LangString USERS_JUST_ME_TEXT ${LANG_JAPANESE} "自分のフォルダーに入れます。管理者の権限は要りません。Windows のスクリーンセーバーの一覧には、Nocteva を選んでいる間だけ出ます。"
LangString USERS_ALL_TEXT ${LANG_ENGLISH} "In Windows' own folder, where the screensaver settings of every user always list Nocteva. Windows asks for administrator rights."
LangString USERS_ALL_TEXT ${LANG_JAPANESE} "Windows のフォルダーに入れます。どのユーザーのスクリーンセーバーの一覧にも Nocteva がいつも出ます。管理者の権限を求められます。"
LangString MSG_NO_ADMIN ${LANG_ENGLISH} "Setup could not get the administrator rights that an install for all users needs (error $R1).$\r$\n$\r$\nYou can install Nocteva for yourself alone instead."
LangString MSG_NO_ADMIN ${LANG_JAPANESE} "すべてのユーザーへのインストールに要る管理者の権限を得られませんでした (エラー $R1)。$\r$\n$\r$\n自分だけにインストールすることはできます。"
LangString MSG_UNINSTALL_NO_ADMIN ${LANG_ENGLISH} "Nocteva is installed for all users; removing it needs administrator rights, which the uninstaller could not get (error $R1)."
LangString MSG_UNINSTALL_NO_ADMIN ${LANG_JAPANESE} "Nocteva はすべてのユーザーにインストールされています。削除するには管理者の権限が要りますが、得られませんでした (エラー $R1)。"
LangString FINISH_OPEN_SETTINGS ${LANG_ENGLISH} "Open Nocteva's settings (background music)"
LangString FINISH_OPEN_SETTINGS ${LANG_JAPANESE} "Nocteva の設定 (BGM) を開く"
LangString SHORTCUT ${LANG_ENGLISH} "${SHORTCUT_ENGLISH}"
LangString SHORTCUT ${LANG_JAPANESE} "${SHORTCUT_JAPANESE}"
LangString SHORTCUT_DESCRIPTION ${LANG_ENGLISH} "Choose the background music of the Nocteva screensaver"
LangString SHORTCUT_DESCRIPTION ${LANG_JAPANESE} "Nocteva スクリーンセーバーの BGM を選びます"
LangString MSG_IN_USE ${LANG_ENGLISH} "Nocteva is running (the screensaver, its preview or its settings dialog), so its files cannot be replaced or removed now.$\r$\n$\r$\nClose it, then choose Retry."
LangString MSG_IN_USE ${LANG_JAPANESE} "Nocteva が実行中です (スクリーンセーバー、プレビューまたは設定ダイアログ)。いまはファイルを置き換えることも削除することもできません。$\r$\n$\r$\nNocteva を閉じてから [再試行] を選んでください。"
LangString MSG_FOLDER_TOO_LONG ${LANG_ENGLISH} "The folder's path is too long for Nocteva: it has $R2 characters, and Nocteva's folder may have at most ${LONGEST_FOLDER}.$\r$\n$\r$\n$R1$\r$\n$\r$\nChoose a folder with a shorter path. Nothing was installed."
LangString MSG_FOLDER_TOO_LONG ${LANG_JAPANESE} "フォルダーのパスが長すぎます ($R2 文字)。Nocteva のフォルダーのパスは ${LONGEST_FOLDER} 文字までです。$\r$\n$\r$\n$R1$\r$\n$\r$\nパスの短いフォルダーを選んでください。何もインストールしていません。"
LangString MSG_NO_SPACE ${LANG_ENGLISH} "There is not enough free space for Nocteva on the disk of this folder: it needs ${REQUIRED_KB} KB, and $R3 KB are free.$\r$\n$\r$\n$R1$\r$\n$\r$\nNothing was installed."
LangString MSG_NO_SPACE ${LANG_JAPANESE} "このフォルダーのディスクには Nocteva を入れる空き領域が足りません。必要な領域は ${REQUIRED_KB} KB、空き領域は $R3 KB です。$\r$\n$\r$\n$R1$\r$\n$\r$\n何もインストールしていません。"
LangString MSG_WRITE_FAILED ${LANG_ENGLISH} "Setup could not write $R0 whole. It removed what it had written: Nocteva is not installed (or stays as it was)."
LangString MSG_WRITE_FAILED ${LANG_JAPANESE} "$R0 を完全には書き込めませんでした。書き込んだものは削除しました。Nocteva はインストールされていません (または元のままです)。"
LangString MSG_DELETE_SETTINGS ${LANG_ENGLISH} "Also delete your Nocteva settings (Nocteva.ini)?"
LangString MSG_DELETE_SETTINGS ${LANG_JAPANESE} "Nocteva の設定 (Nocteva.ini) も削除しますか?"

; $1 becomes the width of TEXT on the control $R1 when that is more.
!macro WIDEST_TEXT PREFIX TEXT
  StrCpy $R0 "${TEXT}"
  Call ${PREFIX}TextWidth
  ${IfThen} $R2 > $1 ${|} StrCpy $1 $R2 ${|}
!macroend

; Functions that the installer and the uninstaller both have (the
; uninstaller's carry the prefix "un.").
!macro DEFINE_SHARED_FUNCTIONS PREFIX

; Pushes 1 when this process has administrator rights, else 0 (an
; administrator whose rights Windows holds back until asked counts as 0).
Function ${PREFIX}HasAdminRights
  Push $0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Exch $0
FunctionEnd

; The install's folders and registry root for $AllUsers: the shell context
; (Start menu, SHCTX), $ProgramDir and $RememberedKey. For all users,
; $ProgramDir is the system's folder for 32-bit programs: SysWOW64 where
; Windows has one (64-bit Windows), else System32.
Function ${PREFIX}ApplyMode
  Push $0
  Push $1
  ${If} $AllUsers = 1
    SetShellVarContext all
    System::Call 'kernel32::GetSystemWow64DirectoryW(w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
    ${If} $1 > 0
      StrCpy $ProgramDir $0
    ${Else}
      StrCpy $ProgramDir $SYSDIR
    ${EndIf}
    StrCpy $RememberedKey "${REMEMBERED_KEY_PARENT}\AllUsers"
  ${Else}
    SetShellVarContext current
    StrCpy $ProgramDir $INSTDIR
    StrCpy $RememberedKey "${REMEMBERED_KEY_PARENT}\CurrentUser"
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Starts this program again with administrator rights (the verb runas:
; Windows asks the user for them) with the parameters on the stack, and
; waits for it while this program's windows still answer their messages (the
; copy broadcasts setting changes). Leaves its exit code in $R0, or "" in
; $R0 and the system's error in $R1 when it could not be started (1223: the
; user refused).
Function ${PREFIX}RunElevated
  Exch $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R5 $EXEPATH
  System::Call '*(&l4, i ${SEE_MASK_NOCLOSEPROCESS}, p $HWNDPARENT, w "runas", w R5, w R2, p 0, i ${SW_SHOWNORMAL}, p 0, p 0, p 0, p 0, i 0, p 0, p 0) p .R3'
  System::Call 'shell32::ShellExecuteExW(p R3) i .R4 ?e'
  Pop $R1
  ${If} $R4 <> 0
    System::Call '*$R3(i, i, p, p, p, p, p, i, p, p, p, p, i, p, p .R4)'
    HideWindow
    System::Alloc 28 ; MSG
    Pop $R5
    ${Do}
      System::Call 'user32::MsgWaitForMultipleObjects(i 1, *p R4, i 0, i -1, i ${QS_ALLINPUT}) i .R6'
      ${IfThen} $R6 <> 1 ${|} ${Break} ${|}
      ${Do}
        System::Call 'user32::PeekMessageW(p R5, p 0, i 0, i 0, i ${PM_REMOVE}) i .R6'
        ${IfThen} $R6 = 0 ${|} ${Break} ${|}
        System::Call 'user32::TranslateMessage(p R5)'
        System::Call 'user32::DispatchMessageW(p R5)'
      ${Loop}
    ${Loop}
    System::Free $R5
    StrCpy $R0 1
    System::Call 'kernel32::GetExitCodeProcess(p R4, *i .R0)'
    System::Call 'kernel32::CloseHandle(p R4)'
  ${Else}
    StrCpy $R0 ""
  ${EndIf}
  System::Free $R3
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
FunctionEnd

; Pushes 1 when the text on the stack names this copy's Nocteva.scr (in the
; long or the short form of its path, in any case), else 0.
Function ${PREFIX}NamesThisCopy
  Exch $0
  Push $1
  ${If} $0 == ""
    StrCpy $0 0
  ${ElseIf} $0 == "$ProgramDir\Nocteva.scr"
    StrCpy $0 1
  ${Else}
    GetFullPathName /SHORT $1 "$ProgramDir\Nocteva.scr"
    ${If} $1 != ""
    ${AndIf} $0 == $1
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; The width in pixels that the text $R0 takes on the control $R1, in the
; control's font, with & marks shown as a button shows them: in $R2.
Function ${PREFIX}TextWidth
  Push $R3
  Push $R4
  Push $R5
  System::Call 'user32::GetDC(p R1) p .R3'
  SendMessage $R1 ${WM_GETFONT} 0 0 $R4
  System::Call 'gdi32::SelectObject(p R3, p R4) p .R4'
  System::Call '*(i 0, i 0, i 0, i 0) p .R5'
  System::Call 'user32::DrawTextW(p R3, w R0, i -1, p R5, i ${DT_CALCRECT_SINGLELINE})'
  System::Call '*$R5(i, i, i .R2, i)'
  System::Free $R5
  System::Call 'gdi32::SelectObject(p R3, p R4)'
  System::Call 'user32::ReleaseDC(p R1, p R3)'
  Pop $R5
  Pop $R4
  Pop $R3
FunctionEnd

; The rectangle of the control $R1 in the window's client area: $R2 left,
; $R3 top, $R4 right, $R5 bottom.
Function ${PREFIX}ControlRect
  Push $R6
  System::Call '*(i, i, i, i) p .R6'
  System::Call 'user32::GetWindowRect(p R1, p R6)'
  System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p R6, i 2)'
  System::Call '*$R6(i .R2, i .R3, i .R4, i .R5)'
  System::Free $R6
  Pop $R6
FunctionEnd

; The buttons Back and Next at the foot of the window as wide as the
; longest text each shows, in the installer's language and the buttons'
; font, with 4 dialog units on each side of it; a wider Next keeps its
; right edge, and Back moves over with it. Next's texts: Next, Install,
; Uninstall, Close and Finish. Cancel keeps its place and width.
Function ${PREFIX}FitButtons
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $0
  Push $1
  Push $2
  ; $0: the room on both sides together, 8 dialog units in pixels.
  System::Call '*(i 0, i 0, i 8, i 0) p .r1'
  System::Call 'user32::MapDialogRect(p $HWNDPARENT, p r1)'
  System::Call '*$1(i, i, i .r0, i)'
  System::Free $1
  GetDlgItem $R1 $HWNDPARENT 1
  StrCpy $1 0
  !insertmacro WIDEST_TEXT "${PREFIX}" "$(^NextBtn)"
  !insertmacro WIDEST_TEXT "${PREFIX}" "$(^InstallBtn)"
  !insertmacro WIDEST_TEXT "${PREFIX}" "$(^UninstallBtn)"
  !insertmacro WIDEST_TEXT "${PREFIX}" "$(^CloseBtn)"
  !insertmacro WIDEST_TEXT "${PREFIX}" "$(MUI_BUTTONTEXT_FINISH)"
  IntOp $1 $1 + $0
  Call ${PREFIX}ControlRect
  ; $2: how much further left Next's left edge goes.
  StrCpy $2 0
  IntOp $R0 $R4 - $R2
  ${If} $1 > $R0
    IntOp $2 $1 - $R0
    IntOp $R2 $R2 - $2
    IntOp $R5 $R5 - $R3
    System::Call 'user32::SetWindowPos(p R1, p 0, i R2, i R3, i r1, i R5, i ${SWP_NOZORDER_NOACTIVATE})'
  ${EndIf}
  GetDlgItem $R1 $HWNDPARENT 3
  StrCpy $R0 "$(^BackBtn)"
  Call ${PREFIX}TextWidth
  IntOp $1 $R2 + $0
  Call ${PREFIX}ControlRect
  IntOp $R0 $R4 - $R2
  ${IfThen} $1 < $R0 ${|} StrCpy $1 $R0 ${|}
  IntOp $R4 $R4 - $2
  IntOp $R2 $R4 - $1
  IntOp $R5 $R5 - $R3
  System::Call 'user32::SetWindowPos(p R1, p 0, i R2, i R3, i r1, i R5, i ${SWP_NOZORDER_NOACTIVATE})'
  Pop $2
  Pop $1
  Pop $0
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Function ${PREFIX}GuiInit
  Call ${PREFIX}FitButtons
  !if "${PREFIX}" == ""
    ; The net for 150 and 200 % beside Modern UI's own copy of the one for
    ; 100 % (modern-wizard.bmp).
    InitPluginsDir
    File "/oname=$PLUGINSDIR\side-150.bmp" "${SIDE_PICTURE_150}"
    File "/oname=$PLUGINSDIR\side-200.bmp" "${SIDE_PICTURE_200}"
  !endif
FunctionEnd

; Waits until no part of Nocteva runs and its installed programs can be
; written: the renderer's window "NoctevaVC", the host's hidden window
; "Velmora_Main" (a run or a preview) and the settings dialog "<Nocteva>"
; each mean that a program of this folder is in use. Asks to retry; a
; refusal (and a silent run, which cannot ask) stops with exit code 2
; before anything is changed.
Function ${PREFIX}WaitUntilFree
  Push $0
  Push $1
  ${Do}
    StrCpy $1 0
    FindWindow $0 "" "NoctevaVC"
    ${IfThen} $0 <> 0 ${|} StrCpy $1 1 ${|}
    FindWindow $0 "" "Velmora_Main"
    ${IfThen} $0 <> 0 ${|} StrCpy $1 1 ${|}
    FindWindow $0 "" "<Nocteva>"
    ${IfThen} $0 <> 0 ${|} StrCpy $1 1 ${|}
    ; A program of the folder can be open in a way no window shows.
    ${If} $1 = 0
    ${AndIf} ${FileExists} "$ProgramDir\Nocteva.scr"
      ClearErrors
      FileOpen $0 "$ProgramDir\Nocteva.scr" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${If} $1 = 0
    ${AndIf} ${FileExists} "$ProgramDir\Nocteva.dll"
      ClearErrors
      FileOpen $0 "$ProgramDir\Nocteva.dll" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${IfThen} $1 = 0 ${|} ${Break} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(MSG_IN_USE)" /SD IDCANCEL IDRETRY retry
    DetailPrint "$(MSG_IN_USE)"
    SetErrorLevel ${EXIT_RUNNING}
    Abort
    retry:
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_SHARED_FUNCTIONS ""
!insertmacro DEFINE_SHARED_FUNCTIONS "un."

; --- the checks before anything is written, and the undoing of a failed install

; What the disk of each folder must have free, in KB: each program rounded
; up to whole KB, and the reserve.
!define /math SCR_KB ${SCR_BYTES} + 1023
!define /redef /math SCR_KB ${SCR_KB} / 1024
!define /math DLL_KB ${DLL_BYTES} + 1023
!define /redef /math DLL_KB ${DLL_KB} / 1024
!define /math REQUIRED_KB ${SCR_KB} + ${DLL_KB}
!define /redef /math REQUIRED_KB ${REQUIRED_KB} + ${RESERVE_KB}

; The full path of the folder $R0 in $R1 (as Windows will name it: made
; absolute, "." and ".." gone, no backslash at its end but at a drive's
; root), and its length in characters in $R2.
Function FullFolderPath
  System::Call 'kernel32::GetFullPathNameW(w R0, i ${NSIS_MAX_STRLEN}, w .R1, p 0) i .R2'
  ${If} $R2 = 0
  ${OrIf} $R2 >= ${NSIS_MAX_STRLEN}
    StrCpy $R1 $R0
  ${EndIf}
  StrLen $R2 $R1
  ${If} $R2 > 3
    StrCpy $R3 $R1 1 -1
    ${If} $R3 == "\"
      IntOp $R2 $R2 - 1
      StrCpy $R1 $R1 $R2
    ${EndIf}
  ${EndIf}
FunctionEnd

; The free space, in KB, of the disk that holds the folder $R1 (asked of
; the deepest part of its path that exists), in $R3; -1 when Windows
; cannot tell.
Function FreeKB
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R4 $R1
  StrCpy $R3 -1
  ${Do}
    StrCpy $R6 $R4 1 -1
    ${If} $R6 != "\"
      StrCpy $R6 "$R4\"
    ${Else}
      StrCpy $R6 $R4
    ${EndIf}
    System::Call 'kernel32::GetDiskFreeSpaceExW(w R6, *l .R5, p 0, p 0) i .R6'
    ${If} $R6 <> 0
      System::Int64Op $R5 / 1024
      Pop $R3
      ${Break}
    ${EndIf}
    StrCpy $R6 $R4
    ${GetParent} $R4 $R4
    ${If} $R4 == ""
    ${OrIf} $R4 == $R6
      ${Break}
    ${EndIf}
  ${Loop}
  Pop $R6
  Pop $R5
  Pop $R4
FunctionEnd

; Whether the install may write into the folder $R0: $R9 is 0 when it
; may, else the exit code of the refusal, with its message in $R8. With
; $R7 = 1 the folder is the programs' one, whose path must be short enough.
Function CheckFolder
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R9 0
  Call FullFolderPath
  ${If} $R7 = 1
  ${AndIf} $R2 > ${LONGEST_FOLDER}
    StrCpy $R9 ${EXIT_FOLDER_TOO_LONG}
    StrCpy $R8 "$(MSG_FOLDER_TOO_LONG)"
  ${Else}
    Call FreeKB
    ${If} $R3 >= 0
      System::Int64Op $R3 < ${REQUIRED_KB}
      Pop $R2
      ${If} $R2 = 1
        StrCpy $R9 ${EXIT_NO_SPACE}
        StrCpy $R8 "$(MSG_NO_SPACE)"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $R3
  Pop $R2
  Pop $R1
FunctionEnd

; Checks the programs' folder and the uninstaller's; on a refusal says why
; (a silent install only in the details) and ends the install with its
; exit code, before anything is written.
Function CheckFoldersOrRefuse
  Push $R0
  Push $R7
  Push $R8
  Push $R9
  StrCpy $R0 $ProgramDir
  StrCpy $R7 1
  Call CheckFolder
  ${If} $R9 = 0
  ${AndIf} $INSTDIR != $ProgramDir
    StrCpy $R0 $INSTDIR
    StrCpy $R7 0
    Call CheckFolder
  ${EndIf}
  ${If} $R9 <> 0
    DetailPrint "$R8"
    MessageBox MB_OK|MB_ICONSTOP "$R8" /SD IDOK
    SetErrorLevel $R9
    Abort
  ${EndIf}
  Pop $R9
  Pop $R8
  Pop $R7
  Pop $R0
FunctionEnd

; Makes the folder $R0 with the folders above it that are missing; $R1 is
; the outermost one it made ("" when the folder was there).
Function MakeFolder
  Push $R2
  StrCpy $R1 ""
  StrCpy $R2 $R0
  ${DoUntil} ${FileExists} "$R2\*.*"
    StrCpy $R1 $R2
    ${GetParent} $R2 $R2
    ${IfThen} $R2 == "" ${|} ${Break} ${|}
  ${Loop}
  CreateDirectory $R0
  Pop $R2
FunctionEnd

; Removes the folder $R0 and those above it up to $R1, the outermost one
; the install made, each only when it is empty.
Function RemoveMadeFolders
  ${IfThen} $R1 == "" ${|} Return ${|}
  ${Do}
    RMDir $R0
    ${IfThen} $R0 == $R1 ${|} ${Break} ${|}
    ${GetParent} $R0 $R0
    ${IfThen} $R0 == "" ${|} ${Break} ${|}
  ${Loop}
FunctionEnd

; $R2 is 1 when the file $R0 has $R1 bytes, else 0.
Function HasSize
  Push $R3
  StrCpy $R2 0
  ClearErrors
  FileOpen $R3 $R0 r
  ${IfNot} ${Errors}
    FileSeek $R3 0 END $R2
    FileClose $R3
    ${If} $R2 == $R1
      StrCpy $R2 1
    ${Else}
      StrCpy $R2 0
    ${EndIf}
  ${EndIf}
  Pop $R3
FunctionEnd

; Puts the new file $R0.new in the place of $R0 (replacing an earlier
; install's) in one step; on a failure the install ends with exit code 5.
; When $R0 was not there before, the bit $R1 goes into $Placed, so that a
; failed install removes it again.
Function PlaceNewFile
  Push $0
  ${IfNot} ${FileExists} $R0
    IntOp $Placed $Placed | $R1
  ${EndIf}
  System::Call 'kernel32::MoveFileExW(w "$R0.new", w R0, i ${MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH}) i .r0'
  ${If} $0 = 0
    ; Not there, so nothing to remove.
    IntOp $R1 $R1 ~
    IntOp $Placed $Placed & $R1
    Pop $0
    Call WriteFailed
  ${EndIf}
  Pop $0
FunctionEnd

; Ends the install as failed to write $R0 (exit code 5): the undoing
; itself is .onInstFailed's.
Function WriteFailed
  DetailPrint "$(MSG_WRITE_FAILED)"
  MessageBox MB_OK|MB_ICONSTOP "$(MSG_WRITE_FAILED)" /SD IDOK
  SetErrorLevel ${EXIT_WRITE_FAILED}
  Abort
FunctionEnd

; An install that failed (a refusal, a program still running, a file it
; could not write, which NSIS itself ends the install for, or the user's
; cancel on a failed install's page) removes what it wrote: the new files
; under their own names, the files it put in place that were not there
; before, and the folders it made. The uninstall entry, the shortcut and
; the screensaver setting come only after every file is in place, so there
; is nothing of them to undo.
Function .onInstFailed
  Push $R0
  Push $R1
  Delete "$ProgramDir\Nocteva.scr.new"
  Delete "$ProgramDir\Nocteva.dll.new"
  Delete "$INSTDIR\uninstall.exe.new"
  IntOp $R0 $Placed & ${PLACED_UNINSTALLER}
  ${IfThen} $R0 <> 0 ${|} Delete "$INSTDIR\uninstall.exe" ${|}
  IntOp $R0 $Placed & ${PLACED_SCR}
  ${IfThen} $R0 <> 0 ${|} Delete "$ProgramDir\Nocteva.scr" ${|}
  IntOp $R0 $Placed & ${PLACED_DLL}
  ${IfThen} $R0 <> 0 ${|} Delete "$ProgramDir\Nocteva.dll" ${|}
  StrCpy $R0 $ProgramDir
  StrCpy $R1 $CreatedProgramDir
  Call RemoveMadeFolders
  StrCpy $R0 $INSTDIR
  StrCpy $R1 $CreatedInstDir
  Call RemoveMadeFolders
  ; A failure that set no exit code of its own: NSIS's own end of an
  ; install whose file it could not write.
  GetErrorLevel $R0
  ${If} $R0 = -1
  ${OrIf} $R0 = 0
    SetErrorLevel ${EXIT_WRITE_FAILED}
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; /AllUsers, /CurrentUser and /Elevated from the command line (the last of
; the two choices wins when both are given).
Function .onInit
  Push $0
  Push $1
  StrCpy $PerUserDir $INSTDIR
  StrCpy $AllUsers 0
  StrCpy $ModeGiven 0
  StrCpy $Elevated 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/CurrentUser" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/Elevated" $1
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  Pop $1
  Pop $0
  Call ApplyMode
  ; A silent install shows no page: it asks for the rights right away.
  ${If} ${Silent}
  ${AndIf} $AllUsers = 1
    Call ElevateForAllUsers
  ${EndIf}
FunctionEnd

; For the install for all users without administrator rights: runs the
; copy that has them and ends with its exit code. Returns when the rights
; are there already, or when the copy could not be started and the user
; can still choose the install for the current user (a page offers it);
; otherwise ends with exit code 1.
Function ElevateForAllUsers
  Push $0
  ${If} $Elevated = 1
    Pop $0
    Return
  ${EndIf}
  Call HasAdminRights
  Pop $0
  ${If} $0 = 1
    Pop $0
    Return
  ${EndIf}
  ${If} ${Silent}
    Push "/S /AllUsers /Elevated"
  ${Else}
    Push "/AllUsers /Elevated"
  ${EndIf}
  Call RunElevated
  ${If} $R0 != ""
    SetErrorLevel $R0
    Quit
  ${EndIf}
  ${If} $R1 <> ${ERROR_CANCELLED}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(MSG_NO_ADMIN)" /SD IDOK
  ${EndIf}
  ${If} ${Silent}
  ${OrIf} $ModeGiven = 1
    SetErrorLevel 1
    Quit
  ${EndIf}
  Pop $0
FunctionEnd

; The copy with administrator rights begins where its starter left off.
Function WelcomePre
  ${IfThen} $Elevated = 1 ${|} Abort ${|}
FunctionEnd

; The picture control on the stack (under it, the bitmap it shows) gets the
; net drawn for the smallest scaling whose picture fills it (the largest
; when none does), at the picture's own size, centred and cut to the
; control (SS_CENTERIMAGE: the control keeps its size); the bitmap it
; showed is deleted. Leaves the new bitmap on the stack.
Function ShowSidePicture
  Exch $1
  Exch
  Exch $0
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  System::Call '*(i, i, i, i) p .r2'
  System::Call 'user32::GetClientRect(p r0, p r2)'
  System::Call '*$2(i, i, i .r3, i .r4)'
  System::Free $2
  System::Alloc 32
  Pop $6
  StrCpy $2 0
  StrCpy $8 0
  ${Do}
    ${If} $2 <> 0
      System::Call 'gdi32::DeleteObject(p r2)'
    ${EndIf}
    ${If} $8 = 0
      StrCpy $5 "modern-wizard"
    ${ElseIf} $8 = 1
      StrCpy $5 "side-150"
    ${Else}
      StrCpy $5 "side-200"
    ${EndIf}
    System::Call 'user32::LoadImageW(p 0, w "$PLUGINSDIR\$5.bmp", i ${IMAGE_BITMAP}, i 0, i 0, i ${LR_LOADFROMFILE}) p .r2'
    ; BITMAP: type, width, height, ...
    System::Call 'gdi32::GetObjectW(p r2, i 24, p r6) i .r7'
    System::Call '*$6(i, i .r5, i .r7)'
    ${If} $5 >= $3
    ${AndIf} $7 >= $4
      ${Break}
    ${EndIf}
    ${IfThen} $8 >= 2 ${|} ${Break} ${|}
    IntOp $8 $8 + 1
  ${Loop}
  System::Free $6
  ${NSD_AddStyle} $0 ${SS_CENTERIMAGE}
  SendMessage $0 ${STM_SETIMAGE} ${IMAGE_BITMAP} $2
  System::Call 'gdi32::DeleteObject(p r1)'
  StrCpy $1 $2
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $0
  Exch $1
FunctionEnd

Function WelcomeShow
  Push $mui.WelcomePage.Image
  Push $mui.WelcomePage.Image.Bitmap
  Call ShowSidePicture
  Pop $mui.WelcomePage.Image.Bitmap
FunctionEnd

Function FinishShow
  Push $mui.FinishPage.Image
  Push $mui.FinishPage.Image.Bitmap
  Call ShowSidePicture
  Pop $mui.FinishPage.Image.Bitmap
FunctionEnd

; The shield on Next while the install for all users, which needs rights
; this process has not got, is chosen.
Function UpdateShield
  Push $0
  Push $1
  StrCpy $1 0
  ${NSD_GetState} $RadioAllUsers $0
  ${If} $0 = ${BST_CHECKED}
    Call HasAdminRights
    Pop $0
    ${IfThen} $0 = 0 ${|} StrCpy $1 1 ${|}
  ${EndIf}
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${BCM_SETSHIELD} 0 $1
  Pop $1
  Pop $0
FunctionEnd

Function UsersClicked
  Pop $0
  Call UpdateShield
FunctionEnd

; The users page: just for me (the default) or for anyone using this
; computer. With the choice on the command line it is not shown.
Function UsersPageCreate
  ${If} $ModeGiven = 1
    ${If} $AllUsers = 1
      Call ElevateForAllUsers
    ${EndIf}
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(MULTIUSER_TEXT_INSTALLMODE_TITLE)" "$(MULTIUSER_TEXT_INSTALLMODE_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "$(MULTIUSER_INNERTEXT_INSTALLMODE_TOP)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 32u -10u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER)"
  Pop $RadioJustMe
  ${NSD_CreateLabel} 22u 44u -22u 20u "$(USERS_JUST_ME_TEXT)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 72u -10u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS)"
  Pop $RadioAllUsers
  ${NSD_CreateLabel} 22u 84u -22u 20u "$(USERS_ALL_TEXT)"
  Pop $0
  ${If} $AllUsers = 1
    ${NSD_Check} $RadioAllUsers
  ${Else}
    ${NSD_Check} $RadioJustMe
  ${EndIf}
  ${NSD_OnClick} $RadioJustMe UsersClicked
  ${NSD_OnClick} $RadioAllUsers UsersClicked
  Call UpdateShield
  nsDialogs::Show
FunctionEnd

Function UsersPageLeave
  ${NSD_GetState} $RadioAllUsers $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $AllUsers 1
    Call ElevateForAllUsers
    ; Back from the rights Windows did not give: the page stays.
    Call HasAdminRights
    Pop $0
    ${IfThen} $0 = 0 ${|} Abort ${|}
    StrCpy $INSTDIR "$PROGRAMFILES\Nocteva"
  ${Else}
    StrCpy $AllUsers 0
    StrCpy $INSTDIR $PerUserDir
  ${EndIf}
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${BCM_SETSHIELD} 0 0
  Call ApplyMode
FunctionEnd

; For all users the folder is the system's: no folder to choose.
Function DirectoryPre
  ${IfThen} $AllUsers = 1 ${|} Abort ${|}
FunctionEnd

; A folder whose path is too long is refused here already, and the page
; stays (a disk without room for the install NSIS's page tells itself: it
; shows the space required and available, and disables Next).
Function DirectoryLeave
  Push $R0
  Push $R7
  Push $R8
  Push $R9
  StrCpy $R0 $INSTDIR
  StrCpy $R7 1
  Call CheckFolder
  ${If} $R9 <> 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$R8"
    Pop $R9
    Pop $R8
    Pop $R7
    Pop $R0
    Abort
  ${EndIf}
  Pop $R9
  Pop $R8
  Pop $R7
  Pop $R0
  StrCpy $PerUserDir $INSTDIR
FunctionEnd

; The copy with administrator rights has no page to go back to.
Function ComponentsShow
  ${If} $Elevated = 1
    GetDlgItem $0 $HWNDPARENT 3
    EnableWindow $0 0
  ${EndIf}
FunctionEnd

Section "$(SEC_PROGRAMS)" SecPrograms
  SectionIn RO
  ${If} $AllUsers = 1
    StrCpy $INSTDIR "$PROGRAMFILES\Nocteva"
  ${EndIf}
  StrCpy $Placed 0
  Call ApplyMode
  Call WaitUntilFree
  Call CheckFoldersOrRefuse
  ; The uninstaller and what each folder needs beyond the programs.
  AddSize ${RESERVE_KB}
  StrCpy $R0 $ProgramDir
  Call MakeFolder
  StrCpy $CreatedProgramDir $R1
  StrCpy $R0 $INSTDIR
  Call MakeFolder
  StrCpy $CreatedInstDir $R1
  SetOutPath "$ProgramDir"
  ; Nocteva.ini is never part of the package, so an upgrade keeps it. A
  ; program NSIS cannot write whole ends the install (.onInstFailed).
  File "/oname=Nocteva.scr.new" "${SCR}"
  File "/oname=Nocteva.dll.new" "${DLL}"
  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe.new"
  StrCpy $R0 "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$R0.new"
    Call WriteFailed
  ${EndIf}
  StrCpy $R0 "$ProgramDir\Nocteva.scr.new"
  StrCpy $R1 ${SCR_BYTES}
  Call HasSize
  StrCpy $R0 "$ProgramDir\Nocteva.scr"
  ${IfThen} $R2 <> 1 ${|} Call WriteFailed ${|}
  StrCpy $R0 "$ProgramDir\Nocteva.dll.new"
  StrCpy $R1 ${DLL_BYTES}
  Call HasSize
  StrCpy $R0 "$ProgramDir\Nocteva.dll"
  ${IfThen} $R2 <> 1 ${|} Call WriteFailed ${|}
  ; Every file whole: in place, the uninstaller first.
  StrCpy $R0 "$INSTDIR\uninstall.exe"
  StrCpy $R1 ${PLACED_UNINSTALLER}
  Call PlaceNewFile
  StrCpy $R0 "$ProgramDir\Nocteva.scr"
  StrCpy $R1 ${PLACED_SCR}
  Call PlaceNewFile
  StrCpy $R0 "$ProgramDir\Nocteva.dll"
  StrCpy $R1 ${PLACED_DLL}
  Call PlaceNewFile
  Delete "${SHORTCUT_ENGLISH}"
  Delete "${SHORTCUT_JAPANESE}"
  ; The shortcut starts in the programs' folder.
  SetOutPath "$ProgramDir"
  CreateShortcut "$(SHORTCUT)" "$ProgramDir\Nocteva.scr" "/c" "$ProgramDir\Nocteva.scr" 0 \
    SW_SHOWNORMAL "" "$(SHORTCUT_DESCRIPTION)"

  ; SHCTX: HKLM for all users, HKCU for the current user.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Nocteva"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$ProgramDir\Nocteva.scr,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as the list of programs shows it: the programs and the uninstaller.
  ${GetSize} "$ProgramDir" "/M=Nocteva.scr /S=0K /G=0" $0 $1 $2
  ${GetSize} "$ProgramDir" "/M=Nocteva.dll /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Remembers the current user's screensaver setting that the install is
; about to replace. When it already names this copy (an upgrade, or a
; choice of the user's), what an earlier install remembered stays, and with
; nothing remembered there was no other screensaver to give back.
Function RememberScreenSaver
  Push $0
  Push $1
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${IfThen} ${Errors} ${|} StrCpy $0 "" ${|}
  Push $0
  Call NamesThisCopy
  Pop $1
  ${If} $1 = 1
    ClearErrors
    ReadRegStr $1 HKCU "$RememberedKey" "Version"
    ${If} ${Errors}
      WriteRegStr HKCU "$RememberedKey" "Version" "${VERSION}"
    ${EndIf}
  ${Else}
    DeleteRegKey HKCU "$RememberedKey"
    ${If} $0 != ""
      WriteRegStr HKCU "$RememberedKey" "SCRNSAVE.EXE" $0
    ${EndIf}
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "$RememberedKey" "ScreenSaveActive" $0
    ${EndIf}
    WriteRegStr HKCU "$RememberedKey" "Version" "${VERSION}"
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Checked by default, so a silent install selects the screensaver too.
Section "$(SEC_SELECT)" SecSelect
  Call RememberScreenSaver
  System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_SEND})'
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$ProgramDir\Nocteva.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

; The uninstaller of the install for all users lies in the folder that the
; machine's uninstall key names; asked for by the current user otherwise.
; The one for all users asks for administrator rights before anything else.
Function un.onInit
  Push $0
  Push $1
  StrCpy $AllUsers 0
  StrCpy $Elevated 0
  ClearErrors
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${IfNot} ${Errors}
  ${AndIf} $0 != ""
  ${AndIf} $0 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Elevated" $1
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  Call un.ApplyMode
  ${If} $AllUsers = 1
  ${AndIf} $Elevated = 0
    Call un.HasAdminRights
    Pop $0
    ${If} $0 = 0
      ; _?= stands last: the copy runs where this one runs, in place.
      ${If} ${Silent}
        Push "/S /Elevated _?=$INSTDIR"
      ${Else}
        Push "/Elevated _?=$INSTDIR"
      ${EndIf}
      Call un.RunElevated
      ${If} $R0 != ""
        SetErrorLevel $R0
      ${Else}
        ${If} $R1 <> ${ERROR_CANCELLED}
          MessageBox MB_OK|MB_ICONEXCLAMATION "$(MSG_UNINSTALL_NO_ADMIN)" /SD IDOK
        ${EndIf}
        SetErrorLevel 1
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; While the screensaver setting still names this copy, it gets back what
; the install remembered: the previous screensaver with its on/off state
; as they were, or, when there was none, no screensaver and
; ScreenSaveActive 0. A screensaver chosen since stays selected.
Function un.RestoreScreenSaver
  Push $0
  Push $1
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Push $0
  Call un.NamesThisCopy
  Pop $1
  ${If} $1 = 1
    ClearErrors
    ReadRegStr $0 HKCU "$RememberedKey" "SCRNSAVE.EXE"
    ${If} ${Errors}
    ${OrIf} $0 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATE_AND_SEND})'
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
      ClearErrors
      ReadRegStr $0 HKCU "$RememberedKey" "ScreenSaveActive"
      ${If} ${Errors}
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${Else}
        ${If} $0 == "0"
          StrCpy $1 0
        ${Else}
          StrCpy $1 1
        ${EndIf}
        System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i r1, p 0, i ${SPIF_UPDATE_AND_SEND})'
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $0
      ${EndIf}
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "$RememberedKey"
  DeleteRegKey /ifempty HKCU "${REMEMBERED_KEY_PARENT}"
  DeleteRegKey /ifempty HKCU "Software\Nocteva"
  Pop $1
  Pop $0
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilFree
  Call un.RestoreScreenSaver

  Delete "$ProgramDir\Nocteva.scr"
  Delete "$ProgramDir\Nocteva.dll"
  Delete "${SHORTCUT_ENGLISH}"
  Delete "${SHORTCUT_JAPANESE}"
  ; The settings go only when the user says so; a silent uninstall keeps
  ; them. Installed for all users, the user's own settings are where Windows
  ; keeps a program's writes to the system's folder: in the same path under
  ; the user's VirtualStore ($1), beside the ones in that folder, which
  ; were every user's.
  StrCpy $1 ""
  ${If} $AllUsers = 1
    SetShellVarContext current
    StrCpy $1 $ProgramDir "" 3
    StrCpy $1 "$LOCALAPPDATA\VirtualStore\$1"
    SetShellVarContext all
  ${EndIf}
  StrCpy $2 0
  ${IfThen} ${FileExists} "$ProgramDir\Nocteva.ini" ${|} StrCpy $2 1 ${|}
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\Nocteva.ini"
    StrCpy $2 1
  ${EndIf}
  ${If} $2 = 1
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(MSG_DELETE_SETTINGS)" /SD IDNO IDNO keep_settings
    Delete "$ProgramDir\Nocteva.ini"
    ${If} $1 != ""
      Delete "$1\Nocteva.ini"
      ; The folders Windows made for it there, when nothing else is in them.
      RMDir "$1"
      ${GetParent} "$1" $1
      RMDir "$1"
    ${EndIf}
    keep_settings:
  ${EndIf}
  ; This runs from a copy in %TEMP% that the uninstall.exe of the folder
  ; started just before it ended; its file can be deleted once it has.
  StrCpy $0 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    ${OrIf} $0 >= 50
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $0 $0 + 1
  ${Loop}
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
