; The Windows installer of Velbomat, built by makensis (Debian's nsis) from the folder that
; scripts/windows stages. Defines given on the command line:
;   VERSION   the program's version        STAGE     the staged folder
;   OUTFILE   the installer to write        ICON      the program's .ico
;   FILES     an include with the File lines of the stage
;   UNFILES   an include with the Delete/RMDir lines that remove exactly those files again
;
; Installs for every user under Program Files (with administrator rights) or for the current
; user alone under %LOCALAPPDATA%\Programs (without them); /AllUsers or /CurrentUser on the
; command line choose without asking, /S installs silently.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APPNAME "Velbomat"
!define APPEXE "velbomat.exe"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPNAME}"

Name "$(AppTitle)"
OutFile "${OUTFILE}"
BrandingText "$(AppTitle) ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${APPNAME} ${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${APPNAME}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© 2026 ${APPNAME}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APPEXE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the default where Windows speaks neither.
!insertmacro MUI_LANGUAGE "Bulgarian"
!insertmacro MUI_LANGUAGE "English"

LangString AppTitle ${LANG_BULGARIAN} "Велбомат"
LangString AppTitle ${LANG_ENGLISH} "Velbomat"
LangString SecProgram ${LANG_BULGARIAN} "Програмата"
LangString SecProgram ${LANG_ENGLISH} "The program"
LangString SecDesktop ${LANG_BULGARIAN} "Пряк път на работния плот"
LangString SecDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString DescProgram ${LANG_BULGARIAN} "Велбомат, шрифтовете и библиотеките на Qt, които му трябват."
LangString DescProgram ${LANG_ENGLISH} "Velbomat with the fonts and Qt libraries it needs."
LangString DescDesktop ${LANG_BULGARIAN} "Икона на Велбомат на работния плот."
LangString DescDesktop ${LANG_ENGLISH} "A Velbomat icon on the desktop."
LangString Comment ${LANG_BULGARIAN} "Калкулатор за ракия, вино и туршия"
LangString Comment ${LANG_ENGLISH} "Calculator for rakia, wine and pickles"

Section "!$(SecProgram)" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\$(AppTitle).lnk" "$INSTDIR\${APPEXE}" "" "$INSTDIR\${APPEXE}" 0 \
        SW_SHOWNORMAL "" "$(Comment)"
    ; Shown in "Apps and features", for this user or for every user as installed.
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "$(AppTitle)"
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${APPEXE},0"
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "${APPNAME}"
    WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTKEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SecDesktop)" SecDesktop
    CreateShortCut "$DESKTOP\$(AppTitle).lnk" "$INSTDIR\${APPEXE}" "" "$INSTDIR\${APPEXE}" 0 \
        SW_SHOWNORMAL "" "$(Comment)"
    WriteRegDWORD SHCTX "${UNINSTKEY}" "DesktopShortcut" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(DescProgram)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DescDesktop)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
    !insertmacro MULTIUSER_INIT
    ; /Desktop on the command line asks for the desktop shortcut in a silent installation.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/Desktop" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecDesktop} ${SF_SELECTED}
    ${EndIf}
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "Uninstall"
    ; Exactly the files the installer wrote, then the folders if they are empty: whatever the
    ; user keeps in the folder stays.
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The shortcuts have the name of the language they were made in.
    Delete "$SMPROGRAMS\Велбомат.lnk"
    Delete "$SMPROGRAMS\Velbomat.lnk"
    Delete "$DESKTOP\Велбомат.lnk"
    Delete "$DESKTOP\Velbomat.lnk"
    DeleteRegKey SHCTX "${UNINSTKEY}"
SectionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd
