// A temporary folder that a test works in: while it lives it is the current
// folder, so that the files a test writes under plain names, and those the
// tools it starts (which take its current folder) write, land there and not
// in the build folder. The folder goes, with all it holds, and the current
// folder is given back when the test ends.
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string>

class WorkFolder {
public:
    WorkFolder()
    {
        char before[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, before);
        before_ = before;
        path_ = MakeFolder("spxwork");
        if (!path_.empty())
            SetCurrentDirectoryA(path_.c_str());
    }
    ~WorkFolder()
    {
        SetCurrentDirectoryA(before_.c_str());
        if (!path_.empty())
            RemoveTree(path_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Empty when no folder could be made (the test then works where it was).
    const std::string& Path() const { return path_; }

    // A new folder of the system's temporary folder, named prefix and a
    // number; empty when none can be made.
    static std::string MakeFolder(const char* prefix)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        for (unsigned i = GetTickCount() % 100000;; i++) {
            char name[MAX_PATH + 40];
            snprintf(name, sizeof name, "%s%s%u", temp, prefix, i);
            if (CreateDirectoryA(name, nullptr))
                return name;
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                return "";
        }
    }

    // Removes the folder and all below it (read-only files too).
    static void RemoveTree(const std::string& path)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                const std::string child = path + "\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(child);
                } else {
                    SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(child.c_str());
                }
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }

private:
    std::string before_, path_;
};
