/* A plugin that carries the static library inside it and exports one entry
 * point of its own. */
#include <string.h>

#include "textlib/text_routines.h"

#if defined(__GNUC__)
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define PLUGIN_EXPORT
#endif

/* Trims `text` (at most 63 bytes are used) and returns how many times `c`
 * occurs in what is left; -1 when the library gives no answer. */
PLUGIN_EXPORT int consumer_plugin_count_trimmed(const char* text, char c);

int consumer_plugin_count_trimmed(const char* text, char c) {
    char buffer[64];
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    char* duplicate = _tcszdup(_tcstrim(buffer, NULL));
    if (duplicate == NULL) {
        return -1;
    }
    const int count = (int)_tcsccnt(duplicate, c);
    lorvane_free(duplicate);
    return count;
}
