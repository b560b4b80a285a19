; The installer of Spiralix, made by tools/package.sh with Debian's NSIS:
; makensis -DSTAGE=<folder with the program> -DVERSION=<x.y> -DOUTFILE=<exe>
; It copies the program, its SciLexer.DLL and its Formulas, Fractals,
; Palettes, Help and UserInterface folders into Program Files, adds a
; Start-menu entry and an entry under "Programs and Features", and its
; uninstaller removes exactly these again. The program registers its file types itself when it
; starts; the installer adds no behaviour of its own.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Spiralix"

Name "Spiralix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Spiralix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Spiralix"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${STAGE}/Spiralix.exe"
    File "${STAGE}/SciLexer.DLL"
    File /r "${STAGE}/Formulas"
    File /r "${STAGE}/Fractals"
    File /r "${STAGE}/Palettes"
    File /r "${STAGE}/Help"
    File /r "${STAGE}/UserInterface"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateDirectory "$SMPROGRAMS\Spiralix"
    CreateShortcut "$SMPROGRAMS\Spiralix\Spiralix.lnk" "$INSTDIR\Spiralix.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Spiralix ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Spiralix.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder the user chose that held
; files of its own keeps them.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Spiralix\Spiralix.lnk"
    RMDir "$SMPROGRAMS\Spiralix"
    Delete "$INSTDIR\Spiralix.exe"
    Delete "$INSTDIR\SciLexer.DLL"
    RMDir /r "$INSTDIR\Formulas"
    RMDir /r "$INSTDIR\Fractals"
    RMDir /r "$INSTDIR\Palettes"
    RMDir /r "$INSTDIR\Help"
    RMDir /r "$INSTDIR\UserInterface"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
