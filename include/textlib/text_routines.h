/* SPDX-License-Identifier: MIT */
/* Lorvane: string routines for NUL-terminated byte text.
 *
 * Fourteen free functions over caller-owned text: case-insensitive search,
 * in-place removal and replacement, trimming, zero-padded duplication and
 * counting. They keep no state, never throw and never log; every failure is
 * answered through the result alone.
 *
 * Conventions shared by every routine:
 *   - A text is a NUL-terminated array of bytes; lengths, positions and counts
 *     are in bytes. Every byte value from 1 to 255 is an ordinary character:
 *     results do not depend on whether `char` is signed.
 *   - A null text gives a null pointer (or 0 from the routines that return a
 *     number). A null pattern or set has the meaning each routine states.
 *   - Routines that change text do so in place and return their first
 *     argument, so calls nest: _tcstrim(s, set) is
 *     _tcsltrim(_tcsrtrim(s, set), set).
 *   - Case. "Ignoring case" means one of two foldings, as each routine says:
 *       ASCII folding: only 'A'..'Z' match 'a'..'z'; every other byte
 *         matches only itself. Used by _tcsistr, _tcsistrrem, _tcsistrrep.
 *       Code-page lowering: a byte's lowercase form from the platform's case
 *         table. On POSIX systems that table is plain ASCII, so both foldings
 *         agree; the process's C locale is never consulted. On Windows it is
 *         the table of the process's ANSI code page (GetACP), so accented
 *         capitals are lowered too: in windows-1252, _tcsicrem with 0xE0
 *         (a grave) also removes 0xC0 (A grave), which _tcsistr does not
 *         match.
 *         Used by _tcsicrem and _tcsicrep.
 *   - The caller owns every buffer and answers for its size.
 *
 * The header compiles as C99 and as C++; the routines have C linkage.
 */
#ifndef LORVANE_TEXTLIB_TEXT_ROUTINES_H_
#define LORVANE_TEXTLIB_TEXT_ROUTINES_H_

#include <stddef.h>
#include <stdint.h>

#include "textlib/export.h"
#include "textlib/version.h"

/* The routines' names start with an underscore, which clang's
 * -Wreserved-identifier reports at each declaration, in the consumer's build.
 * The names are the interface, so that one warning is silenced for these
 * declarations alone; the consumer's own names are still checked. */
#if defined(__clang__)
#pragma clang diagnostic push
#if __has_warning("-Wreserved-identifier")
#pragma clang diagnostic ignored "-Wreserved-identifier"
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Search and removal -------------------------------------------------- */

/* Finds the first occurrence of `pattern` in `text`, ASCII case folded.
 * Returns a pointer into `text` (writable when `text` is), or null when there
 * is none. A null or empty pattern is found at the start: `text` itself is
 * returned, also when `text` is empty. A null text gives null.
 * Never writes.
 * Example: _tcsistr("The woods", "WOODS") points at "woods". */
LORVANE_API char* _tcsistr(const char* text, const char* pattern);

/* Removes every byte equal to `c` (case kept) from `text`, in place, keeping
 * the order of the others, and returns `text`; null for a null text.
 * Writes the kept bytes and a new terminator from the first byte on; the bytes
 * after the new terminator, up to the old one, keep whatever they held.
 * A zero `c` removes nothing.
 * Example: "The Tent" with 'T' becomes "he ent". */
LORVANE_API char* _tcscrem(char* text, char c);

/* As _tcscrem, removing every byte whose code-page lowercase form equals that
 * of `c`; the kept bytes keep their case. Allocates nothing.
 * Example: "The Tent" with 't' becomes "he en". */
LORVANE_API char* _tcsicrem(char* text, char c);

/* Removes every occurrence of `pattern` (case kept) from `text`, in place, in
 * one left-to-right pass: each occurrence found is cut and the scan resumes
 * right after it, so an occurrence that a cut forms from the bytes around it
 * stays ("aabb" less "ab" is "ab"). Returns `text`; null for a null text.
 * A null or empty pattern, or one that does not occur, leaves every byte as
 * it was. After k cuts of an n-byte pattern from a text of length L, the
 * bytes from the new terminator to the old one hold k copies of the text's
 * last n bytes (its last n - 1 characters and the terminator), exactly as if
 * each cut had moved the whole remainder down. A pattern that lies inside the
 * text is the text's own tail: its first occurrence is cut as such a move
 * would, which leaves the pattern empty, and nothing more is cut. */
LORVANE_API char* _tcsstrrem(char* text, const char* pattern);

/* As _tcsstrrem, with occurrences found as _tcsistr finds them.
 * Example: "aAbB" less "ab" is "aB". */
LORVANE_API char* _tcsistrrem(char* text, const char* pattern);

/* ---- Replacement --------------------------------------------------------- */

/* Replaces, in place, every byte equal to `old_c` (case kept) by `new_c`, up
 * to the terminator `text` had on entry, and returns `text`; null for a null
 * text. A zero `new_c` ends the text at the first replaced byte and still
 * zeroes every later occurrence ("Banana", 'a', 0 leaves "B\0n\0n\0").
 * A zero `old_c` replaces nothing. No other byte is written. */
LORVANE_API char* _tcscrep(char* text, char old_c, char new_c);

/* As _tcscrep, replacing every byte whose code-page lowercase form equals
 * that of `old_c`. `new_c` is written exactly as passed. Allocates nothing.
 * Example: "Banana" with 'B', 'x' becomes "xanana". */
LORVANE_API char* _tcsicrep(char* text, char old_c, char new_c);

/* Replaces every occurrence of `old_s` in `text`, found as _tcsistr finds it
 * and never overlapping ("aaa", "aa" -> "b" gives "ba"), by `new_s` exactly as
 * passed; inserted text is never searched again. `text` is only read.
 *
 * Returns the length R of the result. When `result` is not null and at least
 * one occurrence was found, the result and its terminator (R + 1 bytes) are
 * written to `result`, which must be large enough; it may be `text`'s own
 * buffer, or overlap any argument: everything is read before it is written.
 * Calling order: call with a null `result` to learn R, provide R + 1 bytes,
 * call again.
 *
 * Returns 0, writing nothing, when an argument is null, when `text` or
 * `old_s` is empty, when nothing matched (then `text` itself is the result),
 * when the result's length would not fit in int32_t, or when working memory
 * could not be had. Returns 0 after writing an empty text when the result is
 * empty ("abc", "ABC" -> "").
 * Example: "Tom to TO", "to" -> "X" gives 6 and "Xm X X". */
LORVANE_API int32_t _tcsistrrep(const char* text, const char* old_s, const char* new_s,
                                char* result);

/* ---- Trimming ------------------------------------------------------------ */

/* A set is a text whose bytes are its members, in any order; any byte from 1
 * to 255 can be a member. A null set is the default set: space, tab, line
 * feed and carriage return. An empty set has no members. */

/* Returns a pointer to the first byte of `text` not in `set` (its terminator
 * when every byte is); null for a null text. Never writes. */
LORVANE_API char* _tcsltrim(const char* text, const char* set);

/* Overwrites with zero bytes every trailing byte of `text` that is in `set`,
 * from the last byte back, and returns `text`; null for a null text.
 * A set that lies among those very bytes is taken as it stands before each
 * byte is tested: zeroing one of its bytes ends the set there. */
LORVANE_API char* _tcsrtrim(char* text, const char* set);

/* _tcsltrim(_tcsrtrim(text, set), set): the trailing members are cut in place,
 * the leading ones are skipped by the returned pointer.
 * Example: " a " with the default set points at "a"; the text reads " a". */
LORVANE_API char* _tcstrim(char* text, const char* set);

/* ---- Duplication and counting -------------------------------------------- */

/* Duplicates are buffers on the free store that the caller owns and releases
 * exactly once, with lorvane_free (from C or C++) or, in C++, with delete[].
 * Every byte of a duplicate not covered by the copied text is zero, so the
 * copy is followed by at least 16 zero bytes. */

/* Returns a new buffer of strlen(text) + 16 bytes holding a copy of `text`;
 * null for a null text or when memory is exhausted. */
LORVANE_API char* _tcszdup(const char* text);

/* Returns a new buffer of n + 16 bytes holding the first n bytes of `text`,
 * or all of it when it is shorter; at most n bytes of `text` are read, so it
 * need not be terminated within them. Null for a null text, when n + 16
 * does not fit in size_t, or when memory is exhausted.
 * Example: _tcsnzdup("The woods are lovely", 9) holds "The woods". */
LORVANE_API char* _tcsnzdup(const char* text, size_t n);

/* Returns the number of bytes of `text` equal to `c` (case kept), before the
 * terminator; 0 for a null text or a zero `c`. A count above INT32_MAX is
 * reported as INT32_MAX. */
LORVANE_API int32_t _tcsccnt(const char* text, char c);

/* Releases a buffer returned by _tcszdup or _tcsnzdup; null is ignored. */
LORVANE_API void lorvane_free(char* duplicate);

#ifdef __cplusplus
} /* extern "C" */
#endif

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#endif /* LORVANE_TEXTLIB_TEXT_ROUTINES_H_ */
