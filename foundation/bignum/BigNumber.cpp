/*
 * Gives a decimal library's reference-counted records the behaviour of ordinary values. A
 * constructor either starts a fresh record or adds a count to a shared one; assigning a number or
 * text detaches before it writes, while arithmetic fills a new record and hands it over through
 * the Adopt constructor. Reference counts change only inside a Locked scope. Text output takes two
 * steps, FormatBigNumberSize for the buffer length and then FormatBigNumber to fill it, and
 * ToExtended builds its result from that text.
 */
#include "foundation/bignum/BigNumber.h"

#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

// Holds the library lock for a scope, so early returns such as the one in Read release it too.
// Copying is deleted because a copy would leave the lock twice for one enter. Scopes nest: the
// assignments hold one while Detach takes another, so the lock has to be re-entrant.
struct Locked {
    Locked() { m_apm_enter(); }
    ~Locked() { m_apm_leave(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Drops one reference; the record is freed with the last one. Lock held.
void Release(M_APM record)
{
    if (--record->refCount == 0)
        m_apm_free(record);
}

int Larger(int a, int b)
{
    return a > b ? a : b;
}

// Accumulates the fixed-point text digit by digit. Kept out of line so that
// it runs entirely between the control-word changes of the caller.
__attribute__((noinline)) long double AccumulateDigits(const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        p++;
    }
    // For "-12.05" the integer loop gives 1, then 12; the fraction loop skips the 0 but still
    // raises power to 100, adds 5 / 100, and the sign is applied last.
    long double value = 0.0L;
    for (; *p >= '0' && *p <= '9'; p++)
        value = value * 10.0L + (long double)(*p - '0');
    if (*p == '.') {
        long double power = 1.0L;
        for (p++; *p >= '0' && *p <= '9'; p++) {
            power *= 10.0L;
            if (*p != '0')
                value += (long double)(*p - '0') / power;
        }
    }
    return negative ? -value : value;
}

} // namespace

BigNumber::BigNumber()
{
    Locked lock;
    m_value = m_apm_init();
}

BigNumber::BigNumber(const BigNumber& other)
{
    Locked lock;
    m_value = other.m_value;
    m_value->refCount++;
}

// Null text leaves the fresh record untouched, so the value is zero.
BigNumber::BigNumber(const char* text)
{
    Locked lock;
    m_value = m_apm_init();
    if (text)
        m_apm_set_string(m_value, text);
}

BigNumber::BigNumber(int value)
{
    Locked lock;
    m_value = m_apm_init();
    m_apm_set_long(m_value, value);
}

BigNumber::BigNumber(double value)
{
    Locked lock;
    m_value = m_apm_init();
    m_apm_set_double(m_value, value);
}

// The count goes up and down again, so the record keeps the single reference it was made with and
// this object now owns it. The caller must not free the record afterwards.
BigNumber::BigNumber(M_APM fresh, Adopt)
{
    Locked lock;
    m_value = fresh;
    m_value->refCount++;   // the result's reference
    m_value->refCount--;   // the maker's local reference
}

BigNumber::~BigNumber()
{
    {
        Locked lock;
        Release(m_value);
    }
    m_value = nullptr;
}

BigNumber& BigNumber::operator=(const BigNumber& other)
{
    // The new reference is taken before the old one is dropped. In a self-assignment with count 1
    // the count goes to 2 and back to 1; releasing first would free the record still in use.
    Locked lock;
    other.m_value->refCount++;
    M_APM old = m_value;
    m_value = other.m_value;
    Release(old);
    return *this;
}

void BigNumber::Detach()
{
    Locked lock;
    // A count of 1 means nobody else sees the record, so it can be written in place. Otherwise the
    // other owners keep the old record with one reference fewer, and this object goes on with a
    // copy.
    if (m_value->refCount != 1) {
        M_APM own = m_apm_init();
        m_apm_copy(own, m_value);
        Release(m_value);
        m_value = own;
    }
}

BigNumber& BigNumber::operator=(double value)
{
    Locked lock;
    Detach();
    m_apm_set_double(m_value, value);
    return *this;
}

BigNumber& BigNumber::operator=(int value)
{
    Locked lock;
    // Without this, writing the number would also change every BigNumber that shares the record.
    Detach();
    m_apm_set_long(m_value, value);
    return *this;
}

BigNumber& BigNumber::operator=(const char* text)
{
    Locked lock;
    Detach();
    m_apm_set_string(m_value, text ? text : "");
    return *this;
}

bool BigNumber::Read(const char* text)
{
    Locked lock;
    // Parsing goes into a separate record, so a failure only has to free that one. On success the
    // old record is released rather than written, which is why no Detach is needed.
    M_APM read = m_apm_init();
    if (!m_apm_read_string(read, text)) {
        m_apm_free(read);
        return false;
    }
    Release(m_value);
    m_value = read;
    return true;
}

BigNumber operator+(const BigNumber& a, const BigNumber& b)
{
    M_APM r = m_apm_init_mt();
    m_apm_add_mt(r, a.Handle(), b.Handle());
    return BigNumber(r, BigNumber::Adopt());
}

BigNumber operator-(const BigNumber& a, const BigNumber& b)
{
    M_APM r = m_apm_init_mt();
    m_apm_subtract_mt(r, a.Handle(), b.Handle());
    return BigNumber(r, BigNumber::Adopt());
}

BigNumber operator*(const BigNumber& a, const BigNumber& b)
{
    M_APM r = m_apm_init_mt();
    m_apm_multiply_mt(r, a.Handle(), b.Handle());
    return BigNumber(r, BigNumber::Adopt());
}

BigNumber BigNumber::Divide(const BigNumber& b, int digits) const
{
    M_APM r = m_apm_init_mt();
    m_apm_divide_mt(r, digits, m_value, b.m_value);
    return BigNumber(r, Adopt());
}

BigNumber operator/(const BigNumber& a, const BigNumber& b)
{
    int places;
    {
        // The lock covers only the reading of the three figures and is released before Divide
        // runs. With operands of 3 and 50 digits and a default precision of 30, the quotient gets
        // 50 places.
        Locked lock;
        places = Larger(Larger(m_apm_significant_digits(a.Handle()), m_apm_cpp_get_precision()),
                        m_apm_significant_digits(b.Handle()));
    }
    return a.Divide(b, places);
}

// The quotient is complete in its own record before the assignment drops the old one, so b may be
// this same object, and other holders of the old record keep their value. The other compound
// operators work the same way.
BigNumber& BigNumber::operator/=(const BigNumber& b)
{
    *this = *this / b;
    return *this;
}

BigNumber& BigNumber::operator-=(const BigNumber& b)
{
    *this = *this - b;
    return *this;
}

BigNumber& BigNumber::operator+=(const BigNumber& b)
{
    *this = *this + b;
    return *this;
}

BigNumber& BigNumber::operator*=(const BigNumber& b)
{
    *this = *this * b;
    return *this;
}

BigNumber BigNumber::Abs() const
{
    M_APM r = m_apm_init_mt();
    m_apm_absolute_value_mt(r, m_value);
    return BigNumber(r, Adopt());
}

BigNumber BigNumber::Neg() const
{
    M_APM r = m_apm_init_mt();
    m_apm_negate_mt(r, m_value);
    return BigNumber(r, Adopt());
}

BigNumber BigNumber::operator-() const
{
    return Neg();
}

BigNumber BigNumber::Sqrt(int digits) const
{
    M_APM r = m_apm_init_mt();
    m_apm_sqrt_mt(r, digits, m_value);
    return BigNumber(r, Adopt());
}

BigNumber BigNumber::Sqrt() const
{
    return Sqrt(Larger(SignificantDigits(), m_apm_cpp_get_precision()));
}

BigNumber BigNumber::Round(int digits) const
{
    M_APM r = m_apm_init_mt();
    m_apm_round_mt(r, digits, m_value);
    return BigNumber(r, Adopt());
}

bool BigNumber::operator>(const BigNumber& b) const
{
    // The ordering operators test for exactly 1 and -1, so they rely on the comparison returning
    // just -1, 0 or 1.
    return m_apm_compare_mt(m_value, b.m_value) == 1;
}

bool BigNumber::operator<(const BigNumber& b) const
{
    return m_apm_compare_mt(m_value, b.m_value) == -1;
}

bool BigNumber::operator==(const BigNumber& b) const
{
    return m_apm_compare_mt(m_value, b.m_value) == 0;
}

bool BigNumber::operator!=(const BigNumber& b) const
{
    return m_apm_compare_mt(m_value, b.m_value) != 0;
}

int BigNumber::Sign() const
{
    Locked lock;
    return m_apm_sign(m_value);
}

int BigNumber::SignificantDigits() const
{
    Locked lock;
    return m_apm_significant_digits(m_value);
}

double BigNumber::ToDouble() const
{
    char text[128];
    m_apm_to_string_mt(text, 80, m_value);
    // Stays 0 if sscanf finds no number in the text.
    double value = 0.0;
    sscanf(text, "%lf", &value);
    return value;
}

void BigNumber::ToExtended(void* out) const
{
    // FormatBigNumber is called without a buffer size and so writes unbounded; the size must be
    // computed for the same value and the same 40 places.
    std::vector<char> text(FormatBigNumberSize(*this, 40));
    FormatBigNumber(*this, text.data(), 40);

    // Accumulate at 64-bit precision, then restore the caller's control word.
    unsigned short saved, extended;
    __asm__ __volatile__("fnstcw %0" : "=m"(saved));
    // Setting both precision-control bits of the x87 control word selects the 64-bit significand;
    // the rounding mode and exception masks stay as the caller had them.
    extended = (unsigned short)(saved | 0x0300);
    __asm__ __volatile__("fldcw %0" : : "m"(extended));
    long double value = AccumulateDigits(text.data());
    __asm__ __volatile__("fldcw %0" : : "m"(saved));
    // An x87 extended value occupies ten bytes; the padding a long double may have after them is
    // not written, so out needs room for ten only.
    memcpy(out, &value, 10);
}

long double BigNumber::ToExtended() const
{
    long double value = 0.0L;
    ToExtended(&value);
    return value;
}

int FormatBigNumberSize(const BigNumber& value, int digits)
{
    // The exponent is read straight from the record, so the lock is held for that read.
    m_apm_enter();
    M_APM h = value.Handle();
    // The rounded value has at most digits + 1 digits and its exponent can
    // rise by one.
    long long exponent = h->exponent;
    m_apm_leave();
    if (digits < 0)
        digits = 0;
    // With exponent 3 and 40 digits this gives 4 integer digits and 38 decimals, 50 characters
    // with the 8 spare ones. With exponent -5 it gives 1 and 46, so 55, because the leading zeros
    // after the point need room too.
    long long integerDigits = exponent + 1 > 1 ? exponent + 1 : 1;
    long long decimals = (long long)digits + 1 - exponent;
    if (decimals < 1)
        decimals = 1;
    // Summed in long long so that a huge exponent cannot overflow before the total is capped to
    // fit an int.
    long long total = integerDigits + decimals + 8;
    return total > 0x7FFFFFF0 ? 0x7FFFFFF0 : (int)total;
}

void FormatBigNumber(BigNumber value, char* buffer, int digits, int bufferSize)
{
    BigNumber rounded = value.Round(digits);
    // Without a size the caller vouches that buffer holds at least FormatBigNumberSize(value,
    // digits) characters.
    if (bufferSize <= 0) {
        m_apm_to_fixpt_string_mt(buffer, -1, rounded.Handle());
        return;
    }
    std::vector<char> text(FormatBigNumberSize(value, digits));
    m_apm_to_fixpt_string_mt(text.data(), -1, rounded.Handle());
    // strncpy adds no terminator when it cuts, hence the explicit one. With bufferSize 5,
    // "123.456" becomes "123.".
    strncpy(buffer, text.data(), bufferSize - 1);
    buffer[bufferSize - 1] = '\0';
}

// Clearing each entry makes a second call on the same array harmless; a null array or a length of
// 0 does nothing.
void FreeBigNumberArray(M_APM* handles, int length)
{
    if (!handles)
        return;
    for (int i = 0; i < length; i++) {
        if (handles[i]) {
            m_apm_free_mt(handles[i]);
            handles[i] = nullptr;
        }
    }
}
