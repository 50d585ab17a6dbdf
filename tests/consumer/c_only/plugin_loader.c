/* Loads the plugin given as the only argument and calls its entry point. */
#include <dlfcn.h>
#include <stdio.h>

typedef int count_trimmed_fn(const char* text, char c);

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <plugin>\n", argv[0]);
        return 2;
    }
    void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (plugin == NULL) {
        fprintf(stderr, "FAIL dlopen: %s\n", dlerror());
        return 1;
    }
    int failures = 0;
    count_trimmed_fn* count_trimmed = NULL;
    /* A data pointer to a function pointer, as POSIX allows for dlsym. */
    *(void**)&count_trimmed = dlsym(plugin, "consumer_plugin_count_trimmed");
    if (count_trimmed == NULL) {
        fprintf(stderr, "FAIL entry point: %s\n", dlerror());
        ++failures;
    } else {
        const int count = count_trimmed("  banana \t\n", 'a');
        if (count != 3) {
            fprintf(stderr, "FAIL count_trimmed: %d, want 3\n", count);
            ++failures;
        }
    }
    dlclose(plugin);
    return failures == 0 ? 0 : 1;
}
