// Must not compile: a consumer reaches Lorvane's public headers only, never
// the library's own headers nor its tests'.
#include PRIVATE_HEADER

int main() {
    return 0;
}
