// Built once for each mode of <tchar.h> (single-byte, _MBCS, _UNICODE), which
// is included first, as a Windows program would: the library's header must
// then compile unchanged, with none of its names taken by a generic-text macro,
// and every routine must still be the library's own.
#include <tchar.h>

#if defined(_tcsistr) || defined(_tcscrem) || defined(_tcsicrem) || defined(_tcsstrrem) ||     \
    defined(_tcsistrrem) || defined(_tcscrep) || defined(_tcsicrep) || defined(_tcsistrrep) || \
    defined(_tcsltrim) || defined(_tcsrtrim) || defined(_tcstrim) || defined(_tcszdup) ||      \
    defined(_tcsnzdup) || defined(_tcsccnt) || defined(lorvane_free)
#error "<tchar.h> defines a macro named like a routine of the library"
#endif

#include <gtest/gtest.h>

#include <type_traits>

#include "textlib/text_routines.h"

namespace {

// The mode really is the one this build asked for.
#if defined(_UNICODE)
static_assert(std::is_same_v<TCHAR, wchar_t>);
#else
static_assert(std::is_same_v<TCHAR, char>);
#endif

TEST(TcharCoexistence, GenericTextMacrosStillWork) {
    const TCHAR text[] = _T("woods");
    EXPECT_EQ(_tcslen(text), 5u);
}

TEST(TcharCoexistence, EveryRoutineIsTheLibrarys) {
    char text[] = "The woods";
    EXPECT_STREQ(_tcsistr(text, "WOODS"), "woods");

    char crem[] = "The Tent";
    EXPECT_STREQ(_tcscrem(crem, 'T'), "he ent");
    char icrem[] = "The Tent";
    EXPECT_STREQ(_tcsicrem(icrem, 't'), "he en");
    char strrem[] = "aabb";
    EXPECT_STREQ(_tcsstrrem(strrem, "ab"), "ab");
    char istrrem[] = "aAbB";
    EXPECT_STREQ(_tcsistrrem(istrrem, "ab"), "aB");

    char crep[] = "Banana";
    EXPECT_STREQ(_tcscrep(crep, 'a', 'o'), "Bonono");
    char icrep[] = "Banana";
    EXPECT_STREQ(_tcsicrep(icrep, 'B', 'x'), "xanana");
    char result[16];
    EXPECT_EQ(_tcsistrrep("Tom to TO", "to", "X", nullptr), 6);
    EXPECT_EQ(_tcsistrrep("Tom to TO", "to", "X", result), 6);
    EXPECT_STREQ(result, "Xm X X");

    EXPECT_STREQ(_tcsltrim(" \ta ", nullptr), "a ");
    char rtrim[] = " a \t";
    EXPECT_STREQ(_tcsrtrim(rtrim, nullptr), " a");
    char trim[] = "xxaxx";
    EXPECT_STREQ(_tcstrim(trim, "x"), "a");

    char* whole = _tcszdup("woods");
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole, "woods");
    lorvane_free(whole);
    char* prefix = _tcsnzdup("The woods are lovely", 9);
    ASSERT_NE(prefix, nullptr);
    EXPECT_STREQ(prefix, "The woods");
    lorvane_free(prefix);
    EXPECT_EQ(_tcsccnt("woods", 'o'), 2);
}

}  // namespace
