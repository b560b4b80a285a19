// The file requester and the parsing of its result.
#include "ui/FileDialog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/Toolkit.h"

// Wraps the common file dialog and decodes the NUL-separated buffer it leaves behind. The setters
// store copies of title, folder, name and filter; Show hands them to the dialog along with a fresh
// result buffer, and the getters split that buffer into paths, names and folders on request. The
// result stays until the next Show, SetResult or FreeResult, so anything needed from it must be
// read before then. Text fields and result all come from calloc and are released with free.
FileDialog g_FileRequesters[FILE_REQUESTER_COUNT];

namespace {

// The literal's implicit NUL serves as the empty string that ends the list.
const char kDefaultFilter[] = "All Files\0*.*\0";

char* ZeroedText()
{
    return static_cast<char*>(calloc(FILE_DIALOG_TEXT_SIZE, 1));
}

// The copy is made before the old text is freed, so text may point into the field being replaced.
// Null becomes an empty string, and the buffer never shrinks below FILE_DIALOG_TEXT_SIZE.
void ReplaceText(char** field, const char* text)
{
    size_t length = text ? strlen(text) : 0;
    char* copy = static_cast<char*>(calloc(length + 1 > FILE_DIALOG_TEXT_SIZE ? length + 1
                                                                              : FILE_DIALOG_TEXT_SIZE,
                                           1));
    if (text)
        memcpy(copy, text, length);
    free(*field);
    *field = copy;
}

char* CopyOut(char* buffer, size_t size, const char* text, size_t length)
{
    if (buffer == NULL || size == 0)
        return NULL;
    // Cuts to leave room for the terminator: with size 4, "abcdef" becomes "abc".
    if (length >= size)
        length = size - 1;
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

// The pattern of filter index (counted from 1; 0 counts as the first) of
// the pairs, or "".
const char* FilterPattern(const char* pairs, DWORD index)
{
    // Each pass steps over one description and its pattern. In "A\0*.a\0B\0*.b\0" with index 2,
    // the first pass moves p to "B" and the second returns "*.b". An index beyond the last pair
    // yields "".
    const char* p = pairs;
    for (DWORD i = 1; *p != '\0'; ++i) {
        const char* pattern = p + strlen(p) + 1;
        if (i >= index)
            return pattern;
        // An empty pattern means the end of the list was reached; stepping further would read
        // beyond it.
        if (*pattern == '\0')
            break;
        p = pattern + strlen(pattern) + 1;
    }
    return "";
}

}  // namespace

FileDialog::FileDialog()
    : filter(ZeroedText()), initialFile(ZeroedText()), initialDir(ZeroedText()),
      title(ZeroedText()), mode(FD_OPEN), result(NULL), keptFlags(0)
{
    memset(&request, 0, sizeof(request));
    request.lStructSize = 88;
    memcpy(filter, kDefaultFilter, sizeof(kDefaultFilter));
}

FileDialog::~FileDialog()
{
    FreeResult();
    free(filter);
    free(initialFile);
    free(initialDir);
    free(title);
}

void FileDialog::SetTitle(const char* text) { ReplaceText(&title, text); }
void FileDialog::SetInitialDir(const char* folder) { ReplaceText(&initialDir, folder); }
void FileDialog::SetFileName(const char* name) { ReplaceText(&initialFile, name); }

void FileDialog::SetFilter(const char* pairs)
{
    size_t length = 0;
    // Stops at two NULs in a row, so pairs must end that way. For "A\0*\0\0" length stops at 3,
    // and adding 2 takes both NULs along: 5 bytes.
    while (pairs[length] != '\0' || pairs[length + 1] != '\0')
        ++length;
    length += 2;
    char* copy = static_cast<char*>(calloc(length > FILE_DIALOG_TEXT_SIZE ? length
                                                                        : FILE_DIALOG_TEXT_SIZE,
                                           1));
    memcpy(copy, pairs, length);
    free(filter);
    filter = copy;
}

void FileDialog::RememberChosenFolder()
{
    char folder[MAX_PATH];
    // Without a result the previous starting folder stays as it was.
    if (GetDirectory(folder, 0, sizeof folder) != NULL)
        SetInitialDir(folder);
}

void FileDialog::FreeResult()
{
    free(result);
    // Null tells the getters that there is nothing to read and makes a second call harmless.
    result = NULL;
}

void FileDialog::SetResult(const char* bytes, size_t length)
{
    FreeResult();
    result = static_cast<char*>(calloc(FILE_DIALOG_RESULT_SIZE, 1));
    // The last two bytes stay zero however long the input is, because IsSingle and NameAt rely on
    // a double NUL to find the end.
    if (length > FILE_DIALOG_RESULT_SIZE - 2)
        length = FILE_DIALOG_RESULT_SIZE - 2;
    memcpy(result, bytes, length);
}

int FileDialog::Show(bool confirm)
{
    if (mode < FD_SAVE || mode > FD_OPEN_MULTIPLE)
        return 0;
    request.hwndOwner = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    // The earlier result is gone from here on, even if the user cancels. The new buffer starts
    // with the initial name, so callers must go by the return value, not by whether a result
    // exists.
    FreeResult();
    result = static_cast<char*>(calloc(FILE_DIALOG_RESULT_SIZE, 1));
    // The initial name may be longer than the buffer allows: it is cut.
    lstrcpynA(result, initialFile, FILE_DIALOG_RESULT_SIZE - 1);
    request.lpstrFile = result;
    request.nMaxFile = FILE_DIALOG_RESULT_SIZE;
    request.lpstrFilter = filter;
    // An empty folder or title is passed as NULL, which leaves the choice to the common dialog.
    request.lpstrInitialDir = initialDir[0] ? initialDir : NULL;
    request.lpstrTitle = title[0] ? title : NULL;
    // Flags are rebuilt on each call, so prompts added below for one mode do not leak into the
    // next use.
    request.Flags = keptFlags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    BOOL chosen;
    if (mode == FD_SAVE) {
        if (confirm)
            request.Flags |= OFN_OVERWRITEPROMPT;
        // A name completed here was not the one the requester asked about:
        // an existing file of the completed name is asked about again, and
        // a No shows the requester once more with that name.
        for (;;) {
            // The request points at result, so a repeated round opens with the completed name. If
            // the user accepts it, AddDefaultExtension finds the extension present and returns
            // false, which ends the loop; the dialog's own overwrite prompt has then covered that
            // name.
            chosen = RunFileRequester(&request, true);
            if (!chosen || !AddDefaultExtension() || !confirm ||
                GetFileAttributesA(result) == INVALID_FILE_ATTRIBUTES || ConfirmReplace())
                break;
        }
    } else {
        if (mode == FD_OPEN_MULTIPLE)
            request.Flags |= OFN_ALLOWMULTISELECT;
        if (confirm)
            request.Flags |= OFN_FILEMUSTEXIST;
        chosen = RunFileRequester(&request, false);
    }
    if (chosen)
        return 1;
    // Zero means that the user simply cancelled, so only real failures raise a message.
    DWORD error = CommDlgExtendedError();
    if (error != 0) {
        char text[120];
        snprintf(text, sizeof(text), "Unable to open file requester. The error code is: %lx (%ld)",
                 (unsigned long)error, (long)error);
        g_InfoBox.Show("Error in FileDialog", text);
    }
    return 0;
}

bool FileDialog::AddDefaultExtension()
{
    const char* extension = request.lpstrDefExt;
    if (extension == NULL || extension[0] == '\0' || result == NULL || result[0] == '\0')
        return false;
    char pattern[40];
    snprintf(pattern, sizeof(pattern), "*.%s", extension);
    // Completes the name only when the chosen filter is exactly the default extension's pattern;
    // under "*.*" the name stays as typed.
    if (lstrcmpiA(FilterPattern(filter, request.nFilterIndex), pattern) != 0)
        return false;
    const size_t length = strlen(result), tail = strlen(pattern + 1);
    // pattern + 1 skips the star. With "txt", "Name.v2" becomes "Name.v2.txt", while "A.TXT" is
    // left alone because case is ignored.
    if (length >= tail && lstrcmpiA(result + length - tail, pattern + 1) == 0)
        return false;
    // Two bytes beyond the name and extension are required, for the pair of NULs that ends a
    // result.
    if (length + tail + 2 > FILE_DIALOG_RESULT_SIZE)
        return false;
    memcpy(result + length, pattern + 1, tail + 1);
    return true;
}

bool FileDialog::ConfirmReplace() const
{
    char text[MAX_PATH + 80];
    snprintf(text, sizeof(text), "%s already exists.\nDo you want to replace it?", result);
    return PMessageBox(MB_STYLE_YESNO).Show("Confirm Save As", text) == IDYES;
}

bool FileDialog::IsSingle() const
{
    // One file is stored as "C:\pics\a.png\0\0", several as "C:\pics\0a.png\0b.png\0\0", so the
    // byte after the first NUL tells them apart. The result must not be null.
    return result[strlen(result) + 1] == '\0';
}

const char* FileDialog::NameAt(int index) const
{
    if (index < 0)
        return NULL;
    const char* name = result + strlen(result) + 1;
    // Stops at the empty string that ends the list, so an index that is too large gives null
    // rather than running on.
    for (int i = 0; i < index && *name; ++i)
        name += strlen(name) + 1;
    return *name ? name : NULL;
}

char* FileDialog::GetPath(char* buffer, int index, size_t size) const
{
    if (result == NULL || result[0] == '\0')
        return NULL;
    if (IsSingle())
        return index == 0 ? CopyOut(buffer, size, result, strlen(result)) : NULL;
    const char* name = NameAt(index);
    if (name == NULL)
        return NULL;
    char joined[MAX_PATH * 2];
    int length = snprintf(joined, sizeof(joined), "%s\\%s", result, name);
    // snprintf returns the length the full text would have had, so it is limited to what joined
    // really holds.
    return CopyOut(buffer, size, joined, length < (int)sizeof(joined) ? length : sizeof(joined) - 1);
}

char* FileDialog::GetFileName(char* buffer, int index, size_t size) const
{
    if (result == NULL || result[0] == '\0')
        return NULL;
    // In single-open mode the buffer is read as one path, whatever follows its first NUL.
    if (IsSingle() || mode == FD_OPEN) {
        if (index != 0)
            return NULL;
        const char* slash = strrchr(result, '\\');
        const char* name = slash ? slash + 1 : result;
        return CopyOut(buffer, size, name, strlen(name));
    }
    const char* name = NameAt(index);
    return name ? CopyOut(buffer, size, name, strlen(name)) : NULL;
}

char* FileDialog::GetDirectory(char* buffer, int index, size_t size) const
{
    if (result == NULL || result[0] == '\0')
        return NULL;
    if (IsSingle() || mode == FD_OPEN) {
        if (index != 0)
            return NULL;
        const char* slash = strrchr(result, '\\');
        // "C:\pics\a.png" gives "C:\pics"; a name without a backslash gives an empty string, not
        // null.
        return CopyOut(buffer, size, result, slash ? slash - result : 0);
    }
    if (NameAt(index) == NULL)
        return NULL;
    size_t length = strlen(result);
    // A drive root arrives as "C:\"; dropping the backslash gives the same form as the single-file
    // branch.
    if (length > 0 && result[length - 1] == '\\')
        --length;
    return CopyOut(buffer, size, result, length);
}
