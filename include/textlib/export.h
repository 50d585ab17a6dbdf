/* SPDX-License-Identifier: MIT */
/* Marks the routines the library exports. A static build (the default) needs
 * nothing; a shared build exports exactly the marked routines, everything else
 * being hidden. LORVANE_BUILDING_SHARED is set while building the shared
 * library, LORVANE_SHARED by its consumers (the CMake target does both). */
#ifndef LORVANE_TEXTLIB_EXPORT_H_
#define LORVANE_TEXTLIB_EXPORT_H_

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(LORVANE_BUILDING_SHARED)
#define LORVANE_API __declspec(dllexport)
#elif defined(LORVANE_SHARED)
#define LORVANE_API __declspec(dllimport)
#else
#define LORVANE_API
#endif
#elif defined(__GNUC__) && defined(LORVANE_BUILDING_SHARED)
#define LORVANE_API __attribute__((visibility("default")))
#else
#define LORVANE_API
#endif

#endif /* LORVANE_TEXTLIB_EXPORT_H_ */
