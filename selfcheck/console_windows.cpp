// The console on Windows: the runtime's _getch reads one key from the console
// input device with line input, echo and processed input switched off.
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "console.h"

namespace lorvane::selfcheck {

namespace {

// True when the process has a console input device for _getch to read. The
// runtime documents nothing of _getch without a console, so the wait asks
// first instead of relying on it to return.
bool console_input_available() {
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode;
    const bool is_console = GetConsoleMode(input, &mode) != 0;
    CloseHandle(input);
    return is_console;
}

}  // namespace

void prepare_console_output() {
    if (_isatty(_fileno(stdout)) != 0) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
}

void wait_for_key_press() {
    std::fflush(stdout);
    if (console_input_available()) {
        // The key's value is ignored; an extended key's second code stays unread.
        _getch();
    }
}

}  // namespace lorvane::selfcheck
