// Times the main loop of the default escape-time routine natively, where
// the 32-bit program itself only runs under an emulator: reads the listing
// of "spxcalc bench --code" (OFFSET  BYTES  TEXT lines), rebuilds the loop
// as 64-bit code (x87 code runs alike there: [edi+d] becomes [rdi+d], the
// one-byte INC and DEC, REX prefixes in 64-bit mode, get their two-byte
// forms, branches are moved along) and runs it over the bench's points:
// 640 x 480 of the Mandelbrot view, MaxIter 1000. Prints TSC cycles per
// iteration, best and median of the runs, for the routine, for the C++
// long double loop of the bench's formula, for the program's check after
// each pixel (calc/escapetime/X87Check.h) and for two other ways of asking
// whether the x87 registers are all empty after a pixel.
//
//   x87loop LISTING [--runs N]
//
// The loop's entry holds z on the stack (real part on top), as the routine
// loads it before its loop. Its reads of the data block are placed by
// their text: the two qword loads are c (the lower offset its real part),
// a tbyte load of a slot other than z and the periodicity slots is the
// bailout (4). The periodicity check stays off (start 0), as in the bench.
// Every way out of the listed loop returns the remaining count.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <x86intrin.h>

#include "calc/escapetime/X87Check.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum { WIDTH = 640, HEIGHT = 480, MAXITER = 1000, BLOCK = 0x10000 };

struct Instruction {
    int offset;
    std::vector<uint8_t> bytes;
    std::string text;
};

bool ReadListing(const char* path, std::vector<Instruction>* code, int* start, int* end)
{
    std::ifstream in(path);
    std::string line;
    *start = *end = -1;
    while (std::getline(in, line)) {
        if (line.compare(0, 5, "code ") == 0) {
            size_t at = line.find("loop=");
            if (at == std::string::npos || sscanf(line.c_str() + at, "loop=%x..%x", start, end) != 2)
                return false;
            continue;
        }
        if (line.size() < 38 || !isxdigit((unsigned char)line[0]) || line[4] != ' ')
            continue;
        Instruction i;
        i.offset = (int)strtol(line.substr(0, 4).c_str(), nullptr, 16);
        std::istringstream bytes(line.substr(6, 30));
        std::string b;
        while (bytes >> b)
            i.bytes.push_back((uint8_t)strtol(b.c_str(), nullptr, 16));
        i.text = line.substr(37);
        code->push_back(i);
    }
    // The listing shows ten bytes of an instruction at most.
    for (size_t k = 0; k + 1 < code->size(); k++) {
        const Instruction& i = (*code)[k];
        if (i.offset + (int)i.bytes.size() != (*code)[k + 1].offset)
            return false;
    }
    return *start >= 0 && !code->empty();
}

// The loop's own offsets of what it reads, from the texts.
struct Slots {
    int cRe = -1, cIm = -1, bailout = -1;
};

Slots FindSlots(const std::vector<Instruction>& code)
{
    Slots s;
    for (const Instruction& i : code) {
        unsigned offset;
        if (sscanf(i.text.c_str(), "fld qword [edi+%xh]", &offset) == 1) {
            s.cRe = s.cRe < 0 ? (int)offset : std::min(s.cRe, (int)offset);
            s.cIm = std::max(s.cIm, (int)offset);
        } else if (sscanf(i.text.c_str(), "fld tbyte [edi+%xh]", &offset) == 1 && offset != 0x10 &&
                   (offset < 0x1F0 || offset >= 0x230)) {
            s.bailout = (int)offset;
        }
    }
    return s;
}

class Assembler {
public:
    std::vector<uint8_t> out;
    void Bytes(std::initializer_list<uint8_t> b) { out.insert(out.end(), b); }
    void Dword(int32_t v)
    {
        for (int k = 0; k < 4; k++)
            out.push_back((uint8_t)(v >> (8 * k)));
    }
    void Patch(size_t at, int32_t v) { memcpy(&out[at], &v, 4); }
};

// The 64-bit function: uint32_t loop(uint8_t* block, uint32_t budget).
void Build(const std::vector<Instruction>& code, int start, int end, std::vector<uint8_t>* result)
{
    Assembler a;
    a.Bytes({0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x10});   // push rbp; mov rbp,rsp; sub rsp,16
    a.Bytes({0x89, 0xF1});                                       // mov ecx,esi
    a.Bytes({0xDB, 0xAF});                                       // fld tbyte [rdi+10h]
    a.Dword(0x10);
    a.Bytes({0xDB, 0x2F});                                       // fld tbyte [rdi]
    a.Bytes({0xE9});                                             // jmp loop start
    const size_t entryJump = a.out.size();
    a.Dword(0);
    const size_t exitAt = a.out.size();
    a.Bytes({0x89, 0xC8, 0xC9, 0xC3});                           // mov eax,ecx; leave; ret

    struct Branch {
        size_t rel;   // where its rel32 lies in out
        int target;   // listing offset
    };
    std::vector<Branch> branches;
    std::vector<std::pair<int, size_t>> placed;
    for (const Instruction& i : code) {
        if (i.offset < start || i.offset >= end)
            continue;
        placed.push_back({i.offset, a.out.size()});
        const std::vector<uint8_t>& b = i.bytes;
        const int next = i.offset + (int)b.size();
        if (b.size() == 1 && b[0] >= 0x40 && b[0] <= 0x4F) {
            a.Bytes({0xFF, (uint8_t)((b[0] < 0x48 ? 0xC0 : 0xC8) + (b[0] & 7))});
        } else if (b.size() == 2 && (b[0] == 0xEB || (b[0] >= 0x70 && b[0] <= 0x7F))) {
            if (b[0] == 0xEB)
                a.Bytes({0xE9});
            else
                a.Bytes({0x0F, (uint8_t)(0x80 + (b[0] & 0x0F))});
            branches.push_back({a.out.size(), next + (int8_t)b[1]});
            a.Dword(0);
        } else if ((b.size() == 5 && b[0] == 0xE9) || (b.size() == 6 && b[0] == 0x0F && (b[1] & 0xF0) == 0x80)) {
            int32_t rel;
            memcpy(&rel, &b[b.size() - 4], 4);
            a.out.insert(a.out.end(), b.begin(), b.end() - 4);
            branches.push_back({a.out.size(), next + rel});
            a.Dword(0);
        } else {
            a.out.insert(a.out.end(), b.begin(), b.end());
        }
    }
    auto where = [&](int offset) -> size_t {
        for (const auto& p : placed) {
            if (p.first == offset)
                return p.second;
        }
        return exitAt;   // out of the loop
    };
    a.Patch(entryJump, (int32_t)(where(start) - (entryJump + 4)));
    for (const Branch& b : branches)
        a.Patch(b.rel, (int32_t)(where(b.target) - (b.rel + 4)));
    *result = a.out;
}

typedef uint32_t (*LoopFunction)(uint8_t* block, uint32_t budget);

void PutExtended(uint8_t* at, long double v)
{
    memcpy(at, &v, 10);
}

// The bench's points: the default view, 640 x 480.
void Point(int x, int y, double* re, double* im)
{
    *re = -2.5 + 4.0 * x / WIDTH;
    *im = 1.5 - 3.0 * y / HEIGHT;
}

long long Work(uint32_t remaining)
{
    return remaining > 0 ? MAXITER - remaining + 1 : MAXITER;
}

// One run over every point of pixel(re, im), which returns the remaining
// count: cycles and iterations; each point's fewest cycles of all runs so
// far go to least.
template <typename Pixel>
void RunPoints(Pixel pixel, double* cycles, long long* iterations, std::vector<unsigned long long>* least)
{
    unsigned long long total = 0;
    long long work = 0;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
            double re, im;
            Point(x, y, &re, &im);
            unsigned long long spent;
            work += Work(pixel(re, im, &spent));
            total += spent;
            unsigned long long& fewest = (*least)[(size_t)y * WIDTH + x];
            fewest = std::min(fewest, spent);
        }
    }
    *cycles = (double)total;
    *iterations = work;
}

void RunRoutine(LoopFunction loop, uint8_t* block, const Slots& s, double* cycles, long long* iterations,
                std::vector<unsigned long long>* least)
{
    auto pixel = [&](double re, double im, unsigned long long* spent) {
        memcpy(block + s.cRe, &re, 8);
        memcpy(block + s.cIm, &im, 8);
        PutExtended(block, 0);
        PutExtended(block + 0x10, 0);
        const unsigned long long t0 = __rdtsc();
        const uint32_t remaining = loop(block, MAXITER);
        *spent = __rdtsc() - t0;
        __asm__ volatile("fninit" ::: "memory");
        return remaining;
    };
    RunPoints(pixel, cycles, iterations, least);
}

// The bench's C++ reference (spxcalc's, built here for the host): z * z as
// the compiled square forms it.
uint32_t Reference(long double cr, long double ci)
{
    long double zr = 0, zi = 0;
    for (int n = 0; n < MAXITER; ++n) {
        long double difference = zr - zi;
        long double r = (2 * zi + difference) * difference + cr;
        zi = 2 * (zr * zi) + ci;
        zr = r;
        if (zr * zr + zi * zi >= 4)
            return (uint32_t)(MAXITER - n);
    }
    return 0;
}

void RunReference(double* cycles, long long* iterations, std::vector<unsigned long long>* least)
{
    auto pixel = [](double re, double im, unsigned long long* spent) {
        const unsigned long long t0 = __rdtsc();
        const uint32_t remaining = Reference(re, im);
        *spent = __rdtsc() - t0;
        return remaining;
    };
    RunPoints(pixel, cycles, iterations, least);
}

// The checks of an emptied x87 unit, cycles per check: the program's, and
// FXAM of both ends of the stack and the tag word of FNSTENV beside it.
double ProgramCheck()
{
    const int n = 10000;
    int initial = 0;
    const unsigned long long t0 = __rdtsc();
    for (int k = 0; k < n; k++)
        initial += X87Initial();
    const double cycles = (double)(__rdtsc() - t0) / n;
    if (initial != n)
        fprintf(stderr, "x87loop: the program's check found the x87 unit changed\n");
    return cycles;
}

double FxamCheck()
{
    const int n = 10000;
    const unsigned long long t0 = __rdtsc();
    for (int k = 0; k < n; k++) {
        uint16_t cw, top, below;
        __asm__ volatile("fnstcw %0\n\tfxam\n\tfnstsw %1\n\tfdecstp\n\tfxam\n\tfnstsw %2\n\tfincstp"
                         : "=m"(cw), "=m"(top), "=m"(below)
                         :
                         : "memory");
    }
    return (double)(__rdtsc() - t0) / n;
}

double EnvironmentCheck()
{
    const int n = 10000;
    const unsigned long long t0 = __rdtsc();
    for (int k = 0; k < n; k++) {
        uint16_t environment[14];
        __asm__ volatile("fnstenv %0" : "=m"(environment) : : "memory");
    }
    return (double)(__rdtsc() - t0) / n;
}

void Report(const char* name, std::vector<double> perIteration, double least = -1)
{
    std::sort(perIteration.begin(), perIteration.end());
    printf("%s best=%.1f median=%.1f", name, perIteration.front(), perIteration[perIteration.size() / 2]);
    if (least >= 0)
        printf(" point_best=%.1f", least);
    printf("\n");
}

double Sum(const std::vector<unsigned long long>& cycles)
{
    double total = 0;
    for (unsigned long long c : cycles)
        total += (double)c;
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: x87loop LISTING [--runs N]\n");
        return 2;
    }
    int runs = 5;
    if (argc >= 4 && strcmp(argv[2], "--runs") == 0)
        runs = std::max(1, atoi(argv[3]));
    std::vector<Instruction> code;
    int start, end;
    if (!ReadListing(argv[1], &code, &start, &end)) {
        fprintf(stderr, "x87loop: %s is no whole listing of spxcalc bench --code\n", argv[1]);
        return 2;
    }
    const Slots slots = FindSlots(code);
    if (slots.cRe < 0 || slots.cIm <= slots.cRe || slots.bailout < 0) {
        fprintf(stderr, "x87loop: the loop's reads of c and the bailout were not found\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    Build(code, start, end, &bytes);
    void* memory = mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    memcpy(memory, bytes.data(), bytes.size());
    mprotect(memory, bytes.size(), PROT_READ | PROT_EXEC);
    LoopFunction loop = reinterpret_cast<LoopFunction>(memory);

    std::vector<uint8_t> block(BLOCK, 0);
    uint8_t* base = block.data() + BLOCK / 2;
    PutExtended(base + slots.bailout, 4);
    unsigned short cw = 0x037F;
    __asm__ volatile("fninit\n\tfldcw %0" : : "m"(cw));

    std::vector<double> routine, reference;
    std::vector<unsigned long long> routineLeast(WIDTH * HEIGHT, ~0ull), referenceLeast(WIDTH * HEIGHT, ~0ull);
    long long routineWork = 0, referenceWork = 0;
    for (int k = 0; k < runs; k++) {
        double cycles;
        RunRoutine(loop, base, slots, &cycles, &routineWork, &routineLeast);
        routine.push_back(cycles / routineWork);
        RunReference(&cycles, &referenceWork, &referenceLeast);
        reference.push_back(cycles / referenceWork);
    }
    printf("loop bytes=%d iterations=%lld reference_iterations=%lld\n", (int)bytes.size(), routineWork,
           referenceWork);
    Report("routine cycles_per_iteration", routine, Sum(routineLeast) / routineWork);
    Report("reference cycles_per_iteration", reference, Sum(referenceLeast) / referenceWork);
    std::vector<double> program, fxam, environment;
    for (int k = 0; k < runs; k++) {
        program.push_back(ProgramCheck());
        fxam.push_back(FxamCheck());
        environment.push_back(EnvironmentCheck());
    }
    Report("empty_check program cycles", program);
    Report("empty_check fxam cycles", fxam);
    Report("empty_check fnstenv cycles", environment);
    return 0;
}
