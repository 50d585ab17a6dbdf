// Whether this build holds the x86-64 kernel sets: an x86-64 target and a
// compiler that takes instruction sets per function, so the library needs no
// CPU beyond the target's baseline.
#ifndef LORVANE_KERNELS_X86_COMMON_H_
#define LORVANE_KERNELS_X86_COMMON_H_

#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__) && !defined(LORVANE_PORTABLE_ONLY)
#define LORVANE_X86_KERNELS 1
#endif

#endif  // LORVANE_KERNELS_X86_COMMON_H_
