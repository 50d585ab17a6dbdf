// What the program needs of the console, per platform.
#ifndef LORVANE_SELFCHECK_CONSOLE_H_
#define LORVANE_SELFCHECK_CONSOLE_H_

namespace lorvane::selfcheck {

// When standard output is a terminal, makes every print show before it
// returns; a file or pipe stays buffered.
void prepare_console_output();

// Waits for one key press on the terminal, without echo and without Enter,
// and returns at once when there is no terminal to read. Standard input is
// never read.
void wait_for_key_press();

}  // namespace lorvane::selfcheck

#endif  // LORVANE_SELFCHECK_CONSOLE_H_
