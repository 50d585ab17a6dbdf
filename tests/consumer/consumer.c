/* A C99 program using the installed routines as any C consumer would. */
#include <stdio.h>
#include <string.h>

#include "textlib/text_routines.h"

/* Calls routines on literal inputs and compares each result with a literal; a mismatch prints a
   line and raises this count instead of stopping the run, so later checks still happen and the
   exit status is 1 if any failed. */
static int failures = 0;

static void expect_text(const char* what, const char* got, const char* want) {
    /* Null is tested first because strcmp must not receive it; a failed duplicate thus counts as a
       mismatch. */
    if (got == NULL || strcmp(got, want) != 0) {
        printf("FAIL %s: got \"%s\", want \"%s\"\n", what, got ? got : "(null)", want);
        ++failures;
    }
}

int main(void) {
    char text[32] = "The Tent";
    expect_text("_tcsicrem", _tcsicrem(text, 't'), "he en");

    strcpy(text, "  padded\t\n");
    expect_text("_tcstrim", _tcstrim(text, NULL), "padded");

    char result[32];
    const int32_t length = _tcsistrrep("Tom to TO", "to", "X", result);
    if (length != 6) {
        printf("FAIL _tcsistrrep: length %d, want 6\n", (int)length);
        ++failures;
    }
    expect_text("_tcsistrrep", result, "Xm X X");

    char* duplicate = _tcsnzdup("The woods are lovely", 9);
    expect_text("_tcsnzdup", duplicate, "The woods");
    lorvane_free(duplicate);

    expect_text("version", LORVANE_VERSION_STRING, CONSUMER_EXPECTED_VERSION);
    return failures == 0 ? 0 : 1;
}
