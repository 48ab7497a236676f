#pragma once
// Text (ASCII) frames as a drive writes them, for decoder tests: ":" +
// hex pairs of the body and its LRC + CR LF. The LRC is computed here, apart
// from the code under test; `lrcError` is added to it to spoil a frame.
#include "common/bytes.h"

namespace koriva::test {

inline Bytes AsciiFrameBytes(const Bytes& body, bool lowerCase = false, int lrcError = 0)
{
    uint8_t sum = 0;
    for (uint8_t b : body)
        sum = uint8_t(sum + b);
    Bytes all = body;
    all.push_back(uint8_t(-sum + lrcError));
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    Bytes out{':'};
    for (uint8_t b : all) {
        out.push_back(uint8_t(digits[b >> 4]));
        out.push_back(uint8_t(digits[b & 15]));
    }
    out.push_back('\r');
    out.push_back('\n');
    return out;
}

} // namespace koriva::test
