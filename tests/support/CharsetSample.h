// Test text in a character set, made with iconv from UTF-8.
#pragma once

#include "core/encoding/IconvDescriptor.h"

#include <gtest/gtest.h>
#include <string>

// Converts UTF-8 text to the given character set for test files, reporting an unknown set or a
// failed conversion as a test failure.
inline std::string InCharset(const std::string& utf8, const char* charset)
{
    IconvDescriptor cd(charset, "UTF-8");
    EXPECT_TRUE(cd.IsOpen()) << charset;
    // Four bytes per input byte and 16 spare leave room for shift sequences.
    std::string out(utf8.size() * 4 + 16, '\0');
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    EXPECT_TRUE(cd.Convert(&in, &inLeft, &outPtr, &outLeft)) << charset;
    cd.Flush(&outPtr, &outLeft);
    out.resize(out.size() - outLeft);
    return out;
}
