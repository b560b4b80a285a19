// Unpacking the formula archives with minizip: every entry below the target
// folder with its folders, carrying the date the archive recorded. An
// entry whose name would leave the target folder (a "..", a root, a drive)
// or names a device ("NUL.frm") fails the whole archive, and so do an
// entry that unpacks to far more than a formula file holds and an entry
// that cannot be written; the failure is said in words. Each file is
// written whole or not at all, over the file of its name.
#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "formulas/convert/FormulaDownload.h"
#include "foundation/FileUtil.h"
#include "minizip/unzip.h"

namespace {

const int kReadBlock = 8192;

void SetError(char* error, size_t size, const char* format, const char* name = "")
{
    if (error != NULL && size > 0)
        snprintf(error, size, format, name);
}

// A formula file is a few kilobytes: an entry is refused once it unpacks to
// more than kLargestEntry bytes, or, past kRatioFrom bytes, to more than
// kLargestRatio times what it takes in the archive. A small archive cannot
// fill the disk so.
const uint64_t kLargestEntry = 16u << 20;
const uint64_t kRatioFrom = 1u << 20;
const uint64_t kLargestRatio = 100;

bool UnpacksTooMuch(uint64_t written, const unz_file_info& info)
{
    return written > kLargestEntry || (written > kRatioFrom && written > kLargestRatio * info.compressed_size);
}

}  // namespace

int ExtractCurrentEntry(unzFile zip, const char* folder, bool keepPaths, char* error, size_t errorSize)
{
    char name[257];
    unz_file_info info;
    int result = unzGetCurrentFileInfo(zip, &info, name, sizeof name, NULL, 0, NULL, 0);
    if (result != UNZ_OK) {
        SetError(error, errorSize, "Unable to query file information from zipped file");
        return result;
    }
    if (!NameStaysInFolder(name)) {
        SetError(error, errorSize, "Refusing the entry %s: it names no file inside the target folder", name);
        return UNZ_BADZIPFILE;
    }
    std::string entry = name;
    for (char& c : entry)
        if (c == '/')
            c = '\\';
    size_t slash = entry.find_last_of('\\');
    std::string filePart = slash == std::string::npos ? entry : entry.substr(slash + 1);
    std::string folderPart = slash == std::string::npos ? std::string() : entry.substr(0, slash);
    if (filePart.empty()) {
        if (keepPaths)
            MakeDirectories((std::string(folder) + "\\" + folderPart).c_str());
        return UNZ_OK;
    }
    char* buffer = static_cast<char*>(malloc(kReadBlock));
    if (buffer == NULL) {
        SetError(error, errorSize, "Error allocating memory");
        return -104;
    }
    result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK) {
        SetError(error, errorSize, "Unable to extract file from zipfile");
        free(buffer);
        return result;
    }
    std::string path = std::string(folder) + "\\" + (keepPaths ? entry : filePart);
    if (keepPaths && !folderPart.empty())
        MakeDirectories((std::string(folder) + "\\" + folderPart).c_str());
    FILE* out = OpenReplacement(path.c_str(), "wb");
    if (out == NULL) {
        // An entry that cannot be written fails the extraction.
        SetError(error, errorSize, "Error opening %s", name);
        unzCloseCurrentFile(zip);
        free(buffer);
        return UNZ_ERRNO;
    }
    uint64_t written = 0;
    for (;;) {
        if (DownloadCancel) {
            result = UNZ_ERRNO;
            SetError(error, errorSize, "Stopped while extracting %s", name);
            break;
        }
        int n = unzReadCurrentFile(zip, buffer, kReadBlock);
        if (n < 0) {
            SetError(error, errorSize, "Unable to extract file %s", name);
            result = n;
            break;
        }
        if (n == 0)
            break;
        written += (uint64_t)n;
        if (UnpacksTooMuch(written, info)) {
            SetError(error, errorSize, "Refusing the entry %s: it unpacks to far more than a formula file holds", name);
            result = UNZ_BADZIPFILE;
            break;
        }
        if (fwrite(buffer, 1, (size_t)n, out) != (size_t)n) {
            SetError(error, errorSize, "Unable to write extracted file %s", name);
            result = -1;
            break;
        }
    }
    free(buffer);
    // The archive's check (its CRC) comes with closing the entry: a file
    // that fails it never takes the place of the old one.
    if (result == UNZ_OK) {
        result = unzCloseCurrentFile(zip);
        if (result != UNZ_OK)
            SetError(error, errorSize, "Unable to close current file %s", name);
    } else {
        unzCloseCurrentFile(zip);
    }
    if (!FinishReplacement(out, path.c_str(), result == UNZ_OK)) {
        if (result == UNZ_OK) {
            SetError(error, errorSize, "Unable to write extracted file %s", name);
            result = -1;
        }
        return result;
    }
    SetFileDosTime(path.c_str(), (uint32_t)info.dosDate);
    return UNZ_OK;
}

int ExtractAllEntries(unzFile zip, const char* folder, bool keepPaths, char* error, size_t errorSize)
{
    unz_global_info global;
    int result = unzGetGlobalInfo(zip, &global);
    if (result != UNZ_OK) {
        SetError(error, errorSize, "Unable to extract file from zip file");
        return result;
    }
    for (uLong i = 0; i < global.number_entry; i++) {
        if (i > 0) {
            result = unzGoToNextFile(zip);
            if (result != UNZ_OK) {
                SetError(error, errorSize, "Unable to advance to next file in zip file");
                return result;
            }
        }
        result = ExtractCurrentEntry(zip, folder, keepPaths, error, errorSize);
        if (result != UNZ_OK)
            return result;
    }
    return UNZ_OK;
}

int ExtractZip(const char* zipFile, const char* folder, std::string* error)
{
    unzFile zip = unzOpen(zipFile);
    if (zip == NULL) {
        if (error != NULL)
            *error = std::string("Unable to open ") + zipFile + " as a zip archive";
        return 1;
    }
    char text[500] = "";
    int result = ExtractAllEntries(zip, folder, true, text, sizeof text);
    unzClose(zip);
    if (result != UNZ_OK && error != NULL)
        *error = text[0] != 0 ? text : "Unable to extract the archive";
    return result != UNZ_OK ? 1 : 0;
}
