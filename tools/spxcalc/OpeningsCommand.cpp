// spxcalc openings FILE [--path DIR]: what opening each entry of FILE takes
// against what the open rule (document/MemoryBudget.h) counts for it.
//
//   opening entry=NAME type=TYPE result=R space_kb=K estimate_kb=K
//     the entry opened windowless and calculated to its end as the program
//     opens it (a layered one with its layers): space_kb the most address
//     space (heap, stacks of the calculation thread and of the helper
//     threads, code blocks, everything the process reserved) in use above
//     what was in use before, sampled while it calculates; R the
//     calculation's result; estimate_kb what the open rule counts.
//   failed entry=NAME
//     the entry did not open (the reason on standard error).
//
// Each entry is read twice and the first copy opened and calculated first:
// what a process makes once (formula tables, the unit cube) is not an
// opening's. Every opening stays open until the end, so that none is
// measured in room another one freed. Exit code 1 when an entry failed.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryTypeNames.h"
#include "files/formulafiles/FormulaFiles.h"
#include "tools/common/MemoryUse.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxcalc/Commands.h"

namespace {

// The most address space in use while it runs, read every millisecond
// by a thread made before the measuring begins.
class SpaceSampler {
public:
    SpaceSampler() : stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        thread_ = CreateThread(nullptr, 0, &Sample, this, 0, nullptr);
    }
    ~SpaceSampler()
    {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(stop_);
    }
    // Starts a new measure from what is in use now.
    void Begin()
    {
        InterlockedExchange(&sampling_, 0);
        most_ = before_ = AddressSpaceInUse();
        InterlockedExchange(&sampling_, 1);
    }
    // The most above the start, the space in use now included.
    double End()
    {
        InterlockedExchange(&sampling_, 0);
        Take(AddressSpaceInUse());
        return most_ - before_;
    }

private:
    static DWORD WINAPI Sample(LPVOID p)
    {
        SpaceSampler* s = static_cast<SpaceSampler*>(p);
        while (WaitForSingleObject(s->stop_, 1) == WAIT_TIMEOUT)
            if (s->sampling_)
                s->Take(AddressSpaceInUse());
        return 0;
    }
    void Take(double space)
    {
        if (space > most_)
            most_ = space;
    }

    HANDLE stop_, thread_;
    volatile LONG sampling_ = 0;
    volatile double most_ = 0, before_ = 0;
};

// Opens and calculates the fractal as `spxcalc render` does; the result,
// or -1 when it did not open.
int OpenAndCalculate(Fractal* f)
{
    ThreadRun run;
    if (IsLayered(f) && !RunLayerCalculations(f))
        return -1;
    if (!RunThreadCalculation(f, -1, &run))
        return -1;
    return run.result;
}

std::vector<std::string> EntryNames(const char* path)
{
    std::vector<std::string> names;
    FILE* file = fopen(path, "rb");
    if (!file)
        return names;
    char line[1024];
    while (fgets(line, sizeof line, file)) {
        const char* brace = strchr(line, '{');
        if (line[0] == ';' || line[0] == ' ' || !brace)
            continue;
        std::string name(line, brace - line);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
    }
    fclose(file);
    return names;
}

void Close(Fractal* f)
{
    ForEachLayerFractal(f, [](Fractal* layer) { DeleteFractalTask(layer, 1, 0, 1); });
    DeleteFractalTask(f, 1, 0, 1);
}

}  // namespace

int RunOpeningsCommand(int argc, char** argv)
{
    const char* file = nullptr;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--path") == 0 && i + 1 < argc)
            path = argv[++i];
        else if (!file && argv[i][0] != '-')
            file = argv[i];
        else
            file = nullptr, i = argc;
    }
    if (!file) {
        fprintf(stderr, "usage: spxcalc openings FILE [--path DIR]\n");
        return 2;
    }
    LoadRenderFormulaFolders(path);
    std::string own = OwnFormulaFolder();
    if (!own.empty())
        LoadOwnFormulaFiles(own.c_str());
    const std::vector<std::string> names = EntryNames(file);
    if (names.empty()) {
        fprintf(stderr, "spxcalc: no entry in %s\n", file);
        return 2;
    }
    SpaceSampler sampler;
    std::vector<Fractal*> open;
    int rc = 0;
    for (const std::string& name : names) {
        Fractal* first = nullptr;
        Fractal* measured = nullptr;
        std::string error;
        if (ReadRenderEntry(file, name.c_str(), &first, error) != 0 ||
            ReadRenderEntry(file, name.c_str(), &measured, error) != 0) {
            fprintf(stderr, "spxcalc: %s\n", error.c_str());
            printf("failed entry=%s\n", name.c_str());
            rc = 1;
            continue;
        }
        open.push_back(first);
        open.push_back(measured);
        const uint64_t estimate = OpenBytes(measured);
        int result = OpenAndCalculate(first);
        sampler.Begin();
        if (result != -1)
            result = OpenAndCalculate(measured);
        const double space = sampler.End();
        FlushRenderMessages();
        if (result == -1) {
            // The open rule's refusal says why; other failures said so.
            const std::string refusal = OpenRefusal(measured);
            if (!refusal.empty())
                fprintf(stderr, "spxcalc: %s\n", refusal.c_str());
            printf("failed entry=%s\n", name.c_str());
            rc = 1;
            continue;
        }
        const int type = measured->header->Type;
        printf("opening entry=%s type=%s result=%d space_kb=%.0f estimate_kb=%.0f\n", name.c_str(),
               type >= 0 && type < ENTRY_TYPE_COUNT && g_EntryTypeNames[type] ? g_EntryTypeNames[type] : "?", result,
               space / 1024, estimate / 1024.0);
        fflush(stdout);
    }
    for (Fractal* f : open)
        Close(f);
    return rc;
}
