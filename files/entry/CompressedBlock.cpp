// Compressed entries with the installed zlib; the sextet order is the
// reverse of RFC 4648's, so the standard encoders and decoders cannot be
// used.
#include "files/entry/CompressedBlock.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zlib.h>

namespace {

// Converts an entry's body to its compressed "::" text and back. EncodeCompressedBlock deflates
// the body, puts its length in four bytes before the stream, turns both into sextets and wraps the
// lines. DecodeCompressedBlock undoes this: it drops blanks, decodes the sextets, steps over the
// four length bytes and leaves the rest to InflateText, which enforces the size limits and ends
// the text with a closing brace. HoldsUnmarkedBlock decodes just the first eight sextets to
// recognise a body without its "::".
int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Indexed by sextet value, so its order has to stay the inverse of SextetOf.
const char kSextets[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The first byte fills the lowest bits and the lowest sextet is written first: bytes 1, 0, 0 give
// "BAAA", where standard base64 gives "AQAA". A last group of n bytes needs n + 1 sextets and is
// padded with '=', so a single byte 1 becomes "BA==".
std::string EncodeBase64(const unsigned char* data, size_t length)
{
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        size_t n = length - i < 3 ? length - i : 3;
        unsigned long v = 0;
        for (size_t k = 0; k < n; k++)
            v |= (unsigned long)data[i + k] << (8 * k);
        for (size_t k = 0; k < 4; k++)
            out += k <= n ? kSextets[(v >> (6 * k)) & 63] : '=';
    }
    return out;
}

bool StartsWithReset(const std::string& text, size_t at)
{
    return text.size() - at >= 5 && _strnicmp(text.c_str() + at, "reset", 5) == 0;
}

}  // namespace

int DecodeBase64(const char* text, unsigned char* out)
{
    size_t length = strlen(text);
    if (length % 4 != 0)
        return -1;
    int written = 0;
    for (size_t g = 0; g < length; g += 4) {
        unsigned long v = 0;
        int n = 3;
        for (int k = 0; k < 4; k++) {
            char c = text[g + k];
            int s = 0;
            if (c == '=') {
                n--;
            } else {
                s = SextetOf(c);
                if (s < 0)
                    return -1;
            }
            // An '=' adds zero bits here and lowers n, the number of bytes this group yields.
            v |= (unsigned long)s << (6 * k);
        }
        out[written++] = (unsigned char)(v & 0xFF);
        if (n > 1)
            out[written++] = (unsigned char)((v >> 8) & 0xFF);
        if (n > 2)
            out[written++] = (unsigned char)((v >> 16) & 0xFF);
    }
    out[written] = 0;
    return written;
}

bool HoldsUnmarkedBlock(const char* text)
{
    std::string sextets;
    size_t padding = 0;
    for (const char* p = text; *p != 0 && *p != '}'; p++) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            continue;
        // After the first '=' nothing but '=' and blanks may follow, so an item such as
        // "key=value" is turned down at its 'v'.
        if (*p == '=')
            padding++;
        else if (padding > 0 || SextetOf(*p) < 0)
            return false;
        sextets += *p;
    }
    // The four bytes of the length and zlib's two header bytes: the method
    // (8, deflate) and a check that makes the pair a multiple of 31.
    if (padding > 2 || sextets.size() % 4 != 0 || sextets.size() < 8)
        return false;
    // Eight sextets make six bytes, and DecodeBase64 adds a NUL, hence seven; a count other than
    // six means padding came too early.
    unsigned char head[7];
    if (DecodeBase64(sextets.substr(0, 8).c_str(), head) != 6)
        return false;
    return (head[4] & 0x0F) == 8 && (head[4] >> 4) <= 7 && (head[4] * 256 + head[5]) % 31 == 0;
}

char* InflateText(const unsigned char* data, int length, bool* tooLarge, size_t* budget, size_t* nulBytes)
{
    if (nulBytes)
        *nulBytes = 0;
    if (tooLarge)
        *tooLarge = false;
    const size_t limit = budget && *budget < MAX_INFLATED_BYTES ? *budget : (size_t)MAX_INFLATED_BYTES;
    z_stream stream;
    memset(&stream, 0, sizeof stream);
    if (length < 0 || inflateInit(&stream) != Z_OK)
        return NULL;
    std::vector<unsigned char> output;
    output.reserve(5000);
    unsigned char window[500];
    int consumed = 0;
    bool failed = false;
    bool ended = false;
    while (!ended && !failed && consumed < length) {
        int offer = length - consumed < 500 ? length - consumed : 500;
        stream.next_in = const_cast<unsigned char*>(data + consumed);
        stream.avail_in = (uInt)offer;
        // Drain the window until this piece of input is used up.
        while (!ended && !failed && (stream.avail_in > 0 || stream.avail_out == 0)) {
            // A full window may leave output pending although the input is used up, so inflate is
            // called again; a Z_BUF_ERROR then means only that nothing was left.
            stream.next_out = window;
            stream.avail_out = sizeof window;
            int result = inflate(&stream, Z_NO_FLUSH);
            output.insert(output.end(), window, window + (sizeof window - stream.avail_out));
            // Tested after every window, so output grows past the limit by at most 500 bytes
            // before the loop stops.
            if (output.size() > limit) {
                if (tooLarge)
                    *tooLarge = true;
                failed = true;
            } else if (result == Z_STREAM_END) {
                ended = true;
            } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
                failed = true;
            }
        }
        consumed += offer - (int)stream.avail_in;
    }
    // inflateEnd stands first in the condition so that zlib's state is released on failure too.
    if (inflateEnd(&stream) != Z_OK || failed)
        return NULL;
    // A stream cut short (truncated input) has no end mark: refuse it rather
    // than hand on a partial body.
    if (!ended)
        return NULL;
    char* text = (char*)malloc(output.size() + 4);
    if (text == NULL)
        return NULL;
    // Only a body that is handed back is charged; its size is within limit, so the unsigned budget
    // cannot wrap below zero.
    if (budget)
        *budget -= output.size();
    memcpy(text, output.data(), output.size());
    // The four bytes are CR, LF, '}' and the literal's NUL; the loop below stops before them, so
    // the terminator survives.
    memcpy(text + output.size(), "\r\n}", 4);
    for (size_t i = 0; i < output.size(); i++) {
        if (text[i] == 0) {
            text[i] = ' ';
            if (nulBytes)
                ++*nulBytes;
        }
    }
    return text;
}

char* DecodeCompressedBlock(const char* text, bool* tooLarge, size_t* budget, size_t* nulBytes)
{
    // Cleared here as well as in InflateText, because text that does not decode returns before
    // that call.
    if (tooLarge)
        *tooLarge = false;
    if (nulBytes)
        *nulBytes = 0;
    const char* p = text;
    for (int i = 0; i < 2 && *p == ':'; i++)
        p++;
    const char* close = strchr(p, '}');
    size_t length = close != NULL ? (size_t)(close - p) : strlen(p);
    std::string sextets;
    sextets.reserve(length);
    for (size_t i = 0; i < length; i++) {
        char c = p[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            sextets += c;
    }
    std::vector<unsigned char> bytes(sextets.size() + 4);
    int count = DecodeBase64(sextets.c_str(), bytes.data());
    // Covers both the -1 of malformed text and a result too short for the length bytes.
    if (count < 4)
        return NULL;
    return InflateText(bytes.data() + 4, count - 4, tooLarge, budget, nulBytes);
}

std::string EncodeCompressedBlock(const std::string& text)
{
    // compressBound gives the worst case, so one compress2 call has room enough; packed then
    // shrinks to the real size.
    uLong bound = compressBound((uLong)text.size());
    std::vector<unsigned char> bytes(4 + bound);
    for (int k = 0; k < 4; k++)
        bytes[k] = (unsigned char)((text.size() >> (8 * k)) & 0xFF);
    uLongf packed = bound;
    if (compress2(bytes.data() + 4, &packed, (const Bytef*)text.data(), (uLong)text.size(), 9) != Z_OK)
        return std::string();
    std::string sextets = EncodeBase64(bytes.data(), 4 + packed);
    // Lines are cut between groups of four sextets, so each line decodes on
    // its own terms; a line that would start with "reset" starts a group
    // earlier instead.
    std::string out = "::";
    for (size_t at = 0; at < sextets.size();) {
        size_t next = at + 64 < sextets.size() ? at + 64 : sextets.size();
        // With "reset" at position 64 the first line ends at 60, and the word moves to the fifth
        // character of the next line. Steps of four keep groups whole, and next > at + 4 leaves at
        // least one group per line, so the outer loop advances.
        while (next < sextets.size() && next > at + 4 && StartsWithReset(sextets, next))
            next -= 4;
        if (at > 0)
            out += "\n  ";
        out.append(sextets, at, next - at);
        at = next;
    }
    return out;
}
