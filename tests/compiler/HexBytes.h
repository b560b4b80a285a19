// Machine code written in the tests as hex text ("DB AF 10 00 00 00"),
// blanks between the bytes optional.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

inline std::vector<uint8_t> HexBytes(const char* hex)
{
    std::vector<uint8_t> out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            p++;
            continue;
        }
        out.push_back((uint8_t)strtol(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return out;
}
