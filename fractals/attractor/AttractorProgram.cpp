// Assembly of the attractor program and of the search's init and loop
// programs. The glue between the compiled pieces is fixed machine code
// written here byte for byte; jumps whose targets come later are patched
// with all 32 bits once the target is known.
#include "fractals/attractor/AttractorProgram.h"

#include <stdio.h>
#include <string.h>

#include "calc/escapetime/PixelRoutineCode.h"
#include "compiler/CodeEmit.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "foundation/Buffers.h"
#include "foundation/List.h"
#include "document/AttractorFormula.h"
#include "fractals/attractor/AttractorBlock.h"

namespace {

// Builds and calls 32-bit x86 programs made of compiled formula pieces, code templates and
// hand-written glue. CollectAttractorPieces gathers the pieces, and AssembleAttractorProgram joins
// them into guarded start-up blocks, a weighted formula choice, the formula bodies, colouring and
// record output. ProgramWriter copies pieces first and links them at the end; only then can
// absolute addresses be filled in. EmitAttractorInitGlue builds the separate init and loop
// programs the same way. RunAttractorProgram passes the block in EDI and zeroes ECX (iterations)
// and EDX (records), so the pieces and templates must respect these registers.
int PieceSize(const FormulaFunction* piece)
{
    return PieceHasCode(piece) ? (int)piece->codeLength : 0;
}

int TemplateSize(const char* name)
{
    // A missing template counts as 0 here; the failure shows only when Template() tries to write
    // it.
    const CodeTemplate* t = FindTemplate(OP_DEFAULT_INSIDE, name);
    return t ? t->codeLength : 0;
}

// A placed copy of a piece: linked after the code.
struct Placement {
    FormulaFunction* piece;
    int base;
};

// Appends code at position and remembers each placed piece for LinkAll. After an error, writing
// simply goes on; the callers test failed once at the end.
class ProgramWriter : public CodeWriter {
public:
    using CodeWriter::CodeWriter;

    void Op(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            Byte(b);
    }
    // Opcode bytes, then a rel32 placeholder; answers the placeholder's offset.
    int JumpPlaceholder(std::initializer_list<uint8_t> opcode)
    {
        Op(opcode);
        int at = position;
        Dword(0);
        return at;
    }
    void Place(FormulaFunction* piece)
    {
        if (!PieceHasCode(piece))
            return;
        // Taken before Piece moves position, since linking needs the start of this copy. A piece
        // placed several times gets one entry per copy.
        int base = position;
        if (Piece(piece, false) >= 0)
            placements.push_back({piece, base});
    }
    void Template(const char* name)
    {
        const CodeTemplate* t = FindTemplate(OP_DEFAULT_INSIDE, name);
        if (!t) {
            failed = true;
            return;
        }
        Bytes(t->code, t->codeLength);
    }
    // Copies between the working point and the orbit point.
    void LoadOrbit()
    {
        for (int i = 0; i < 3; i++) {
            // Room must come before Data(): the emitters write through the raw pointer, and
            // growing may move the buffer.
            Room(12);
            emitFldQword(Data(), &position, AV_Z_TEMP + 8 * i);
            emitFstpQword(Data(), &position, AV_Z + 8 * i);
        }
    }
    void StoreOrbit()
    {
        for (int i = 0; i < 3; i++) {
            Room(12);
            emitFldQword(Data(), &position, AV_Z + 8 * i);
            emitFstpQword(Data(), &position, AV_Z_TEMP + 8 * i);
        }
    }
    // TEST BYTE [EDI+flag],0FFh; JZ over the rest; MOV BYTE [EDI+flag],0.
    // Answers the JZ placeholder, patched to the end of the guarded code.
    int OnceGuard(int flag)
    {
        Op({0xF6, 0x87});
        Dword(flag);
        Byte(0xFF);
        int jump = JumpPlaceholder({0x0F, 0x84});
        // The flag is cleared before the guarded code runs, so the block is skipped on later calls
        // until the byte is set again.
        Op({0xC6, 0x87});
        Dword(flag);
        Byte(0x00);
        return jump;
    }
    void LinkAll()
    {
        for (const Placement& p : placements) {
            if (failed)
                return;
            // Linking receives position by address and can extend the code, so the buffer is
            // checked again after each piece.
            g_FormulaCompiler.linkSubFunctions(buffer, &position, p.piece, p.base);
            if (!buffer->GetData() || buffer->GetCapacity() < position)
                failed = true;
        }
    }

    std::vector<Placement> placements;
};

// The sizes of the code the program copies, for the reservation.
int ProgramBound(const AttractorProgramInput& in)
{
    int pieces = 0, orbitCopies = 0;
    for (const AttractorMapCode& map : in.maps) {
        for (const AttractorPieces& t : map.transformations) {
            pieces += PieceSize(t.once) + PieceSize(t.init) + PieceSize(t.loop);
            orbitCopies += 2;
        }
        if (map.showConstructor) {
            pieces += PieceSize(in.unitCubeLoop);
            orbitCopies += 2;
        }
    }
    int templates = TemplateSize("transform_pixel") + TemplateSize("save_pixel") + TemplateSize("initNumiter_att");
    char name[32];
    for (int k = 0; k < 8; k++) {
        snprintf(name, sizeof name, "transform_shadow_%d", k + 1);
        templates += TemplateSize(name);
    }
    // An orbit copy is three coordinates of 12 bytes, 36 in all. The 80 bytes per formula cover
    // its glue: 7 for compare and jump, 53 for the selection block and 5 for the jump behind its
    // body.
    return pieces + 36 * orbitCopies + 80 * (int)in.maps.size() + PieceSize(in.colouring.once) +
           PieceSize(in.colouring.init) + PieceSize(in.colouring.loop) + templates + 2000;
}

}  // namespace

AttractorPieces FindAttractorPieces(const NodeList* functions)
{
    AttractorPieces p;
    if (!functions)
        return p;
    p.once = findFunction(functions, "Vinit_once@@");
    p.init = findFunction(functions, "Vinit@@");
    p.loop = findFunction(functions, "Vloop@@");
    p.scale = findFunction(functions, "Rscale@@");
    return p;
}

AttractorProgramInput CollectAttractorPieces(const NodeList* formulas, const NodeList* colouringFunctions,
                                             const NodeList* unitCubeFunctions, uint8_t shadowLights)
{
    AttractorProgramInput in;
    in.colouring = FindAttractorPieces(colouringFunctions);
    in.colouring.scale = nullptr;
    in.unitCubeLoop = FindAttractorPieces(unitCubeFunctions).loop;
    in.shadowLights = shadowLights;
    for (const NodeList* list : {colouringFunctions, unitCubeFunctions})
        if (list)
            in.lists.push_back(list);
    for (ListNode* n = formulas ? formulas->GetHead() : nullptr; n; n = n->next) {
        AttractorFormula* formula = static_cast<AttractorFormula*>(n);
        if (formula->flags & ATTRACTOR_FORMULA_HIDDEN)
            continue;
        AttractorMapCode map;
        map.weight = (float)formula->weight;
        map.showConstructor = (formula->flags & ATTRACTOR_SHOW_CONSTRUCTOR) ? 1 : 0;
        for (ListNode* m = formula->transformations.GetHead(); m; m = m->next) {
            AttractorTransformation* t = static_cast<AttractorTransformation*>(m);
            if (t->hidden || !t->data)
                continue;
            in.lists.push_back(static_cast<const NodeList*>(t->data));
            AttractorPieces pieces = FindAttractorPieces(static_cast<NodeList*>(t->data));
            pieces.post = t->final;
            map.transformations.push_back(pieces);
        }
        // A formula without usable transformations is added too; skipping it would shift the
        // formula numbers against the weight and colour arrays.
        in.maps.push_back(map);
    }
    return in;
}

// Maps the cumulative share 0 … 1 onto the signed 32-bit range. For weights 1, 1 and 2 (total 4)
// the first threshold is 2^30 - 2^31 = -1073741824 and the second is 2^31 - 2^31 = 0.
int32_t AttractorSelectionThreshold(double weightsBefore, double weight, float total)
{
    double t = 4294967296.0 * (weightsBefore + weight) / (double)total - 2147483648.0;
    // The negated comparison is true for NaN as well. No state exceeds 2147483647, so with a total
    // of 0 the first formula is chosen every time.
    if (!(t < 2147483647.0))
        return 2147483647;   // also NaN from a total of 0
    if (t < -2147483648.0)
        return (-2147483647 - 1);
    return (int32_t)t;
}

bool AssembleAttractorProgram(GrowBuffer* code, const AttractorProgramInput& in)
{
    if (!code)
        return false;
    // The same function objects serve repeated assemblies, so placements from an earlier one are
    // cleared before anything is placed.
    for (const NodeList* list : in.lists)
        for (ListNode* n = list->GetHead(); n; n = n->next) {
            static_cast<FormulaFunction*>(n)->placement = -1;
            static_cast<FormulaFunction*>(n)->placement2 = -1;
        }
    for (const AttractorMapCode& map : in.maps)
        for (const AttractorPieces& t : map.transformations) {
            for (FormulaFunction* f : {t.once, t.init, t.loop})
                if (f)
                    f->placement = -1;
        }
    int sumOnce = 0, sumInit = 0, sumLoop = 0;
    float total = 0;
    for (const AttractorMapCode& map : in.maps) {
        total += map.weight;
        for (const AttractorPieces& t : map.transformations) {
            sumOnce += PieceSize(t.once);
            sumInit += PieceSize(t.init);
            sumLoop += PieceSize(t.loop);
        }
        if (map.showConstructor)
            sumLoop += PieceSize(in.unitCubeLoop);
    }
    code->Reserve(ProgramBound(in));
    if (!code->GetData())
        return false;
    ProgramWriter w(code, 0);
    w.Op({0xC8, 0xB0, 0x00, 0x00});   // ENTER 176, 0

    // Emits pieces behind a flag test; the skip jump can be patched only once the block's end is
    // known.
    auto guardedBlock = [&](int flag, const std::vector<FormulaFunction*>& pieces, bool copyOrbit) {
        int jump = w.OnceGuard(flag);
        for (FormulaFunction* piece : pieces)
            w.Place(piece);
        if (copyOrbit)
            w.StoreOrbit();
        w.PatchRel32(jump, w.position);
    };
    std::vector<FormulaFunction*> onces, inits;
    for (const AttractorMapCode& map : in.maps)
        for (const AttractorPieces& t : map.transformations) {
            if (PieceHasCode(t.once))
                onces.push_back(t.once);
            if (PieceHasCode(t.init))
                inits.push_back(t.init);
        }
    if (sumOnce > 0)
        guardedBlock(AV_ONCE_TRAFO, onces, false);
    if (PieceHasCode(in.colouring.once))
        guardedBlock(AV_ONCE_COLOUR, {in.colouring.once}, false);
    if (sumInit > 0)
        guardedBlock(AV_ONCE_TRAFO_INIT, inits, false);
    // Emitted even when the colouring has no init code, because this block also copies the
    // starting point into the orbit point. It comes last so that the copy sees what the init
    // pieces left in the working point.
    guardedBlock(AV_ONCE_COLOUR_INIT, {in.colouring.init}, true);

    // Selection: a linear congruential step, then one block per active
    // formula; the signed state picks the first formula whose threshold it
    // does not exceed.
    int loopStart = -1;
    std::vector<int> chainJumps, floatOperands, toLoopTest;
    std::vector<int> floatsAt;
    const int count = (int)in.maps.size();
    if (sumLoop > 0) {
        loopStart = w.position;
        // Computes state = state · 0x08077405 + 1, wrapping at 32 bits, and stores it back. EAX
        // keeps the new state for the comparisons that follow.
        w.Op({0x8B, 0x87});
        w.Dword(AV_SELECTION_STATE);
        w.Op({0x69, 0xC0});
        w.Dword(0x08077405);
        w.Op({0x40, 0x89, 0x87});
        w.Dword(AV_SELECTION_STATE);
        double before = 0;
        for (int k = 0; k < count; k++) {
            float weight = in.maps[k].weight;
            // The last formula gets no comparison, so it takes every state the earlier thresholds
            // let through.
            if (k + 1 < count) {
                w.Byte(0x3D);
                w.Dword(AttractorSelectionThreshold(before, weight, total));
                // JG skips 53 bytes (0x35): 45 of instructions up to and including the JMP, plus
                // the 8 bytes of floats behind it. Changing the length of anything in between
                // means changing this distance.
                w.Op({0x7F, 0x35});
            }
            // Writes formula number k + 1 into the history ring. EBX is cleared first because only
            // its low 16 bits are loaded, which keeps the index within 65,536 entries.
            w.Op({0x33, 0xDB, 0x8B, 0x87});
            w.Dword(AV_HISTORY);
            w.Op({0x66, 0x8B, 0x9F});
            w.Dword(AV_NUMITER);
            w.Op({0xC7, 0x04, 0x98});
            w.Dword(k + 1);
            // Loads the share, then the start, from the two floats behind the JMP. The FSTPs pop
            // in reverse: start to offset 24, share to 32. With weights 1 and 3 the second formula
            // gets start 0.25 and share 0.75.
            w.Op({0xD9, 0x05});
            floatOperands.push_back(w.position);
            w.Dword(0);
            w.Op({0xD9, 0x05});
            floatOperands.push_back(w.position);
            w.Dword(0);
            w.Op({0xDD, 0x5F, 0x18, 0xDD, 0x5F, 0x20});
            chainJumps.push_back(w.JumpPlaceholder({0xE9}));
            floatsAt.push_back(w.position);
            float share = weight / total, start = (float)(before / total);
            w.Bytes(reinterpret_cast<const uint8_t*>(&share), 4);
            w.Bytes(reinterpret_cast<const uint8_t*>(&start), 4);
            before += weight;
        }
        for (int k = 0; k < count; k++) {
            w.PatchRel32(chainJumps[k], w.position);
            const AttractorMapCode& map = in.maps[k];
            if (map.showConstructor && PieceHasCode(in.unitCubeLoop)) {
                w.LoadOrbit();
                w.Place(in.unitCubeLoop);
                w.StoreOrbit();
            }
            for (const AttractorPieces& t : map.transformations) {
                if (!PieceHasCode(t.loop))
                    continue;
                // A post transformation works on the working point alone and leaves the orbit
                // unchanged. A later one that is not post reloads the orbit point and so replaces
                // the post result.
                if (!t.post)
                    w.LoadOrbit();
                w.Place(t.loop);
                if (!t.post)
                    w.StoreOrbit();
            }
            // The last body falls through into the loop test; the others must jump there.
            if (k + 1 < count)
                toLoopTest.push_back(w.JumpPlaceholder({0xE9}));
        }
    }
    const int loopTest = w.position;
    for (int at : toLoopTest)
        w.PatchRel32(at, loopTest);
    // INC ECX, then compare with the batch size and leave when greater. With 1024, passes 1 to
    // 1024 reach the colouring; the next one advances the orbit, then exits without a record.
    w.Op({0x41, 0x3B, 0x8F});
    w.Dword(AV_BATCH_SIZE);
    const int toEpilogue = w.JumpPlaceholder({0x0F, 0x8F});
    w.Place(in.colouring.loop);
    w.Template("initNumiter_att");
    // A point the formulas hid: clear the flag, write nothing.
    w.Op({0xF6, 0x87});
    w.Dword(AV_HIDDEN_PIXEL);
    // The leading FF completes the TEST. JZ then skips 13 bytes: 2 for XOR, 6 for the store that
    // clears the flag and 5 for the JMP emitted next.
    w.Op({0xFF, 0x0F, 0x84, 0x0D, 0x00, 0x00, 0x00, 0x33, 0xC0, 0x89, 0x87});
    w.Dword(AV_HIDDEN_PIXEL);
    const int hiddenToNext = w.JumpPlaceholder({0xE9});
    w.Op({0xF6, 0x87});
    w.Dword(AV_PROJECT_FLAG);
    w.Byte(0xFF);
    const int toSave = w.JumpPlaceholder({0x0F, 0x84});
    char name[32];
    // Bit k selects template k + 1: a mask of 0x05 writes transform_shadow_1 and
    // transform_shadow_3.
    for (int k = 0; k < 8; k++)
        if (in.shadowLights & (1 << k)) {
            snprintf(name, sizeof name, "transform_shadow_%d", k + 1);
            w.Template(name);
        }
    w.Template("transform_pixel");
    const int projectedToNext = w.JumpPlaceholder({0xE9});
    w.PatchRel32(toSave, w.position);
    w.Template("save_pixel");
    const int next = w.position;
    w.PatchRel32(hiddenToNext, next);
    w.PatchRel32(projectedToNext, next);
    const int back = w.JumpPlaceholder({0xE9});
    // Without formula code there is no selection to return to, so the loop closes at the test
    // itself.
    w.PatchRel32(back, loopStart >= 0 ? loopStart : loopTest);
    w.PatchRel32(toEpilogue, w.position);
    w.Op({0xC9, 0xC3});

    w.LinkAll();
    if (w.failed || !code->GetData())
        return false;
    // Last: the buffer no longer moves.
    uint8_t* data = w.Data();
    // The FLD operands are absolute 32-bit addresses into this buffer, so the finished code must
    // run where it lies; a copy elsewhere would still read the floats here.
    for (size_t k = 0; k < floatsAt.size(); k++) {
        uint32_t share = (uint32_t)(uintptr_t)(data + floatsAt[k]);
        uint32_t start = share + 4;
        memcpy(data + floatOperands[2 * k], &share, 4);
        memcpy(data + floatOperands[2 * k + 1], &start, 4);
    }
    return true;
}

int EmitAttractorInitGlue(const std::vector<AttractorPieces>& considered, GrowBuffer* initProgram,
                          GrowBuffer* loopProgram)
{
    if (!initProgram || !loopProgram)
        return 0;
    // The scaled form needs scale code in every transformation; one without it, or an empty list,
    // selects the plain loop program.
    bool scaled = !considered.empty();
    int sumInit = 0, sumLoop = 0;
    for (const AttractorPieces& t : considered) {
        if (!PieceHasCode(t.scale))
            scaled = false;
        sumInit += PieceSize(t.once) + PieceSize(t.init) + PieceSize(t.scale) + 17;
        sumLoop += PieceSize(t.loop);
    }
    for (const AttractorPieces& t : considered)
        for (FormulaFunction* f : {t.once, t.init, t.loop, t.scale})
            if (f)
                f->placement = -1;
    initProgram->Reserve(sumInit + 1000);
    ProgramWriter init(initProgram, 0);
    init.Op({0xC8, 0xB0, 0x00, 0x00});
    for (const AttractorPieces& t : considered) {
        init.Place(t.once);
        init.Place(t.init);
        if (scaled) {
            // CALL the scale code as a function, jumped over on the way in.
            init.Op({0xE8, 0x05, 0x00, 0x00, 0x00});
            int over = init.JumpPlaceholder({0xE9});
            init.Place(t.scale);
            init.PatchRel32(over, init.position);
            init.Op({0xDD, 0x87});
            init.Dword(AV_RSCALE_PRODUCT);
            // Multiplies the scale returned in ST(0) into the product. Scales 0.5 and 0.4 leave
            // 0.2 when the product started at 1.
            init.Op({0xDE, 0xC9, 0xDD, 0x9F});
            init.Dword(AV_RSCALE_PRODUCT);
        }
    }
    init.Op({0xC9, 0xC3});
    init.LinkAll();

    loopProgram->Reserve(sumLoop + 1000);
    ProgramWriter loop(loopProgram, 0);
    if (scaled) {
        // With scales the loop program is a bare RET; the result 2 tells the caller which form was
        // built.
        loop.Byte(0xC3);
    } else {
        loop.Op({0xC8, 0xB0, 0x00, 0x00});
        for (const AttractorPieces& t : considered)
            loop.Place(t.loop);
        loop.Op({0xC9, 0xC3});
        loop.LinkAll();
    }
    if (init.failed || loop.failed)
        return 0;
    return scaled ? 2 : 1;
}

int RunAttractorProgram(const void* code, uint8_t* base, uint16_t* status)
{
    alignas(16) uint8_t saved[108];
    uint32_t records;
    uint32_t word;
    // FNSAVE stores the caller's 108-byte FPU state and resets the FPU, so the program starts with
    // an empty register stack. The status must be read before FRSTOR brings the old state back.
    // EDI is declared as input only, so the called code has to preserve it.
    __asm__ volatile(
        "fnsave %[saved]\n\t"
        "fnclex\n\t"
        "xorl %%ecx, %%ecx\n\t"
        "xorl %%edx, %%edx\n\t"
        "call *%[code]\n\t"
        "fnstsw %%ax\n\t"
        "fnclex\n\t"
        "frstor %[saved]"
        : "=&d"(records), "=&a"(word), [saved] "+m"(saved)
        : [code] "m"(code), "D"(base)
        : "ebx", "ecx", "esi", "memory", "cc");
    // FNSTSW fills only AX, so the upper half of word means nothing and is cut off.
    if (status)
        *status = (uint16_t)word;
    return (int)records;
}
