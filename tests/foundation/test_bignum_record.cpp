// The number record, text and number conversions, comparison, sums,
// differences, the schoolbook product and rounding.
#include <gtest/gtest.h>
#include <limits.h>

#include "tests/foundation/BignumTestSupport.h"

using namespace bignumtest;

namespace {

// Writes the stored bytes in decimal, two digits each and parted by blanks, so a test can see how
// the digits are packed. A byte holds two decimal digits, 0 to 99, not two hex halves.
std::string Bytes(M_APM a)
{
    std::string s;
    char buf[8];
    // An odd digit count needs one more half-filled byte, hence the rounding up: 5 digits give (5
    // + 1) / 2 = 3 bytes.
    for (int i = 0; i < (a->datalength + 1) / 2; i++) {
        snprintf(buf, sizeof(buf), i ? " %02d" : "%02d", a->data[i]);
        s += buf;
    }
    return s;
}

// Whether a is in normal form.
bool Normalised(M_APM a)
{
    // Even zero has one digit, so a length below 1 can't be normal. The return also keeps the
    // lines below from reading at a negative index.
    if (a->datalength < 1)
        return false;
    // Zero has a single accepted form: exponent 0 and one digit 0. A zero that kept an exponent or
    // extra digits fails here.
    if (a->sign == 0)
        return a->exponent == 0 && a->datalength == 1 && a->data[0] == 0;
    int last = a->datalength - 1;
    // Digits count from 0, the even ones in the tens of a byte and the odd ones in its units. For
    // 123.45, stored as 12 34 50, last is 4, so the digit is 50 / 10 = 5.
    int lastDigit = (last & 1) ? a->data[last / 2] % 10 : a->data[last / 2] / 10;
    // With an odd count the units of the last byte belong to no digit and must be 0.
    bool oddHalfClear = !(a->datalength & 1) || a->data[last / 2] % 10 == 0;
    // A first byte of 10 or more means the first digit is not 0. Together with a last digit other
    // than 0 this gives each value just one stored form.
    return a->data[0] >= 10 && lastDigit != 0 && oddHalfClear;
}

} // namespace

// A fresh record must already be a valid zero, since other tests use one as an operand without
// setting it.
TEST(BignumRecord, NewRecordIsAZeroWithOneReference)
{
    Num n;
    EXPECT_EQ(M_APM_LIVE_ID, n->id);
    EXPECT_EQ(1, n->refCount);
    EXPECT_EQ(80, n->capacity);
    EXPECT_EQ(0, n->sign);
    EXPECT_EQ(0, n->exponent);
    EXPECT_EQ(1, n->datalength);
    EXPECT_EQ("0.0E+0", Sci(n));
    // The constants exist once the library is initialised.
    EXPECT_EQ("1E+0", Sci(MM_One));
    EXPECT_EQ("5E-1", Sci(MM_0_5));
    EXPECT_EQ("1E+1", Sci(MM_Ten));
}

// The 301 digits need (301 + 1) / 2 = 151 bytes, more than the 80 a new record has, so setting the
// text must enlarge the block.
TEST(BignumRecord, BlockGrowsWithSlackAndKeepsItsValue)
{
    Num n;
    std::string digits = Random(7).Digits(301);
    m_apm_set_string(n, digits.c_str());
    // 151 bytes needed: block of 151 + 32, capacity 151 + 28.
    EXPECT_EQ(151 + 28, n->capacity);
    Num copy;
    m_apm_copy(copy, n);
    EXPECT_EQ(0, m_apm_compare(copy, n));
    EXPECT_EQ(1, copy->refCount);
    // The point goes after the first of 301 digits, which leaves 300 behind it and gives E+300.
    // The text matches only when neither the first nor the last digit is 0, as zeros at the ends
    // are not kept.
    EXPECT_EQ(digits.substr(0, 1) + "." + digits.substr(1) + "E+300", Sci(copy));
}

TEST(BignumRecord, FreeingTwiceIsReportedAndDoesNotFreeAgain)
{
    // The count is compared with its value at the start, because records such as the library's
    // constants may be live already.
    int live = M_apm_live_record_count();
    M_APM n = m_apm_init();
    EXPECT_EQ(live + 1, M_apm_live_record_count());
    m_apm_free(n);
    EXPECT_EQ(live, M_apm_live_record_count());
    // Capturing starts after the first free, so the text can only come from the second one.
    StderrCapture err;
    m_apm_free(n);
    EXPECT_EQ("Invalid M_APM variable passed to 'm_apm_free'\n", err.Finish());
    EXPECT_EQ(live, M_apm_live_record_count());
}

TEST(BignumRecord, ParsesDecimalText)
{
    // The exponent puts the point before the first digit: the value is 0.DIGITS times ten to the
    // exponent. So 123.45 is 0.12345 with exponent 3, and 1.5E-2 is 0.15 with exponent -1. The
    // datalength counts digits without zeros at either end, which is why +120.0500 has 5.
    struct Case {
        const char* text;
        const char* sci;
        int datalength;
        int exponent;
    } cases[] = {
        { "", "0.0E+0", 1, 0 },
        { "-", "0.0E+0", 1, 0 },
        { "+.", "0.0E+0", 1, 0 },
        { "e5", "0.0E+0", 1, 0 },
        { "0000.000", "0.0E+0", 1, 0 },
        { "1.5E-2", "1.5E-2", 2, -1 },
        { "-1.5e2", "-1.5E+2", 2, 3 },
        { " \t.5", "5E-1", 1, 0 },
        { "007", "7E+0", 1, 1 },
        { "123.45", "1.2345E+2", 5, 3 },
        { "0.001", "1E-3", 1, -2 },
        { "+120.0500", "1.2005E+2", 5, 3 },
        { "0.000123E+3", "1.23E-1", 3, 0 },
        { "9.9e-1000", "9.9E-1000", 2, -999 },
    };
    for (const Case& c : cases) {
        Num n(c.text);
        EXPECT_EQ(c.sci, Sci(n)) << "[" << c.text << "]";
        EXPECT_EQ(c.datalength, n->datalength) << c.text;
        EXPECT_EQ(c.exponent, n->exponent) << c.text;
        EXPECT_TRUE(Normalised(n)) << c.text;
    }
    Num n("123.45");
    // Five digits fill two bytes and the tens of a third, whose units are 0.
    EXPECT_EQ("12 34 50", Bytes(n));
}

TEST(BignumRecord, NonDigitTextWarnsAndGivesZero)
{
    // The record starts as 5, so the zero seen at the end must have been stored by the failed
    // parse. Neither the old value nor the 12 read before the x may remain.
    Num n("5");
    StderrCapture err;
    m_apm_set_string(n, "12x");
    EXPECT_EQ("Warning! 'm_apm_set_string' : Non-digit char found in parse \nText = [12x]\n",
              err.Finish());
    EXPECT_EQ(0, n->sign);
    EXPECT_EQ("0.0E+0", Sci(n));
}

// The reading the view's decimals take: blanks (spaces, tabs, CR, LF)
// around the number are passed by, the forms files hold keep reading, and
// a text that is no number is refused without a word, for its reader to
// refuse in its own (r then 0). Catches "-2 " read as 0 with the warning
// alone, and "-0,8" or "-0.5xyz" taken for a number.
TEST(BignumRecord, ReadsTextWithBlanksAroundAndRefusesWhatIsNoNumber)
{
    const struct {
        const char* text;
        const char* sci;
    } read[] = {
        {"-2 ", "-2E+0"},        {" \t-0.7\r\n", "-7E-1"}, {"+1.5E-003", "1.5E-3"},
        {"5.", "5E+0"},          {".25", "2.5E-1"},         {"-0", "0.0E+0"},
        {"1E+10000000", "1E+10000000"},
    };
    for (const auto& c : read) {
        // Starting from 9 shows that the call itself wrote the result, also where that result is
        // zero.
        Num n("9");
        StderrCapture err;
        EXPECT_TRUE(m_apm_read_string(n, c.text)) << "[" << c.text << "]";
        EXPECT_EQ(c.sci, Sci(n)) << "[" << c.text << "]";
        EXPECT_EQ("", err.Finish()) << "[" << c.text << "]";
    }
    const char* refused[] = {"-0,8", "-0.5xyz", "", " \t", "abc", "-", ".", "1e", "1e+", "--1", "1 2", "0x10",
                             "1E+10000001"};
    for (const char* text : refused) {
        Num n("9");
        StderrCapture err;
        EXPECT_FALSE(m_apm_read_string(n, text)) << "[" << text << "]";
        // Sign 0 shows that a refused text clears the record and does not leave the 9 in it.
        EXPECT_EQ(0, n->sign) << "[" << text << "]";
        EXPECT_EQ("", err.Finish()) << "[" << text << "]";
    }
    // The warning reading takes blanks around a number alike.
    Num spaced("-2 \r\n");
    EXPECT_EQ("-2E+0", Sci(spaced));
}

TEST(BignumRecord, ExponentBeyondTheLimitWarnsAndGivesZero)
{
    // At the limit the number is read; one beyond, and far beyond (where
    // atoi would overflow), it is refused like a non-digit.
    Num edge("1E+10000000");
    // The stored exponent is one above the written one, because 1 is held as 0.1 times ten. The
    // written limit of 10000000 thus becomes 10000001 here and -9999999 at the low end.
    EXPECT_EQ(10000001, edge->exponent);
    Num low("1e-10000000");
    EXPECT_EQ(-9999999, low->exponent);
    // The limit applies to the exponent as written. The second text would be stored with exponent
    // -10000000, yet it is refused for its written -10000001.
    const char* refused[] = {"1E+10000001", "-2.5e-10000001", "1E+999999999", "1E+99999999999999999999"};
    for (const char* text : refused) {
        Num n("5");
        StderrCapture err;
        m_apm_set_string(n, text);
        EXPECT_EQ(std::string("Warning! 'm_apm_set_string' : Exponent out of range in parse \nText = [") + text +
                      "]\n",
                  err.Finish());
        EXPECT_EQ(0, n->sign) << text;
        EXPECT_FALSE(m_apm_text_exponent_in_range(text)) << text;
    }
    // A text without an exponent part counts as in range.
    EXPECT_TRUE(m_apm_text_exponent_in_range("-1.5"));
}

TEST(BignumRecord, ParsesTextLongerThanTheWorkBuffer)
{
    // Longer than the first work buffer and beyond the size at which it is
    // released after the call; parsed twice so that the second call starts
    // from a fresh buffer.
    std::string digits = Random(3).Digits(5000);
    for (int pass = 0; pass < 2; pass++) {
        Num n(("-0." + digits).c_str());
        EXPECT_EQ(5000, n->datalength);
        EXPECT_EQ(0, n->exponent);
        // The first digit follows the point directly, so the stored exponent is 0 and the
        // scientific form, with one digit before its point, ends in E-1.
        EXPECT_EQ("-" + digits.substr(0, 1) + "." + digits.substr(1) + "E-1", Sci(n));
    }
}

TEST(BignumRecord, SetsIntegers)
{
    Num n;
    // LONG_MIN has no positive counterpart in a long, so its digits can't be had by plain
    // negation.
    m_apm_set_long(n, LONG_MIN);
    EXPECT_EQ("-2.147483648E+9", Sci(n));
    m_apm_set_long(n, LONG_MAX);
    EXPECT_EQ("2.147483647E+9", Sci(n));
    // The zeros inside this number must survive, while zeros at the end are dropped.
    m_apm_set_long(n, -2147000001L);
    EXPECT_EQ("-2.147000001E+9", Sci(n));
    m_apm_set_long(n, 1000);
    // The three end zeros of 1000 move into the exponent: one digit, and 0.1 times ten to the 4.
    EXPECT_EQ(1, n->datalength);
    EXPECT_EQ(4, n->exponent);
    m_apm_set_long(n, 0);
    EXPECT_EQ(0, n->sign);
    m_apm_set_long(n, -7);
    EXPECT_EQ("-7E+0", Sci(n));
}

// A double is taken at 15 significant digits, which hides its binary rounding error: 0.1 comes out
// as 1E-1, and 123456789012345678 is rounded to 1.23456789012346E+17.
TEST(BignumRecord, SetsDoublesWithFifteenDigits)
{
    struct Case {
        double value;
        const char* sci;
    } cases[] = {
        { 0.1, "1E-1" },
        { 1.5, "1.5E+0" },
        { -2.5e-300, "-2.5E-300" },
        { 123456789012345678.0, "1.23456789012346E+17" },
        { 1.0 / 3.0, "3.33333333333333E-1" },
        { 100.0, "1E+2" },
        { 0.0, "0.0E+0" },
    };
    for (const Case& c : cases) {
        Num n;
        m_apm_set_double(n, c.value);
        EXPECT_EQ(c.sci, Sci(n)) << c.value;
    }
    Num tenth;
    m_apm_set_double(tenth, 0.1);
    // The zeros that fill up the 15 digits must not be stored: 0.1 keeps a single digit.
    EXPECT_EQ(1, tenth->datalength);
    EXPECT_EQ(0, tenth->exponent);
}

TEST(BignumRecord, PrintsScientificText)
{
    // Here places counts digits after the point of the scientific form, padded with zeros if the
    // number has fewer, and -1 prints the digits it has. Rounding can lift the exponent: 9.99 at 1
    // place becomes 10.0, printed as 1.0E+1. Zero at -1 still shows one decimal, 0.0E+0.
    struct Case {
        const char* value;
        int places;
        const char* text;
    } cases[] = {
        { "123.4", 1, "1.2E+2" },
        { "0.05", -1, "5E-2" },
        { "0", 0, "0E+0" },
        { "0", 3, "0.000E+0" },
        { "0", -1, "0.0E+0" },
        { "1.5", 3, "1.500E+0" },
        { "9.99", 1, "1.0E+1" },
        { "-9.96", 0, "-1E+1" },
        { "-0.000012345", 2, "-1.23E-5" },
        { "12345", 0, "1E+4" },
    };
    for (const Case& c : cases) {
        Num n(c.value);
        EXPECT_EQ(c.text, Sci(n, c.places)) << c.value << " " << c.places;
    }
}

TEST(BignumRecord, PrintsFixedPointText)
{
    // Here places counts from the decimal point and halves go away from zero, so 2.5 gives 3 and
    // -2.5 gives -3. A value that rounds to zero loses its minus, as -0.3 does. With -1 the stored
    // digits are printed, and a whole number still gets .0.
    struct Case {
        const char* value;
        int places;
        const char* text;
    } cases[] = {
        { "2.5", 0, "3" },
        { "-2.5", 0, "-3" },
        { "-0.3", 0, "0" },
        { "0", 0, "0" },
        { "12.345", 2, "12.35" },
        { "0.012", -1, "0.012" },
        { "0.004", 2, "0.00" },
        { "0.005", 2, "0.01" },
        { "-0.005", 2, "-0.01" },
        { "0.0005", 2, "0.00" },
        { "0", 3, "0.000" },
        { "0", -1, "0.0" },
        { "123", -1, "123.0" },
        { "9.996", 2, "10.00" },
        { "1E+5", 1, "100000.0" },
        { "123.456", 5, "123.45600" },
        { "-1.5E-3", 4, "-0.0015" },
    };
    for (const Case& c : cases) {
        Num n(c.value);
        EXPECT_EQ(c.text, Fix(n, c.places)) << c.value << " " << c.places;
    }
    // Longer than the local work buffer.
    Num tiny("1.5E-130");
    // The 1 stands at the 130th decimal place, so 129 zeros come before it.
    EXPECT_EQ("0." + std::string(129, '0') + "15", Fix(tiny, -1));
    Num big("-1.5E+130");
    // 1.5E+130 is 15 followed by 129 zeros. The three places asked for are filled with zeros.
    EXPECT_EQ("-15" + std::string(129, '0') + ".000", Fix(big, 3));
}

// The fraction is cut off, not rounded: 123.9 gives 123. When nothing is left the sign goes too,
// so -0.5 gives 0 and not -0.
TEST(BignumRecord, PrintsIntegerPart)
{
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        { "-0.5", "0" }, { "0", "0" }, { "123.9", "123" }, { "-1E+3", "-1000" }, { "1.5E+130", "15" },
    };
    for (const Case& c : cases) {
        Num n(c.value);
        // The longest result has 131 digits and its end mark, well within this array.
        char out[256];
        m_apm_to_integer_string(out, n);
        std::string expected = c.text;
        // The table holds just the leading 15 of this value. Its 129 zeros are added here.
        if (std::string(c.value) == "1.5E+130")
            expected += std::string(129, '0');
        EXPECT_EQ(expected, out) << c.value;
    }
}

TEST(BignumRecord, ComparesBySignExponentAndDigits)
{
    // The expected value is exactly -1, 0 or 1. 100 against 99 is settled by the exponents 3 and
    // 2, although the first byte 10 is below 99. 1.2 against 1.23 shows that the shorter of two
    // equal beginnings is the smaller, and a minus on both turns the order round.
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        { "0", "0", 0 },   { "0", "5", -1 },     { "0", "-5", 1 },       { "5", "0", 1 },
        { "-5", "0", -1 }, { "-1", "1", -1 },    { "100", "99", 1 },     { "-100", "-99", -1 },
        { "1.23", "1.24", -1 }, { "1.2", "1.23", -1 }, { "-1.2", "-1.23", 1 }, { "12.5", "12.5", 0 },
        { "1.000000001", "1", 1 },
    };
    for (const Case& c : cases) {
        Num a(c.a), b(c.b);
        EXPECT_EQ(c.expected, m_apm_compare(a, b)) << c.a << " vs " << c.b;
        // Swapping the operands must flip the sign of the answer, which tries each pair from both
        // sides.
        EXPECT_EQ(-c.expected, m_apm_compare(b, a)) << c.b << " vs " << c.a;
    }
}

TEST(BignumRecord, NegatesAndTakesAbsoluteValues)
{
    Num a("-12.5"), r;
    m_apm_negate(r, a);
    EXPECT_EQ("1.25E+1", Sci(r));
    m_apm_absolute_value(r, a);
    EXPECT_EQ("1.25E+1", Sci(r));
    Num zero;
    m_apm_negate(r, zero);
    // Zero has no sign to turn, so negating it must not make a negative zero.
    EXPECT_EQ(0, r->sign);
    // The source still reads as negative after two calls wrote to r, so they left it alone.
    EXPECT_EQ(-1, m_apm_sign(a));
    EXPECT_EQ(3, m_apm_significant_digits(a));
}

TEST(BignumRecord, SumsAndDifferencesAreExact)
{
    struct Case {
        const char* op;
        const char* a;
        const char* b;
        const char* result;
    } cases[] = {
        { "+", "99.99", "0.01", "1E+2" },                 // carry through every base-100 digit
        { "+", "-99.99", "-0.01", "-1E+2" },
        { "+", "0.5", "0.05", "5.5E-1" },                  // operands shifted by an odd count
        { "+", "123", "-123", "0.0E+0" },
        { "+", "-5", "3", "-2E+0" },
        { "+", "0", "-7.25", "-7.25E+0" },
        { "-", "0", "7.25", "-7.25E+0" },
        { "-", "7.25", "0", "7.25E+0" },
        { "-", "1", "0.0000000001", "9.999999999E-1" },    // borrow through every digit
        { "-", "100", "0.01", "9.999E+1" },
        { "-", "-5", "3", "-8E+0" },
        { "-", "3", "5", "-2E+0" },
        { "-", "-3", "-5", "2E+0" },
        { "-", "1.0001", "1", "1E-4" },
    };
    // The cases mix signs so that an addition may have to subtract magnitudes, as in -5 + 3, and a
    // subtraction may have to add them, as in -5 - 3.
    for (const Case& c : cases) {
        Num a(c.a), b(c.b), r;
        if (c.op[0] == '+')
            m_apm_add(r, a, b);
        else
            m_apm_subtract(r, a, b);
        EXPECT_EQ(c.result, Sci(r)) << c.a << c.op << c.b;
        // Carries and cancelled digits leave zeros at the ends. 99.99 + 0.01 is 100.00, which must
        // shrink to one digit with exponent 3, and 1.0001 - 1 must lose its leading zeros.
        EXPECT_TRUE(Normalised(r)) << c.a << c.op << c.b;
    }
}

TEST(BignumRecord, SumOfNumbersFarApartKeepsEveryDigit)
{
    Num a("1E+100"), b("1E-100"), r;
    m_apm_add(r, a, b);
    // The digits run from the place of ten to the 100 down to ten to the -100: 100 + 1 + 100 =
    // 201.
    EXPECT_EQ(201, r->datalength);
    EXPECT_EQ(101, r->exponent);
    Num back;
    m_apm_subtract(back, r, a);
    // Taking a away again must leave exactly b. A sum cut to fewer digits would leave 0 here.
    EXPECT_EQ(0, m_apm_compare(back, b));
    Num same("123.456"), zero;
    // Both operands are the same record, which must work and give a proper zero.
    m_apm_subtract(zero, same, same);
    EXPECT_EQ(0, zero->sign);
    EXPECT_TRUE(Normalised(zero));
}

TEST(BignumRecord, SchoolbookProducts)
{
    // No places are given, since a product keeps all its digits. Signs multiply and exponents add,
    // so 1E-200 times 1E+300 is 1E+100. For 1.11 times 9.09 the digits give 111 * 909 = 100899.
    struct Case {
        const char* a;
        const char* b;
        const char* result;
    } cases[] = {
        { "0", "123", "0.0E+0" },
        { "-99", "99", "-9.801E+3" },
        { "-0.5", "-0.5", "2.5E-1" },
        { "123.45", "-2", "-2.469E+2" },
        { "1.11", "9.09", "1.00899E+1" },       // odd digit counts on both sides
        { "99999999", "99999999", "9.999999800000001E+15" },
        { "1E-200", "1E+300", "1E+100" },
    };
    for (const Case& c : cases) {
        Num a(c.a), b(c.b), r;
        m_apm_multiply(r, a, b);
        EXPECT_EQ(c.result, Sci(r)) << c.a << "*" << c.b;
        EXPECT_TRUE(Normalised(r)) << c.a << "*" << c.b;
    }
}

TEST(BignumRecord, RoundsHalfAwayFromZero)
{
    // Here places counts digits after the first significant one, so places + 1 digits are kept
    // wherever the point is: -0.00015 at 0 places keeps one digit and gives -2E-4. The first
    // dropped digit decides alone, so 1.2349999 at 2 places stays 1.23.
    struct Case {
        const char* value;
        int places;
        const char* result;
    } cases[] = {
        { "1.2345", 2, "1.23E+0" },
        { "1.235", 2, "1.24E+0" },
        { "-1.235", 2, "-1.24E+0" },
        { "1.2349999", 2, "1.23E+0" },
        { "9.995", 2, "1E+1" },
        { "99.995", 3, "1E+2" },
        { "0.05", 0, "5E-2" },        // no more digits than kept: unchanged
        { "12", 5, "1.2E+1" },
        { "-0.00015", 0, "-2E-4" },
    };
    for (const Case& c : cases) {
        Num a(c.value), r;
        m_apm_round(r, c.places, a);
        EXPECT_EQ(c.result, Sci(r)) << c.value << " " << c.places;
        EXPECT_TRUE(Normalised(r)) << c.value;
    }
    Num nines("9.999"), r;
    m_apm_round(r, 2, nines);
    EXPECT_EQ("1E+1", Sci(r));
    // The carry turns 9.99 into 10.0, and the zeros it leaves behind must not be stored as digits.
    EXPECT_EQ(1, r->datalength);
}

TEST(BignumRecord, RoundsToFixedPlaces)
{
    // Unlike the rounding above, places counts from the decimal point, so a small number can
    // vanish altogether. 0.005 at 2 places has no digit to keep but still rounds up to 0.01, while
    // 0.0009 gives zero, although its first digit is 9, because that digit lies one place further
    // on.
    struct Case {
        const char* value;
        int places;
        const char* result;
    } cases[] = {
        { "12.345", 2, "1.235E+1" },
        { "0.005", 2, "1E-2" },       // the first digit lies just after the kept places
        { "-0.007", 2, "-1E-2" },
        { "0.004", 2, "0.0E+0" },
        { "0.0009", 2, "0.0E+0" },    // two places short
        { "0", 2, "0.0E+0" },
    };
    for (const Case& c : cases) {
        Num a(c.value), r;
        M_apm_round_fixpt(r, c.places, a);
        EXPECT_EQ(c.result, Sci(r)) << c.value << " " << c.places;
    }
}

TEST(BignumRecord, ScalingAndPaddingKeepTheValue)
{
    const char* scaledBytes[] = { "01 23 45", "00 12 34 50", "00 01 23 45" };
    for (int k = 1; k <= 5; k++) {
        Num a("-123.45"), orig("-123.45");
        // Scaling puts k zeros before the digits and raises the exponent by k, so the value stays
        // the same. An odd k moves each digit into the other half of its byte: 12 34 50 becomes 01
        // 23 45 for k = 1.
        M_apm_scale(a, k);
        EXPECT_EQ(5 + k, a->datalength);
        EXPECT_EQ(3 + k, a->exponent);
        // The byte table has just three entries. For k of 4 and 5 the lengths and the value are
        // still checked.
        if (k <= 3) {
            EXPECT_EQ(scaledBytes[k - 1], Bytes(a)) << k;
        }
        // Padding adds zeros at the end up to 20 digits, so normalising must now strip zeros from
        // both ends.
        M_apm_pad(a, 20);
        EXPECT_EQ(20, a->datalength);
        M_apm_normalize(a);
        EXPECT_EQ(0, m_apm_compare(a, orig)) << k;
        EXPECT_EQ("-1.2345E+2", Sci(a)) << k;
        EXPECT_TRUE(Normalised(a));
    }
}

TEST(BignumRecord, RoutinesGiveBackTheirTemporaries)
{
    // Takes a temporary and gives it back at once, to learn which record the stack hands out next.
    M_APM top = M_get_stack_var();
    M_restore_stack(1);
    Num a("2"), b("3"), r;
    char text[600];
    m_apm_to_string(text, 10, a);
    m_apm_to_fixpt_string(text, 3, a);
    // The division is tried at a short and a long length, and the results don't matter here, just
    // the temporaries used on the way.
    m_apm_divide(r, 20, a, b);
    m_apm_divide(r, 300, a, b);
    m_apm_reciprocal(r, 300, b);
    m_apm_sqrt(r, 300, a);
    // If a routine had kept a temporary, the stack would now stand further on and hand out another
    // record.
    EXPECT_EQ(top, M_get_stack_var());
    M_restore_stack(1);
}
