/* Every public header and every routine, compiled (never run) as C and as C++
 * under the strictest warning sets a consumer may build with. It includes the
 * headers through a plain -I path, as a vendored copy is seen, and names no
 * reserved identifier of its own. */
#include "textlib/text_routines.h"

#include "textlib/export.h"
#include "textlib/version.h"

int main(void) {
    char text[64] = "  The Tent  ";
    char result[64];
    const char* found = _tcsistr(text, "TENT");
    int32_t total = _tcsistrrep(text, "t", "d", result);
    char* duplicate = _tcszdup(_tcstrim(text, " \t"));
    char* prefix = _tcsnzdup(_tcsltrim(text, " "), 3);

    _tcscrem(text, 'T');
    _tcsicrem(text, 'e');
    _tcsstrrem(text, "nt");
    _tcsistrrem(text, "NT");
    _tcscrep(text, 'h', 'H');
    _tcsicrep(text, 'H', 'x');
    _tcsrtrim(text, "x");
    total += _tcsccnt(duplicate, 'e') + LORVANE_VERSION_MAJOR;
    lorvane_free(duplicate);
    lorvane_free(prefix);
    return found && total > 0 ? 0 : 1;
}
