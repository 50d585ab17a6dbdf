// LorvaneTest: runs every routine of the library on fixed texts and reports,
// check by check, whether the result was right; then waits for a key.
#include "checks.h"
#include "console.h"
#include "textlib/version.h"

int main() {
    using namespace lorvane::selfcheck;
    prepare_console_output();
    WorkBuffers buffers;
    print("\n=== Testing Lorvane v" LORVANE_RELEASE_STRING " ===\n");
    run_search_removal_checks(buffers);
    run_replacement_checks(buffers);
    run_trimming_checks(buffers);
    run_duplication_counting_checks(buffers);
    print("\nPress any key to continue\n");
    wait_for_key_press();
    return 0;
}
