; Orvexa's Windows installer: the program and its WebView2 loader in Program Files, a Start-menu
; entry, and an entry in the list of installed programs with an uninstaller. Per machine, 64-bit.
; In the user's UI language where a language catalog has it, in English elsewhere.
; packaging/windows/CMakeLists.txt builds it and passes every name and number with /D:
;   PRODUCT_NAME, PRODUCT_VERSION, VERSION_QUAD (four numbers), PUBLISHER, PROGRAM_DIR (the
;   folder with orvexa.exe and WebView2Loader.dll), ICON_FILE, OUTPUT_FILE, and LANGUAGE_TEXTS:
;   the installer's languages and its own texts in each, made from the language catalogs.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"
; Where the Evergreen WebView2 Runtime registers itself (Microsoft's "Detect if a WebView2 Runtime
; is already installed"): per machine through the 32-bit registry view, per user in the user's own
; Software key (see FindUserHive).
!define WEBVIEW2_CLIENT_KEY "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_PAGE "https://developer.microsoft.com/microsoft-edge/webview2/"
; The program's top-level window; WM_CLOSE on it ends the program normally.
!define MAIN_WINDOW_CLASS "OrvexaMainWindow"

Name "${PRODUCT_NAME}"
OutFile "${OUTPUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT_NAME}"
; A reinstall goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
; A file that cannot be written is retried or the install stops; skipping it would leave a mix of
; two versions. A silent install stops.
AllowSkipFiles off
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_CUSTOMFUNCTION_GUIINIT AskWithoutRuntime
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first, English, is the language of every other system.
!include "${LANGUAGE_TEXTS}"

; The runtime's version as registered, or empty when it is not installed.
Var WebView2Version
; The installing user's hive: its name under HKEY_USERS (the user's SID), or empty for HKCU; and
; the hive as the details name it.
Var UserHive
Var UserHiveName
; Where the last install went, when that is not where this one goes; else empty.
Var PreviousFolder

; NSIS picks the language whose ID is the user's UI language, or failing that one of the same
; primary language: any Chinese of a region without a language of its own could get either
; script. Taiwan's, Hong Kong's and Macao's Chinese, and Traditional Chinese, read TradChinese;
; every other Chinese SimpChinese.
!macro CHINESE_BY_SCRIPT UN
Function ${UN}ChineseByScript
  Push $0
  Push $1
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  ; The primary language's bits: LANG_CHINESE is 0x04.
  IntOp $1 $0 & 0x3FF
  ${If} $1 = 0x04
    ${If} $0 = 0x0404
    ${OrIf} $0 = 0x0C04
    ${OrIf} $0 = 0x1404
    ${OrIf} $0 = 0x7C04
      StrCpy $LANGUAGE ${LANG_TRADCHINESE}
    ${Else}
      StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend

; The per-user runtime registers in the hive of the user who installed it. An installer that a
; standard user started and an administrator's credentials elevated runs as that administrator, so
; its HKCU is the administrator's hive, not that of the user who will run Orvexa. That user is the
; one logged on to this session: WTS names them, their SID names their hive under HKEY_USERS,
; loaded while they are logged on. Without an interactive user, or when the name does not resolve
; or the hive is not there, the per-user runtime is looked for in HKCU.
Function FindUserHive
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $UserHive ""
  StrCpy $UserHiveName "HKEY_CURRENT_USER"
  ; WTS_CURRENT_SERVER_HANDLE (0), WTS_CURRENT_SESSION (-1); WTSUserName 5, WTSDomainName 7.
  StrCpy $3 ""
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 5, *p .r1, *i .r2) i .r0'
  ${If} $0 <> 0
    System::Call 'kernel32::lstrcpynW(w .r3, p r1, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r1)'
  ${EndIf}
  ${If} $3 != ""
    System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 7, *p .r1, *i .r2) i .r0'
    ${If} $0 <> 0
      System::Call 'kernel32::lstrcpynW(w .r4, p r1, i ${NSIS_MAX_STRLEN})'
      System::Call 'wtsapi32::WTSFreeMemory(p r1)'
      ${If} $4 != ""
        StrCpy $3 "$4\$3"
      ${EndIf}
    ${EndIf}
    ; SECURITY_MAX_SID_SIZE bytes for the SID.
    System::Alloc 68
    Pop $4
    System::Call 'advapi32::LookupAccountNameW(p 0, w r3, p r4, *i 68, w .r2, \
*i ${NSIS_MAX_STRLEN}, *i .r1) i .r0'
    ${If} $0 <> 0
      System::Call 'advapi32::ConvertSidToStringSidW(p r4, *p .r1) i .r0'
      ${If} $0 <> 0
        System::Call 'kernel32::lstrcpynW(w .r2, p r1, i ${NSIS_MAX_STRLEN})'
        System::Call 'kernel32::LocalFree(p r1)'
        ClearErrors
        EnumRegKey $0 HKU "$2" 0
        ${IfNot} ${Errors}
          StrCpy $UserHive $2
          StrCpy $UserHiveName "HKEY_USERS\$2"
        ${EndIf}
      ${EndIf}
    ${EndIf}
    System::Free $4
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; A "pv" that is missing, empty or 0.0.0.0 means the runtime is not installed.
Function FindWebView2Runtime
  StrCpy $WebView2Version ""
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${WEBVIEW2_CLIENT_KEY}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ${If} $UserHive != ""
      ReadRegStr $0 HKU "$UserHive\Software\${WEBVIEW2_CLIENT_KEY}" "pv"
    ${Else}
      ReadRegStr $0 HKCU "Software\${WEBVIEW2_CLIENT_KEY}" "pv"
    ${EndIf}
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 != "0.0.0.0"
    StrCpy $WebView2Version $0
  ${EndIf}
FunctionEnd

; The installer's and the uninstaller's copies of the functions that free the program's files.
!macro PROGRAM_FILE_FUNCTIONS UN RUNNING_TEXT
; Pushes 1 when the file named on the stack exists and cannot be opened for writing (a running
; program or a loaded DLL holds it, and File or Delete would fail on it too), else 0.
Function ${UN}FileInUse
  Exch $0
  Push $1
  StrCpy $1 0
  ${If} ${FileExists} $0
    ClearErrors
    FileOpen $0 $0 a
    ${If} ${Errors}
      StrCpy $1 1
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd

; Ends every running Orvexa that holds the program's files in the folder on the stack, and waits
; (up to 10 s) until they are free. Its main window is sent WM_CLOSE, as when the user closes it;
; so is the box of a copy whose start failed, when that copy runs from the folder. A copy it
; cannot close (hung, or of another user) is left to the user: they are asked, and Retry looks
; again. Cancel, and a silent run, stop with error level 2 before anything is changed.
Function ${UN}ReleaseProgramFiles
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $0
  Push $1
  Push $2
  look_again:
  StrCpy $R1 0
  StrCpy $R4 0
  ${Do}
    StrCpy $R2 0
    ${Do}
      FindWindow $R2 "${MAIN_WINDOW_CLASS}" "" "" $R2
      ${IfThen} $R2 = 0 ${|} ${ExitDo} ${|}
      System::Call 'user32::PostMessageW(p $R2, i ${WM_CLOSE}, p 0, p 0)'
      StrCpy $R1 1
    ${Loop}
    StrCpy $R2 0
    ${Do}
      FindWindow $R2 "#32770" "${PRODUCT_NAME}" "" $R2
      ${IfThen} $R2 = 0 ${|} ${ExitDo} ${|}
      System::Call 'user32::GetWindowThreadProcessId(p $R2, *i .r0)'
      ; PROCESS_QUERY_LIMITED_INFORMATION
      System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r0) p .r1'
      ${If} $1 P<> 0
        System::Call 'kernel32::QueryFullProcessImageNameW(p r1, i 0, w .r2, \
*i ${NSIS_MAX_STRLEN}) i .r0'
        System::Call 'kernel32::CloseHandle(p r1)'
        ${If} $0 <> 0
        ${AndIf} $2 == "$R0\orvexa.exe"
          System::Call 'user32::PostMessageW(p $R2, i ${WM_CLOSE}, p 0, p 0)'
          StrCpy $R1 1
        ${EndIf}
      ${EndIf}
    ${Loop}
    ${If} $R1 = 1
    ${AndIf} $R4 = 0
      DetailPrint "$(ClosingProgram)"
    ${EndIf}

    StrCpy $R3 ""
    ${ForEach} $0 1 2 + 1
      ${If} $0 = 1
        StrCpy $1 "$R0\orvexa.exe"
      ${Else}
        StrCpy $1 "$R0\WebView2Loader.dll"
      ${EndIf}
      Push $1
      Call ${UN}FileInUse
      Pop $2
      ${If} $2 = 1
        StrCpy $R3 $1
      ${EndIf}
    ${Next}
    ; Waiting helps only while something that was asked to close may still be closing.
    ${If} $R3 == ""
    ${OrIf} $R1 = 0
    ${OrIf} $R4 >= 40
      ${ExitDo}
    ${EndIf}
    Sleep 250
    IntOp $R4 $R4 + 1
  ${Loop}
  ${If} $R3 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(${RUNNING_TEXT})" /SD IDCANCEL IDRETRY look_again
    DetailPrint "$(ProgramStillRunning)"
    SetErrorLevel 2
    Abort
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro PROGRAM_FILE_FUNCTIONS "" ProgramRunning
!insertmacro PROGRAM_FILE_FUNCTIONS "un." ProgramRunningUninstall

!insertmacro CHINESE_BY_SCRIPT ""
!insertmacro CHINESE_BY_SCRIPT "un."

Function .onInit
  Call ChineseByScript
  SetShellVarContext all
  SetRegView 64
  Call FindUserHive
  Call FindWebView2Runtime
FunctionEnd

; Asked when the window is about to show, in the language .onInit chose, which is in force only
; after it. A silent install never comes here and goes on; its details say what is missing. No
; ends the installer with 2, as a stop in .onInit would.
Function AskWithoutRuntime
  ${If} $WebView2Version == ""
    MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "$(WebView2Missing)" /SD IDYES IDYES +3
    SetErrorLevel 2
    Abort
  ${EndIf}
FunctionEnd

Section "${PRODUCT_NAME}"
  DetailPrint "$(UserHiveDetail)"
  ${If} $WebView2Version == ""
    DetailPrint "$(WebView2MissingDetail)"
  ${Else}
    DetailPrint "$(WebView2Found)"
  ${EndIf}

  ; An upgrade replaces the files in use; nothing is written before they are free. An upgrade to
  ; another folder moves the program: the last install's files go, and its entries are rewritten.
  Push $INSTDIR
  Call ReleaseProgramFiles
  ReadRegStr $PreviousFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $PreviousFolder == $INSTDIR
  ${OrIfNot} ${FileExists} "$PreviousFolder\orvexa.exe"
    StrCpy $PreviousFolder ""
  ${EndIf}
  ${If} $PreviousFolder != ""
    Push $PreviousFolder
    Call ReleaseProgramFiles
  ${EndIf}

  SetOutPath "$INSTDIR"
  ; orvexa.exe links its C and C++ runtimes statically; the loader is all it needs beside it.
  File "${PROGRAM_DIR}/orvexa.exe"
  File "${PROGRAM_DIR}/WebView2Loader.dll"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; One entry of each kind, whatever was there: the same shortcut and key are overwritten.
  CreateShortcut "$SMPROGRAMS\${PRODUCT_NAME}.lnk" "$INSTDIR\orvexa.exe" "" "$INSTDIR\orvexa.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvexa.exe,0"
  ; With _?= the uninstaller runs where it is and ends only when its work is done, with its
  ; status (un.onInit); without it, it would start a copy of itself and end at once with 0.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${If} $PreviousFolder != ""
    Delete /REBOOTOK "$PreviousFolder\orvexa.exe"
    Delete /REBOOTOK "$PreviousFolder\WebView2Loader.dll"
    Delete "$PreviousFolder\Uninstall.exe"
    RMDir /REBOOTOK "$PreviousFolder"
  ${EndIf}
SectionEnd

; Started from the install folder with _?= (as the uninstall entry starts it), the uninstaller
; cannot delete itself. It runs a copy of itself from its plug-ins folder instead, with _?= too
; (so the copy does not start another and end at once), waits for it and passes its exit code on
; (2 when files were held and nothing was removed). Its own file stays held until it has ended
; (NSIS reads its data from it), so once the copy has removed everything else it starts one more
; copy, in %TEMP%, that waits for it to end and then removes that file and the folder (and goes
; itself at the next restart, as NSIS's own copy in %TEMP% does). Started any other way (a copy),
; it uninstalls.
Function un.onInit
  Call un.ChineseByScript
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVE_AFTER=" $1
  ${IfNot} ${Errors}
    Call un.RemoveAfterEnd
  ${EndIf}
  ${If} $EXEDIR != $INSTDIR
    Return
  ${EndIf}
  InitPluginsDir
  CopyFiles /SILENT "$EXEPATH" "$PLUGINSDIR\Uninstall.exe"
  StrCpy $1 ""
  ${If} ${Silent}
    StrCpy $1 "/S "
  ${EndIf}
  ClearErrors
  ExecWait '"$PLUGINSDIR\Uninstall.exe" $1_?=$INSTDIR' $0
  ${If} ${Errors}
    StrCpy $0 2
  ${EndIf}
  ${If} $0 = 0
    GetTempFileName $2
    Delete $2
    CopyFiles /SILENT "$EXEPATH" "$2.exe"
    System::Call 'kernel32::GetCurrentProcessId() i .r3'
    Exec '"$2.exe" /S /REMOVE_AFTER=$3 _?=$INSTDIR'
  ${EndIf}
  SetErrorLevel $0
  Quit
FunctionEnd

; The last copy's work: waits (up to 30 s) for the process named by $1 to end, removes the
; uninstaller it ran from and the folder if it is empty, and ends.
Function un.RemoveAfterEnd
  ; SYNCHRONIZE
  System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i $1) p .r2'
  ${If} $2 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r2, i 30000) i'
    System::Call 'kernel32::CloseHandle(p r2)'
  ${EndIf}
  Delete /REBOOTOK "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  Delete /REBOOTOK "$EXEPATH"
  SetErrorLevel 0
  Quit
FunctionEnd

; Only what the installer put there. The engine's data in %LOCALAPPDATA%\com.orvexa.app belongs
; to each user and stays.
Section "Uninstall"
  Push $INSTDIR
  Call un.ReleaseProgramFiles
  Delete /REBOOTOK "$INSTDIR\orvexa.exe"
  Delete /REBOOTOK "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not recursive: a folder that holds anything else stays.
  RMDir /REBOOTOK "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
