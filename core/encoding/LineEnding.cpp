// The line-ending convention of a file's text.
#include "core/encoding/LineEnding.h"

// Counts CRLF, lone CR and lone LF in one pass and returns the mode with the highest count, where
// the order of the tests makes CR win a tie with LF.
int DetectEolMode(const char* bytes, std::size_t size)
{
    std::size_t crlf = 0;
    std::size_t cr = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < size && bytes[i + 1] == '\n') {
                // Steps over the LF too, so "\r\n" is not counted again as a lone LF.
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (bytes[i] == '\n') {
            ++lf;
        }
    }
    if (crlf >= cr && crlf >= lf)
        return EolCrLf;
    if (cr >= crlf && cr >= lf)
        return EolCr;
    return EolLf;
}
