; Nocteva's Windows installer (NSIS 3, Modern UI 2), per user and without
; administrator rights. It puts Nocteva.scr and Nocteva.dll side by side in
; a folder the user can write to (the settings file Nocteva.ini lives beside
; them), can make Nocteva the screensaver, adds the Start-menu shortcut
; "Nocteva settings" ("Nocteva の設定" on a Japanese system) and registers
; its uninstaller in the list of programs, with publisher and web address.
; Its pages: Welcome, folder, components, progress, and Finish, which offers
; to open the settings dialog; the Welcome and Finish pages show the net
; (assets/installer_picture.bmp).
;
; Built by the cross build (packaging/CMakeLists.txt):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DVERSION_QUAD=1.0.0.0
;            -DPUBLISHER=Nocteva -DURL=https://...
;            -DSCR=.../Nocteva.scr -DDLL=.../Nocteva.dll -DICON=.../nocteva.ico
;            -DSIDE_PICTURE=.../installer_picture.bmp
;            -DOUTFILE=.../Nocteva-1.0.0-setup.exe nocteva.nsi
; makensis stores the modification time of each file the installer unpacks
; (the programs, and the side picture Modern UI unpacks for its pages), so
; the build gives it copies dated at the source date.
;
; Exit codes: 0 installed or removed, 1 cancelled by the user, 2 stopped
; because Nocteva was running and the user (or /S) did not retry.

Unicode true

!ifndef VERSION | VERSION_QUAD | PUBLISHER | URL | SCR | DLL | ICON | SIDE_PICTURE | OUTFILE
  !error "define VERSION, VERSION_QUAD, PUBLISHER, URL, SCR, DLL, ICON, SIDE_PICTURE and OUTFILE"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nocteva"
!define DESKTOP_KEY "Control Panel\Desktop"
; The shortcut's name follows the system's language; an install removes
; the other language's one, and the uninstaller both.
!define SHORTCUT_ENGLISH "$SMPROGRAMS\Nocteva settings.lnk"
!define SHORTCUT_JAPANESE "$SMPROGRAMS\Nocteva の設定.lnk"
; SystemParametersInfo: SPI_SETSCREENSAVEACTIVE, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3

Name "Nocteva"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Nocteva"
; A second install goes where the first one went: an upgrade in place.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "Nocteva ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; The version block names no copyright holder.
!pragma warning disable 9100
VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_WELCOMEPAGE_TEXT "$(WELCOME_TEXT)"
; An offer, not a step: the box starts clear.
!define MUI_FINISHPAGE_RUN "$INSTDIR\Nocteva.scr"
!define MUI_FINISHPAGE_RUN_PARAMETERS "/c"
!define MUI_FINISHPAGE_RUN_TEXT "$(FINISH_OPEN_SETTINGS)"
!define MUI_FINISHPAGE_RUN_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; No language dialog: the pages follow the system's language (Japanese on
; a Japanese system, English everywhere else).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Nocteva"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Nocteva ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

LangString SEC_PROGRAMS ${LANG_ENGLISH} "Nocteva (screensaver and settings)"
LangString SEC_PROGRAMS ${LANG_JAPANESE} "Nocteva (スクリーンセーバーと設定)"
LangString SEC_SELECT ${LANG_ENGLISH} "Make Nocteva the screensaver"
LangString SEC_SELECT ${LANG_JAPANESE} "Nocteva をスクリーンセーバーにする"
LangString WELCOME_TEXT ${LANG_ENGLISH} "Setup will install Nocteva ${VERSION}, a screensaver: a rotating wire net drawn in dim blue lines on a black screen.$\r$\n$\r$\nNocteva is installed for you alone and needs no administrator rights.$\r$\n$\r$\n$_CLICK"
LangString WELCOME_TEXT ${LANG_JAPANESE} "Nocteva ${VERSION} をインストールします。黒い画面に青い線の網が回るスクリーンセーバーです。$\r$\n$\r$\nこのユーザーだけにインストールされ、管理者の権限は要りません。$\r$\n$\r$\n$_CLICK"
LangString FINISH_OPEN_SETTINGS ${LANG_ENGLISH} "Open Nocteva's settings (background music)"
LangString FINISH_OPEN_SETTINGS ${LANG_JAPANESE} "Nocteva の設定 (BGM) を開く"
LangString SHORTCUT ${LANG_ENGLISH} "${SHORTCUT_ENGLISH}"
LangString SHORTCUT ${LANG_JAPANESE} "${SHORTCUT_JAPANESE}"
LangString SHORTCUT_DESCRIPTION ${LANG_ENGLISH} "Choose the background music of the Nocteva screensaver"
LangString SHORTCUT_DESCRIPTION ${LANG_JAPANESE} "Nocteva スクリーンセーバーの BGM を選びます"
LangString MSG_IN_USE ${LANG_ENGLISH} "Nocteva is running (the screensaver, its preview or its settings dialog), so its files cannot be replaced or removed now.$\r$\n$\r$\nClose it, then choose Retry."
LangString MSG_IN_USE ${LANG_JAPANESE} "Nocteva が実行中です (スクリーンセーバー、プレビューまたは設定ダイアログ)。いまはファイルを置き換えることも削除することもできません。$\r$\n$\r$\nNocteva を閉じてから [再試行] を選んでください。"
LangString MSG_DELETE_SETTINGS ${LANG_ENGLISH} "Also delete your Nocteva settings (Nocteva.ini)?"
LangString MSG_DELETE_SETTINGS ${LANG_JAPANESE} "Nocteva の設定 (Nocteva.ini) も削除しますか?"

; Waits until no part of Nocteva runs and its installed programs can be
; written: the renderer's window "NoctevaVC", the host's hidden window
; "Velmora_Main" (a run or a preview) and the settings dialog "<Nocteva>"
; each mean that a program of this folder is in use. Asks to retry; a
; refusal (and a silent run, which cannot ask) stops with exit code 2
; before anything is changed.
!macro DEFINE_WAIT_UNTIL_FREE PREFIX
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
    ${AndIf} ${FileExists} "$INSTDIR\Nocteva.scr"
      ClearErrors
      FileOpen $0 "$INSTDIR\Nocteva.scr" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${If} $1 = 0
    ${AndIf} ${FileExists} "$INSTDIR\Nocteva.dll"
      ClearErrors
      FileOpen $0 "$INSTDIR\Nocteva.dll" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${IfThen} $1 = 0 ${|} ${Break} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(MSG_IN_USE)" /SD IDCANCEL IDRETRY retry
    DetailPrint "$(MSG_IN_USE)"
    SetErrorLevel 2
    Abort
    retry:
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_UNTIL_FREE ""
!insertmacro DEFINE_WAIT_UNTIL_FREE "un."

Section "$(SEC_PROGRAMS)" SecPrograms
  SectionIn RO
  Call WaitUntilFree
  SetOutPath "$INSTDIR"
  ; Nocteva.ini is never part of the package, so an upgrade keeps it.
  File "/oname=Nocteva.scr" "${SCR}"
  File "/oname=Nocteva.dll" "${DLL}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Delete "${SHORTCUT_ENGLISH}"
  Delete "${SHORTCUT_JAPANESE}"
  CreateShortcut "$(SHORTCUT)" "$INSTDIR\Nocteva.scr" "/c" "$INSTDIR\Nocteva.scr" 0 \
    SW_SHOWNORMAL "" "$(SHORTCUT_DESCRIPTION)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Nocteva"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Nocteva.scr,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as the list of programs shows it: the programs and the uninstaller.
  ${GetSize} "$INSTDIR" "/M=Nocteva.scr /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=Nocteva.dll /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Checked by default, so a silent install selects the screensaver too.
Section "$(SEC_SELECT)" SecSelect
  System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_SEND})'
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\Nocteva.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

Section "Uninstall"
  Call un.WaitUntilFree

  ; The screensaver setting is reset only while it still names this copy
  ; of Nocteva (long or short form of its path); another screensaver the
  ; user chose since stays selected.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  StrCpy $1 "$INSTDIR\Nocteva.scr"
  GetFullPathName /SHORT $2 "$INSTDIR\Nocteva.scr"
  ${If} $0 != ""
    ${If} $0 == $1
    ${OrIf} $0 == $2
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\Nocteva.scr"
  Delete "$INSTDIR\Nocteva.dll"
  Delete "${SHORTCUT_ENGLISH}"
  Delete "${SHORTCUT_JAPANESE}"
  ; The settings go only when the user says so; a silent uninstall keeps them.
  ${If} ${FileExists} "$INSTDIR\Nocteva.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(MSG_DELETE_SETTINGS)" /SD IDNO IDNO keep_settings
    Delete "$INSTDIR\Nocteva.ini"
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
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
