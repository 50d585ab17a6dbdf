// Every vector kernel set against the portable one: each routine on the same
// text placed at every alignment within a 64-byte line, and with the text's
// first byte or its terminator against a page no access is allowed to.
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/guarded_buffer.h"
#include "support/kernel_sets.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::KernelSetInfo;
using lorvane::testing::KernelSetScope;

// What a routine gave: its answer (a position in the text, a number or the
// bytes of a duplicate), and the bytes of the whole buffer the text sits in.
struct Outcome {
    std::string answer;
    std::string buffer;

    bool operator==(const Outcome& other) const {
        return answer == other.answer && buffer == other.buffer;
    }
};

std::string position_in(const char* text, const char* p) {
    return p == nullptr ? "null" : std::to_string(p - text);
}

std::string duplicate_bytes(char* copy, std::size_t size) {
    if (copy == nullptr) {
        return "null";
    }
    std::string bytes(copy, size);
    lorvane_free(copy);
    return bytes;
}

// A routine applied to `text` with arguments drawn from `pattern`, a string
// that is often part of the text.
struct Routine {
    const char* name;
    std::function<std::string(char* text, const std::string& pattern)> run;
};

const std::vector<Routine>& routines() {
    static const std::vector<Routine> kRoutines = {
        {"_tcsistr",
         [](char* t, const std::string& p) { return position_in(t, _tcsistr(t, p.c_str())); }},
        {"_tcscrem",
         [](char* t, const std::string& p) { return position_in(t, _tcscrem(t, p[0])); }},
        {"_tcsicrem",
         [](char* t, const std::string& p) { return position_in(t, _tcsicrem(t, p[0])); }},
        {"_tcsstrrem",
         [](char* t, const std::string& p) { return position_in(t, _tcsstrrem(t, p.c_str())); }},
        {"_tcsistrrem",
         [](char* t, const std::string& p) { return position_in(t, _tcsistrrem(t, p.c_str())); }},
        {"_tcscrep",
         [](char* t, const std::string& p) { return position_in(t, _tcscrep(t, p[0], 'Z')); }},
        {"_tcscrep zero",
         [](char* t, const std::string& p) { return position_in(t, _tcscrep(t, p[0], '\0')); }},
        {"_tcsicrep",
         [](char* t, const std::string& p) { return position_in(t, _tcsicrep(t, p[0], 'q')); }},
        {"_tcsistrrep",
         [](char* t, const std::string& p) {
             const int32_t size = _tcsistrrep(t, p.c_str(), "<>", nullptr);
             std::string out(static_cast<std::size_t>(size) + 1, '\x7f');
             const int32_t again = _tcsistrrep(t, p.c_str(), "<>", &out[0]);
             return std::to_string(size) + "/" + std::to_string(again) + ":" + out;
         }},
        {"_tcsltrim",
         [](char* t, const std::string& p) { return position_in(t, _tcsltrim(t, p.c_str())); }},
        {"_tcsrtrim",
         [](char* t, const std::string& p) { return position_in(t, _tcsrtrim(t, p.c_str())); }},
        {"_tcsrtrim default",
         [](char* t, const std::string&) { return position_in(t, _tcsrtrim(t, nullptr)); }},
        {"_tcstrim",
         [](char* t, const std::string& p) { return position_in(t, _tcstrim(t, p.c_str())); }},
        {"_tcszdup",
         [](char* t, const std::string&) {
             return duplicate_bytes(_tcszdup(t), std::strlen(t) + 16);
         }},
        {"_tcsnzdup",
         [](char* t, const std::string& p) {
             return duplicate_bytes(_tcsnzdup(t, p.size() * 7), p.size() * 7 + 16);
         }},
        {"_tcsccnt",
         [](char* t, const std::string& p) { return std::to_string(_tcsccnt(t, p[0])); }},
    };
    return kRoutines;
}

// Texts of a small alphabet, so that bytes, cases and patterns meet often.
std::string random_text(std::mt19937& random, std::size_t length) {
    static const char kAlphabet[] = "aAaabBzZ eE\t\n\r.\xC9\xE9\x80\xFF";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string text(length, ' ');
    for (char& c : text) {
        c = kAlphabet[pick(random)];
    }
    return text;
}

std::string pattern_from(std::mt19937& random, const std::string& text) {
    if (text.empty()) {
        return "a";
    }
    const std::size_t start =
        std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 6)(random);
    return text.substr(start, size);
}

// Runs `routine` on `text` copied into `buffer` at `offset`, the rest of
// `buffer` being filler that a wrong kernel would change or report.
Outcome run_at(const Routine& routine, char* buffer, std::size_t buffer_size, std::size_t offset,
               const std::string& text, const std::string& pattern) {
    std::memset(buffer, 'x', buffer_size);
    std::memcpy(buffer + offset, text.c_str(), text.size() + 1);
    Outcome outcome;
    outcome.answer = routine.run(buffer + offset, pattern);
    outcome.buffer.assign(buffer, buffer_size);
    return outcome;
}

class KernelsTest : public ::testing::TestWithParam<const KernelSetInfo*> {
  protected:
    // The outcome of `routine` under the portable set and under the set
    // under test.
    template <typename Run>
    void expect_same(const Run& run, const std::string& context) {
        const Outcome expected = [&] {
            KernelSetScope portable(lorvane::kernels::kPortableSet);
            return run();
        }();
        KernelSetScope tested(*GetParam());
        const Outcome actual = run();
        EXPECT_TRUE(expected == actual) << context << "\n expected answer: " << expected.answer
                                        << "\n actual answer:   " << actual.answer;
    }

    // The same with the text's first byte right after a page no access is
    // allowed to, and with its terminator right before one.
    void expect_same_at_page_edges(const Routine& routine,
                                   const lorvane::testing::GuardedBuffer& guarded,
                                   const std::string& text, const std::string& pattern,
                                   const std::string& context) {
        for (const std::size_t offset : {std::size_t{0}, guarded.capacity() - text.size() - 1}) {
            expect_same(
                [&] {
                    return run_at(routine, guarded.begin(), guarded.capacity(), offset, text,
                                  pattern);
                },
                context + (offset == 0 ? " at the page start" : " ending at the page end"));
        }
    }
};

TEST_P(KernelsTest, EveryAlignmentMatchesPortable) {
    std::mt19937 random(7);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {127, 128, 129, 300, 1000});
    constexpr std::size_t kBuffer = 1200;
    alignas(64) static char buffer[kBuffer];
    for (const std::size_t n : lengths) {
        const std::string text = random_text(random, n);
        const std::string pattern = pattern_from(random, text);
        for (std::size_t offset = 0; offset < 64; ++offset) {
            for (const Routine& routine : routines()) {
                expect_same([&] { return run_at(routine, buffer, kBuffer, offset, text, pattern); },
                            std::string(routine.name) + " length " + std::to_string(n) +
                                " offset " + std::to_string(offset) + " pattern '" + pattern + "'");
            }
        }
    }
}

// Texts long enough for the counters and the search's fallback to come into
// play: every byte a match, one repeated letter with a pattern that ends in
// another one, and English-like words.
TEST_P(KernelsTest, LongTextsMatchPortable) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(20000, 'a'), "a"},
        {std::string(20000, 'a'), "aaaaaaaab"},
        {std::string(9000, 'a') + "b" + std::string(9000, 'A'), "AAAAAAAAAAAAAAAAb"},
        {std::string(10000, ' ') + "x" + std::string(9000, ' '), " "},
        {[] {
             std::string t;
             for (int i = 0; i < 3000; ++i) {
                 t += "The woods are lovely, dark and deep. ";
             }
             return t;
         }(),
         "DEEP"},
    };
    for (const auto& text_and_pattern : cases) {
        const std::string& text = text_and_pattern.first;
        const std::string& pattern = text_and_pattern.second;
        std::vector<char> buffer(text.size() + 128);
        for (const std::size_t offset : {0, 1, 31, 33}) {
            for (const Routine& routine : routines()) {
                expect_same(
                    [&] {
                        return run_at(routine, buffer.data(), buffer.size(), offset, text, pattern);
                    },
                    std::string(routine.name) + " long text, pattern '" + pattern + "' offset " +
                        std::to_string(offset));
            }
        }
    }
}

// Occurrences of patterns of 1 to 17 bytes packed close, so the removals cut
// them block by block: some end where the next begins, some straddle two
// blocks, some overlap (patterns of one letter, or of a repeated pair), and
// the case of their letters varies. The text lies at every alignment within a
// 64-byte line, and against a page no access is allowed to.
std::string dense_text(std::mt19937& random, const std::string& pattern, std::size_t length) {
    std::uniform_int_distribution<int> coin(0, 99);
    std::string text;
    while (text.size() < length) {
        if (coin(random) < 70) {
            for (const char c : pattern) {
                const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
                text += letter && coin(random) < 30 ? static_cast<char>(c ^ 0x20) : c;
            }
        } else {
            text += pattern[static_cast<std::size_t>(coin(random)) % pattern.size()];
        }
    }
    text.resize(length);
    return text;
}

TEST_P(KernelsTest, DenseOccurrencesMatchPortable) {
    std::mt19937 random(13);
    const std::string pieces = "abAB.\xE9";
    std::vector<std::string> patterns = {"a", "aa", "aaaa", "abab", "abababab", "aAaAaAaAaAaAaAaA"};
    for (std::size_t n = 1; n <= 17; ++n) {
        std::string pattern;
        for (std::size_t i = 0; i < n; ++i) {
            pattern += pieces[static_cast<std::size_t>(random()) % pieces.size()];
        }
        patterns.push_back(pattern);
    }
    std::vector<const Routine*> removals;
    for (const Routine& routine : routines()) {
        if (std::string(routine.name).find("strrem") != std::string::npos) {
            removals.push_back(&routine);
        }
    }
    constexpr std::size_t kBuffer = 1200;
    alignas(64) static char buffer[kBuffer];
    lorvane::testing::GuardedBuffer guarded(4096);
    for (const std::string& pattern : patterns) {
        const std::string text = dense_text(random, pattern, 1000 + pattern.size() % 7);
        for (const Routine* routine : removals) {
            const std::string context =
                std::string(routine->name) + " dense text, pattern '" + pattern + "'";
            for (std::size_t offset = 0; offset < 64; ++offset) {
                expect_same(
                    [&] { return run_at(*routine, buffer, kBuffer, offset, text, pattern); },
                    context + " offset " + std::to_string(offset));
            }
            expect_same_at_page_edges(*routine, guarded, text, pattern, context);
        }
    }
}

// Texts on which the candidate filter stops paying, so that the search falls
// back to Two-Way: each position passes the filter and its verification runs
// long before it fails. What every kernel set finds must be what a naive
// search finds, with case folded and kept.
const char* naive_search(const char* text, const std::string& pattern, bool folded) {
    const auto equal = [folded](char a, char b) {
        const auto fold = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
        };
        return folded ? fold(a) == fold(b) : a == b;
    };
    for (const char* p = text; *p != '\0'; ++p) {
        std::size_t i = 0;
        while (i < pattern.size() && p[i] != '\0' && equal(p[i], pattern[i])) {
            ++i;
        }
        if (i == pattern.size()) {
            return p;
        }
    }
    return nullptr;
}

// The text less every occurrence, case kept, each search resuming after
// the last cut.
std::string naive_removal(const std::string& text, const std::string& pattern) {
    std::string kept;
    const char* read = text.c_str();
    for (const char* hit; (hit = naive_search(read, pattern, false)) != nullptr;
         read = hit + pattern.size()) {
        kept.append(read, hit);
    }
    return kept + read;
}

TEST(SearchFallbackTest, FindsWhatANaiveSearchFinds) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coin(0, 99);
    for (const KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
        KernelSetScope scope(*set);
        for (int round = 0; round < 60; ++round) {
            // A block repeated, with a few bytes changed; the pattern is a
            // stretch of it several blocks long, often with its last byte
            // changed too, so candidates match far before they fail.
            std::string block;
            for (int i = 5 + round % 21; i > 0; --i) {
                block += "aAb"[coin(random) % 3];
            }
            std::string text;
            while (text.size() < 6000) {
                text += block;
            }
            for (int i = 0; i < 6; ++i) {
                text[static_cast<std::size_t>(coin(random)) * 60] = 'b';
            }
            const std::size_t length =
                4 * block.size() + static_cast<std::size_t>(coin(random) % 9);
            std::string pattern = text.substr(static_cast<std::size_t>(coin(random)) * 50, length);
            if (round % 4 != 0) {
                pattern.back() = pattern.back() == 'b' ? 'a' : 'b';
            }
            const char* folded = _tcsistr(text.c_str(), pattern.c_str());
            EXPECT_EQ(folded, naive_search(text.c_str(), pattern, true))
                << set->name << " round " << round;
            std::string removed = text;
            _tcsstrrem(&removed[0], pattern.c_str());
            EXPECT_EQ(std::string(removed.c_str()), naive_removal(text, pattern))
                << set->name << " round " << round;
        }
    }
}

// Text against a page no access is allowed to: a kernel that read past the
// block holding the terminator, or before the block holding the first byte,
// would fault.
TEST_P(KernelsTest, PageEdgesMatchPortable) {
    lorvane::testing::GuardedBuffer guarded(4096);
    std::mt19937 random(11);
    for (std::size_t n = 0; n <= 100; ++n) {
        const std::string text = random_text(random, n);
        const std::string pattern = pattern_from(random, text);
        const std::size_t at_end = guarded.capacity() - n - 1;
        for (const std::size_t offset : {std::size_t{0}, at_end}) {
            for (const Routine& routine : routines()) {
                expect_same(
                    [&] {
                        return run_at(routine, guarded.begin(), guarded.capacity(), offset, text,
                                      pattern);
                    },
                    std::string(routine.name) + " length " + std::to_string(n) +
                        (offset == 0 ? " at the page start" : " ending at the page end"));
            }
        }
    }
}

// The substring routines where the search's filter is stretched: a probe
// byte that turns up at every position while the pattern does not, so the
// scan gives it up partway for two bytes, and then a pair of bytes that does
// the same, so the scan moves to another pair, with the occurrence before, at
// and after each change; and a pattern longer than the head the kernels compare,
// its rare first byte close enough to the text's end that comparing the head
// there would read past the page. Each text lies against a page no access is
// allowed to.
TEST_P(KernelsTest, StretchedSearchFiltersMatchPortable) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::size_t n = 0; n < 300; ++n) {
        cases.push_back({std::string(n, 'k') + "KB" + std::string(n % 5, 'k') + "kb", "kb"});
        cases.push_back({std::string(n, 'k') + "bK" + std::string(n, 'k'), "bk"});
    }
    for (std::size_t n = 0; n < 600; n += 3) {
        std::string text(n % 4, 'a');
        while (text.size() < n) {
            text += "jabk";
        }
        cases.push_back({text + "JEEK" + "jabk", "jeek"});
    }
    const std::string long_pattern = "x" + std::string(39, 'a');
    for (std::size_t tail = 0; tail <= 41; ++tail) {
        cases.push_back({std::string(200, 'a') + "X" + std::string(tail, 'A'), long_pattern});
    }
    std::vector<const Routine*> searches;
    for (const Routine& routine : routines()) {
        if (std::string(routine.name).find("str") != std::string::npos) {
            searches.push_back(&routine);
        }
    }
    lorvane::testing::GuardedBuffer guarded(4096);
    for (const auto& [text, pattern] : cases) {
        for (const Routine* routine : searches) {
            expect_same_at_page_edges(*routine, guarded, text, pattern,
                                      std::string(routine->name) + " pattern '" + pattern +
                                          "' text length " + std::to_string(text.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorSets, KernelsTest, ::testing::ValuesIn([] {
                             std::vector<const KernelSetInfo*> sets =
                                 lorvane::testing::runnable_kernel_sets();
                             sets.pop_back();
                             return sets;
                         }()),
                         [](const ::testing::TestParamInfo<const KernelSetInfo*>& info) {
                             return std::string(info.param->name);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelsTest);

}  // namespace
