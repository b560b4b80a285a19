// The stack machine's routines. Value opcodes push the accumulator and load
// their value; two-operand operators pop their left operand; functions work
// on the accumulator in place. The angle and the square root are the
// language's own (shortened pi, the square root of a negative real is
// i*sqrt(-x)) and every inverse function builds on them.
#include "document/ifs/IfsMachine.h"

#include <math.h>
#include <string.h>

#include "document/ifs/IfsParser.h"

namespace {

typedef EvalContext Ctx;

// Stack entries are pairs of doubles, real part first, and stackTop points at the next free pair.
// With a null stackEnd there is no bound check, so such a caller must size the stack for its
// deepest expression.
void Push(Ctx* c, const Complex* acc)
{
    if (c->stackEnd && c->stackTop + 2 > c->stackEnd)
        return;  // a full stack drops the value rather than write past it
    c->stackTop[0] = acc->re;
    c->stackTop[1] = acc->im;
    c->stackTop += 2;
}

// Nothing is checked at the lower end: each Pop needs an earlier Push. Streams from ParseFormula
// have passed CheckOperandBalance for this; a stream built any other way must meet the same rule.
Complex Pop(Ctx* c)
{
    c->stackTop -= 2;
    return {c->stackTop[0], c->stackTop[1]};
}

// The accumulator is pushed before it is overwritten, so the first load of a stream also pushes
// whatever the caller left in it. In 5-3 that old value goes down first, then 5, and Minus pops
// only the 5: the run ends with stackTop one entry above its start, and a caller that reuses the
// stack has to reset it.
void Load(Ctx* c, Complex* acc, Complex value)
{
    Push(c, acc);
    *acc = value;
}

Complex Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// Multiplies by the conjugate of b and divides by its squared modulus: 1/i has d = 1 and gives (0,
// -1). A zero divisor is not trapped; with a finite a both parts become 0/0, which is NaN.
Complex Div(Complex a, Complex b)
{
    double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
Complex Add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex Sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

// atan alone covers only the right half-plane, so the left half is shifted by pi: (-1, 1) gives
// atan(-1) + pi, about 2.356. A negative real with y = 0 takes the minus branch and gets -pi,
// where atan2 would give +pi; Ln and the inverse functions inherit that choice. The origin gives
// 0.
double Angle(double x, double y)
{
    if (x > 0)
        return atan(y / x);
    if (x < 0)
        return y > 0 ? atan(y / x) + IFS_PI : atan(y / x) - IFS_PI;
    return y > 0 ? IFS_HALF_PI : y < 0 ? -IFS_HALF_PI : 0.0;
}

// Halving the logarithm of the squared modulus saves a square root. Zero gives minus infinity as
// the real part, which is why Power handles a zero base before it gets here.
Complex Ln(Complex z) { return {log(z.re * z.re + z.im * z.im) / 2, Angle(z.re, z.im)}; }
Complex Exp(Complex z) { return {exp(z.re) * cos(z.im), exp(z.re) * sin(z.im)}; }

// Returns the root whose real part is not negative, with the imaginary part taking the sign of
// z.im: (3, 4) has r = 5 and gives (2, 1), (3, -4) gives (2, -1). Real input goes its own way, so
// -4 gives exactly (0, 2).
Complex Sqrt(Complex z)
{
    if (z.im == 0)
        return z.re >= 0 ? Complex{sqrt(z.re), 0} : Complex{0, sqrt(-z.re)};
    double r = sqrt(z.re * z.re + z.im * z.im);
    // Rounding can leave r a little below |z.re|; without fmax the tiny negative difference would
    // turn the root into NaN.
    double re = sqrt(fmax((r + z.re) / 2, 0)), im = sqrt(fmax((r - z.re) / 2, 0));
    return {re, z.im < 0 ? -im : im};
}

const Complex kI = {0, 1}, kOne = {1, 0};

// ----- Value opcodes
void LoadBailout(Ctx* c, Complex* a) { Load(c, a, {c->bailout, 0}); }
void LoadBailin(Ctx* c, Complex* a) { Load(c, a, {c->bailin, 0}); }
void LoadPixel(Ctx* c, Complex* a) { Load(c, a, c->pixel); }
void LoadPi(Ctx* c, Complex* a) { Load(c, a, {IFS_PI, 0}); }
void LoadTrue(Ctx* c, Complex* a) { Load(c, a, {1, 0}); }
void LoadFalse(Ctx* c, Complex* a) { Load(c, a, {0, 0}); }
void LoadE(Ctx* c, Complex* a) { Load(c, a, {IFS_E, 0}); }
void LoadI(Ctx* c, Complex* a) { Load(c, a, kI); }
void LoadZ(Ctx* c, Complex* a) { Load(c, a, c->z); }
void LoadVariable(Ctx* c, Complex* a)
{
    // The id word is consumed even when there is no slot to read. Left in place it would be run as
    // the next opcode.
    uint32_t id = *c->ip++;
    Complex value = {0, 0};
    if (c->variables && id < (uint32_t)c->variableCount)
        value = c->variables[id];
    Load(c, a, value);
}
void LoadP1(Ctx* c, Complex* a) { Load(c, a, c->p1); }
void LoadP2(Ctx* c, Complex* a) { Load(c, a, c->p2); }
void LoadP3(Ctx* c, Complex* a) { Load(c, a, c->p3); }
void LoadP4(Ctx* c, Complex* a) { Load(c, a, c->p4); }
void LoadNumber(Ctx* c, Complex* a)
{
    double value;
    // The value lies in two 32-bit words just as TokenizeFormula copied it. The stream is aligned
    // only for 32-bit words, hence memcpy rather than a cast to a double pointer.
    memcpy(&value, c->ip, sizeof value);
    c->ip += 2;
    Load(c, a, {value, 0});
}
void LoadIter(Ctx* c, Complex* a) { Load(c, a, {(double)c->iter, 0}); }
void LoadMaxiter(Ctx* c, Complex* a) { Load(c, a, {(double)c->maxiter, 0}); }
void LoadWidth(Ctx* c, Complex* a) { Load(c, a, {(double)c->width, 0}); }
void LoadHeight(Ctx* c, Complex* a) { Load(c, a, {(double)c->height, 0}); }
void LoadLeft(Ctx* c, Complex* a) { Load(c, a, {c->left, 0}); }
void LoadRight(Ctx* c, Complex* a) { Load(c, a, {c->right, 0}); }
void LoadTop(Ctx* c, Complex* a) { Load(c, a, {c->top, 0}); }
void LoadBottom(Ctx* c, Complex* a) { Load(c, a, {c->bottom, 0}); }
void LoadCorner1(Ctx* c, Complex* a) { Load(c, a, c->corner1); }
void LoadCorner2(Ctx* c, Complex* a) { Load(c, a, c->corner2); }
void LoadCorner3(Ctx* c, Complex* a) { Load(c, a, c->corner3); }
void LoadCorner4(Ctx* c, Complex* a) { Load(c, a, c->corner4); }
void LoadPosx(Ctx* c, Complex* a) { Load(c, a, {(double)c->posx, 0}); }
void LoadPosy(Ctx* c, Complex* a) { Load(c, a, {(double)c->posy, 0}); }
// Opcodes 297 to 307 select N = 0 to 10, the eleven elements of EvalContext::spare.
template <int N>
void LoadSpare(Ctx* c, Complex* a)
{
    Load(c, a, {c->spare[N], 0});
}
// Steps a linear congruential generator held in the context, so equal seeds repeat the same
// sequence. From state 0, x is 3680, the new state 3679 and the value about -0.9999966; x runs
// from 0 to 2147483647, which maps to -1 to 1 inclusive. The multiplication is unsigned so that it
// wraps instead of overflowing.
void Rand(Ctx* c, Complex* a)
{
    Push(c, a);
    uint32_t x = ((uint32_t)c->randState * 3677u + 3680u) & 0x7FFFFFFFu;
    c->randState = (int32_t)(x - 1);
    *a = {2.0 * x / 2147483647.0 - 1.0, 0};
}

// ----- Two-operand operators
void Plus(Ctx* c, Complex* a) { *a = Add(Pop(c), *a); }
// The popped value is the left operand and the accumulator the right one: for 5-3 the stack holds
// 5 and the accumulator 3. Divide, Power and the ordered comparisons depend on the same order.
void Minus(Ctx* c, Complex* a) { *a = Sub(Pop(c), *a); }
void Times(Ctx* c, Complex* a) { *a = Mul(Pop(c), *a); }
void Divide(Ctx* c, Complex* a) { *a = Div(Pop(c), *a); }
// Exponents 1, 2 and 3 multiply; any other is the principal power
// exp(b ln a), with 0 to any power 0.
void Power(Ctx* c, Complex* a)
{
    Complex base = Pop(c), b = *a;
    // The small whole exponents stay exact this way: (-2)^2 is 4 with no imaginary part, while the
    // way through Ln and the shortened pi would leave a small remainder there.
    if (b.im == 0 && b.re == 2)
        *a = Mul(base, base);
    else if (b.im == 0 && b.re == 3)
        *a = Mul(Mul(base, base), base);
    else if (b.im == 0 && b.re == 1)
        *a = base;
    else if (base.re == 0 && base.im == 0)
        *a = {0, 0};
    else
        *a = Exp(Mul(b, Ln(base)));
}
// Logical operators and comparisons look at real parts only and leave the accumulator's imaginary
// part as it was. And yields the product, not 0 or 1: 2 && 3 gives 6, which still counts as true.
void And(Ctx* c, Complex* a) { a->re = Pop(c).re * a->re; }
void Or(Ctx* c, Complex* a) { a->re = (Pop(c).re != 0 || a->re != 0) ? 1 : 0; }
// Equality allows a difference below 1e-11, so values that differ only by rounding compare as
// equal.
void Equal(Ctx* c, Complex* a) { a->re = fabs(a->re - Pop(c).re) < 1e-11 ? 1 : 0; }
void NotEqual(Ctx* c, Complex* a) { a->re = fabs(a->re - Pop(c).re) > 1e-11 ? 1 : 0; }
void GreaterEqual(Ctx* c, Complex* a) { a->re = Pop(c).re >= a->re ? 1 : 0; }
void LessEqual(Ctx* c, Complex* a) { a->re = Pop(c).re <= a->re ? 1 : 0; }
void Less(Ctx* c, Complex* a) { a->re = Pop(c).re < a->re ? 1 : 0; }
void Greater(Ctx* c, Complex* a) { a->re = Pop(c).re > a->re ? 1 : 0; }

// ----- Functions of the accumulator
void Negate(Ctx*, Complex* a) { *a = {-a->re, -a->im}; }
void Not(Ctx*, Complex* a) { a->re = a->re == 0 ? 1 : 0; }
// With a = e^y, (a + 1/a)/2 is cosh y and (a - 1/a)/2 is sinh y, so one exp call serves both parts
// of sin x cosh y + i cos x sinh y. Cos, Sinh and Cosh use the same device.
void Sin(Ctx*, Complex* z)
{
    double a = exp(z->im), x = z->re;
    *z = {(a + 1 / a) / 2 * sin(x), (a - 1 / a) / 2 * cos(x)};
}
void Cos(Ctx*, Complex* z)
{
    double a = exp(z->im), x = z->re;
    *z = {(a + 1 / a) / 2 * cos(x), -(a - 1 / a) / 2 * sin(x)};
}
// Uses the double-angle form (sin 2x + i sinh 2y) / (cos 2x + cosh 2y), which needs no complex
// division. Cotan, Tanh and Cotanh are built alike, each with its own denominator.
void Tan(Ctx*, Complex* z)
{
    double a = exp(2 * z->im), x = z->re;
    double d = cos(2 * x) + (a + 1 / a) / 2;
    *z = {sin(2 * x) / d, (a - 1 / a) / 2 / d};
}
void Sinh(Ctx*, Complex* z)
{
    double a = exp(z->re), y = z->im;
    *z = {(a - 1 / a) / 2 * cos(y), (a + 1 / a) / 2 * sin(y)};
}
void Cosh(Ctx*, Complex* z)
{
    double a = exp(z->re), y = z->im;
    *z = {(a + 1 / a) / 2 * cos(y), (a - 1 / a) / 2 * sin(y)};
}
void Tanh(Ctx*, Complex* z)
{
    double x = z->re, y = z->im, d = cosh(2 * x) + cos(2 * y);
    *z = {sinh(2 * x) / d, sin(2 * y) / d};
}
void Cotan(Ctx*, Complex* z)
{
    double a = exp(2 * z->im), x = z->re, d = (a + 1 / a) / 2 - cos(2 * x);
    *z = {sin(2 * x) / d, -(a - 1 / a) / 2 / d};
}
void Cotanh(Ctx*, Complex* z)
{
    double a = exp(2 * z->re), y = z->im, d = (a + 1 / a) / 2 - cos(2 * y);
    *z = {(a - 1 / a) / 2 / d, -sin(2 * y) / d};
}
void ExpOp(Ctx*, Complex* z) { *z = Exp(*z); }
void LnOp(Ctx*, Complex* z) { *z = Ln(*z); }
void Arg(Ctx*, Complex* z) { *z = {Angle(z->re, z->im), 0}; }
void SqrtOp(Ctx*, Complex* z) { *z = Sqrt(*z); }
const Complex kMinusI = {0, -1}, kHalfI = {0, 0.5};
// Computes -i ln(iz + sqrt(1 - z^2)). For z = 1 the root is 0, Ln(i) is (0, pi/2), and multiplying
// by -i gives pi/2. The branch follows from Sqrt and Angle, so changing either changes the inverse
// functions too.
void Asin(Ctx*, Complex* z)
{
    Complex s = Sqrt(Sub(kOne, Mul(*z, *z)));
    *z = Mul(kMinusI, Ln(Add(Mul(kI, *z), s)));
}
void Acos(Ctx*, Complex* z) { *z = Mul(kMinusI, Ln(Add(*z, Sqrt(Sub(Mul(*z, *z), kOne))))); }
// Computes (i/2) ln((1 - iz) / (1 + iz)). For z = 1 the quotient is -i, its logarithm (0, -pi/2),
// and the result pi/4.
void Atan(Ctx*, Complex* z)
{
    Complex iz = Mul(kI, *z);
    *z = Mul(kHalfI, Ln(Div(Sub(kOne, iz), Add(kOne, iz))));
}
void Acot(Ctx*, Complex* z) { *z = Mul(kHalfI, Ln(Div(Sub(*z, kI), Add(*z, kI)))); }
void Asinh(Ctx*, Complex* z) { *z = Ln(Add(*z, Sqrt(Add(Mul(*z, *z), kOne)))); }
void Acosh(Ctx*, Complex* z) { *z = Ln(Add(*z, Sqrt(Sub(Mul(*z, *z), kOne)))); }
void Atanh(Ctx*, Complex* z)
{
    Complex l = Ln(Div(Add(kOne, *z), Sub(kOne, *z)));
    *z = {l.re / 2, l.im / 2};
}
void Acoth(Ctx*, Complex* z)
{
    Complex l = Ln(Div(Add(*z, kOne), Sub(*z, kOne)));
    *z = {l.re / 2, l.im / 2};
}
void Abs(Ctx*, Complex* z) { *z = {fabs(z->re), fabs(z->im)}; }
void Conj(Ctx*, Complex* z) { z->im = -z->im; }
void Real(Ctx*, Complex* z) { z->im = 0; }
void Imag(Ctx*, Complex* z) { *z = {z->im, 0}; }
void Sqr(Ctx*, Complex* z) { *z = {z->re * z->re - z->im * z->im, 2 * z->re * z->im}; }
// The right side is built as a whole before it is assigned, so both parts read the old value.
// Split into two assignments, the second would read a part already changed.
void Flip(Ctx*, Complex* z) { *z = {z->im, z->re}; }
void Modulus(Ctx*, Complex* z) { *z = {sqrt(z->re * z->re + z->im * z->im), 0}; }
void Ceil(Ctx*, Complex* z) { *z = {ceil(z->re), ceil(z->im)}; }
void Floor(Ctx*, Complex* z) { *z = {floor(z->re), floor(z->im)}; }
// Truncation toward zero keeping the low 32 bits, so large values wrap.
double Truncate32(double v)
{
    // The negated test also catches NaN. The limit lies just below 2^63, beyond which the
    // conversion to long long is undefined; such input gives -2147483648.
    if (!(fabs(v) < 9.2e18))
        return (double)(int32_t)0x80000000u;
    // For example -1.7 gives -1, 4294967297 gives 1 and 3000000000 gives -1294967296.
    return (double)(int32_t)(uint32_t)(unsigned long long)(long long)v;
}
// The accumulator is not touched, so srand(x) has the value x itself, and the next Rand continues
// from the new state.
void Srand(Ctx* c, Complex* a) { c->randState = (int32_t)Truncate32(a->re); }
void Round(Ctx*, Complex* z) { *z = {Truncate32(z->re + 0.5), Truncate32(z->im + 0.5)}; }
void Trunc(Ctx*, Complex* z) { *z = {Truncate32(z->re), Truncate32(z->im)}; }
void ModulusSquared(Ctx*, Complex* z) { *z = {z->re * z->re + z->im * z->im, 0}; }
void Recip(Ctx*, Complex* z) { *z = Div(kOne, *z); }
void Zero(Ctx*, Complex* z) { *z = {0, 0}; }
void DoNothing(Ctx*, Complex*) {}

template <int Slot>
void UserFunction(Ctx* c, Complex* a)
{
    // Indexes from fn1 onward, so fn1 to fn4 must stay adjacent, in order and of the same type in
    // EvalContext. An index outside 0 to 30 leaves the accumulator unchanged; the null entry at 31
    // is never reached.
    int32_t index = (&c->fn1)[Slot];
    if (index >= 0 && index < USER_FUNCTION_COUNT)
        UserFunctionTable[index](c, a);
}

struct OpTableFiller {
    explicit OpTableFiller(FormulaOp* ops)
    {
        // With each slot filled first, RunFormula can call through the table without a null test.
        for (int i = 0; i < FORMULA_OP_COUNT; i++)
            ops[i] = DoNothing;
        struct Row {
            int opcode;
            FormulaOp op;
        };
        // The opcodes must agree with FORMULA_KEYWORDS in IfsParser.cpp and stay below
        // FORMULA_OP_COUNT, since they index the table directly; 307 is the highest. Both ln (14)
        // and log (16) are the natural logarithm.
        static const Row rows[] = {
            {1, Sin}, {2, Cos}, {3, Tan}, {4, Asin}, {5, Acos}, {6, Atan}, {7, Abs}, {8, Plus}, {9, Minus},
            {10, Times}, {11, Divide}, {12, Power}, {13, Negate}, {14, LnOp}, {15, ExpOp}, {16, LnOp},
            {17, Sinh}, {18, SqrtOp}, {19, Tanh}, {20, Cosh}, {21, Cotan}, {22, Cotanh}, {23, Conj}, {24, Real},
            {25, Imag}, {26, Acot}, {27, Asinh}, {28, Acosh}, {29, Atanh}, {30, Acoth}, {31, Arg}, {32, And},
            {33, Or}, {34, Equal}, {35, GreaterEqual}, {36, LessEqual}, {37, NotEqual}, {38, Less},
            {39, Greater}, {40, Not}, {41, Srand}, {42, Rand}, {44, UserFunction<0>}, {45, UserFunction<1>},
            {46, UserFunction<2>}, {47, UserFunction<3>}, {48, Sqr}, {49, Flip}, {52, Modulus}, {53, Ceil},
            {54, Floor}, {55, Round}, {56, Trunc}, {80, ModulusSquared}, {257, LoadBailout}, {258, LoadBailin},
            {259, LoadPixel}, {260, LoadPi}, {261, LoadTrue}, {262, LoadFalse}, {263, LoadE}, {264, LoadI},
            {267, LoadZ}, {268, LoadVariable}, {278, LoadP1}, {279, LoadP2}, {280, LoadP3}, {281, LoadP4},
            {282, LoadNumber}, {283, LoadIter}, {284, LoadWidth}, {285, LoadHeight}, {286, LoadMaxiter},
            {287, LoadLeft}, {288, LoadRight}, {289, LoadTop}, {290, LoadBottom}, {291, LoadCorner1},
            {292, LoadCorner2}, {293, LoadCorner3}, {294, LoadCorner4}, {295, LoadPosx}, {296, LoadPosy},
            {297, LoadSpare<0>}, {298, LoadSpare<1>}, {299, LoadSpare<2>}, {300, LoadSpare<3>},
            {301, LoadSpare<4>}, {302, LoadSpare<5>}, {303, LoadSpare<6>}, {304, LoadSpare<7>},
            {305, LoadSpare<8>}, {306, LoadSpare<9>}, {307, LoadSpare<10>},
        };
        for (const Row& r : rows)
            ops[r.opcode] = r.op;
    }
};

}  // namespace

FormulaOp FormulaOpTable[FORMULA_OP_COUNT];
// Runs during dynamic initialization, whose order between source files is not fixed. A formula run
// from another file's static constructor could still find null entries.
static const OpTableFiller kFillOps(FormulaOpTable);

// fn1 to fn4 hold positions in this list: 0 is Sin, 7 leaves the value unchanged, 16 is Asin.
// Reordering the entries changes what a given index means.
const FormulaOp UserFunctionTable[USER_FUNCTION_COUNT + 1] = {
    Sin,   Sinh,  Cosh, ExpOp, LnOp,  Sqr,   Recip, DoNothing, Cos,  Tan,  Tanh,           Cotan,  Cotanh, Flip, Conj, Zero,
    Asin,  Asinh, Acos, Acosh, Atan,  Atanh, ModulusSquared,   Abs,  SqrtOp, Real, Imag,   Acot,   Acoth,  Arg,  LnOp, nullptr,
};

// Reads two parts, each ended by a 0 word: first the expression, then the list of assignment
// targets, which all receive the finished accumulator. Both end words must be there even without
// assignments; MoveAssignments writes them. The context's ip and stackTop are moved along and not
// restored.
void RunFormula(EvalContext* context, Complex* acc)
{
    for (;;) {
        uint32_t word = *context->ip++;
        if (word == 0)
            break;
        // Routines with operands, LoadVariable and LoadNumber, move ip past them, so the loop
        // always resumes at an opcode. Words beyond the table are skipped.
        if (word < FORMULA_OP_COUNT)
            FormulaOpTable[word](context, acc);
    }
    for (;;) {
        uint32_t word = *context->ip++;
        if (word == 0)
            return;
        if (word == OPC_STORE_Z) {
            context->z = *acc;
        } else if (word == OPC_VARIABLE) {
            // Take the id before testing for a slot; a skipped store must still leave ip at the
            // next target.
            uint32_t id = *context->ip++;
            if (context->variables && id < (uint32_t)context->variableCount)
                context->variables[id] = *acc;
        }
    }
}
