// Every kernel set this CPU runs, on texts chosen for the kernels' edges:
// every length to 80 bytes and a few longer at each alignment within a
// 64-byte line, texts long enough for the counters and the search's fallback,
// occurrences packed for the block removal and replacement, and first bytes
// and terminators against a page no access is allowed to. The differential
// harness checks each routine against the reference model, bytes around the
// text included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reference/differential.h"
#include "support/kernel_sets.h"

namespace {

using lorvane::kernels::KernelSetInfo;
using lorvane::testing::compare_family;
using lorvane::testing::Family;
using lorvane::testing::Inputs;
using lorvane::testing::Placement;
using lorvane::testing::Where;

// One family's routines on one set of arguments.
struct Call {
    Family family;
    Inputs inputs;
};

// Every routine on `text` with arguments drawn from `pattern`, a string that
// is often part of the text: the pattern as substring and set, its first byte
// as the character, replaced by a letter, by a lowercase letter and by the
// terminator, and a count of _tcsnzdup past the text's end for short texts.
std::vector<Call> every_routine(const std::string& text, const std::string& pattern) {
    Inputs in;
    in.text = text;
    in.pattern = pattern;
    in.replacement = "<>";
    in.c = pattern[0];
    in.new_c = 'Z';
    in.n = pattern.size() * 7;
    std::vector<Call> calls = {{Family::kSearchRemoval, in},
                               {Family::kReplacement, in},
                               {Family::kTrimming, in},
                               {Family::kDuplicationCounting, in}};
    for (const char new_c : {'\0', 'q'}) {
        calls.push_back({Family::kReplacement, in});
        calls.back().inputs.new_c = new_c;
    }
    // The default trimming set.
    calls.push_back({Family::kTrimming, in});
    calls.back().inputs.pattern.reset();
    return calls;
}

std::vector<Call> search_removal(const std::string& text, const std::string& pattern) {
    Inputs in;
    in.text = text;
    in.pattern = pattern;
    in.c = pattern[0];
    return {{Family::kSearchRemoval, in}};
}

Where aligned(std::size_t offset) {
    return {Placement::kAligned, static_cast<unsigned>(offset)};
}

const Where kAfterGuard = {Placement::kAfterGuard, 0};
const Where kBeforeGuard = {Placement::kBeforeGuard, 0};

class KernelsTest : public ::testing::TestWithParam<const KernelSetInfo*> {
  protected:
    // Runs `calls` laid as `where` says; `context` names the case.
    void expect_agrees(const std::vector<Call>& calls, const Where& where,
                       const std::string& context) {
        for (const Call& call : calls) {
            // Past a few failures the rest say nothing new.
            if (failures_ == 10) {
                return;
            }
            const std::string differences = compare_family(call.family, call.inputs, where);
            if (!differences.empty()) {
                ADD_FAILURE() << context << "\n" << differences;
                ++failures_;
            }
        }
    }

  private:
    lorvane::testing::KernelSetScope scope_{*GetParam()};
    int failures_ = 0;
};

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

TEST_P(KernelsTest, EveryLengthAtEveryAlignment) {
    std::mt19937 random(7);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {127, 128, 129, 300, 1000});
    for (const std::size_t n : lengths) {
        const std::string text = random_text(random, n);
        const std::string pattern = pattern_from(random, text);
        const std::vector<Call> calls = every_routine(text, pattern);
        for (std::size_t offset = 0; offset < 64; ++offset) {
            expect_agrees(calls, aligned(offset),
                          "length " + std::to_string(n) + " offset " + std::to_string(offset));
        }
    }
}

// A kernel that read past the block holding the terminator, or before the
// block holding the first byte, would fault.
TEST_P(KernelsTest, PageEdges) {
    std::mt19937 random(11);
    for (std::size_t n = 0; n <= 100; ++n) {
        const std::string text = random_text(random, n);
        const std::vector<Call> calls = every_routine(text, pattern_from(random, text));
        expect_agrees(calls, kAfterGuard, "length " + std::to_string(n) + " at the page start");
        expect_agrees(calls, kBeforeGuard,
                      "length " + std::to_string(n) + " ending at the page end");
    }
}

std::string repeated(const std::string& unit, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += unit;
    }
    text.resize(length);
    return text;
}

// Every byte a match, one repeated letter with a pattern that ends in another
// one, and English-like words.
TEST_P(KernelsTest, LongTexts) {
    const std::string sentence = "The woods are lovely, dark and deep. ";
    const std::string words = repeated(sentence, 3000 * sentence.size());
    const std::pair<std::string, std::string> cases[] = {
        {std::string(20000, 'a'), "a"},
        {std::string(20000, 'a'), "aaaaaaaab"},
        // A pattern at every third byte: its matches cross block and chunk
        // edges, over more chunks than one round of byte counters takes.
        {repeated("abC", 20000), "ABc"},
        {std::string(9000, 'a') + "b" + std::string(9000, 'A'), "AAAAAAAAAAAAAAAAb"},
        {std::string(10000, ' ') + "x" + std::string(9000, ' '), " "},
        {words, "DEEP"},
    };
    for (const auto& [text, pattern] : cases) {
        const std::vector<Call> calls = every_routine(text, pattern);
        for (const std::size_t offset : {0, 1, 31, 33}) {
            expect_agrees(calls, aligned(offset),
                          "long text, pattern '" + pattern + "' offset " + std::to_string(offset));
        }
    }
}

// Occurrences of patterns of 1 to 17 bytes packed close, so the removals cut
// them block by block: some end where the next begins, some straddle two
// blocks, some overlap (patterns of one letter, or of a repeated pair), and
// the case of their letters varies.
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

TEST_P(KernelsTest, DenseOccurrences) {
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
    for (const std::string& pattern : patterns) {
        const std::vector<Call> calls =
            search_removal(dense_text(random, pattern, 1000 + pattern.size() % 7), pattern);
        const std::string context = "dense text, pattern '" + pattern + "'";
        for (std::size_t offset = 0; offset < 64; ++offset) {
            expect_agrees(calls, aligned(offset), context + " offset " + std::to_string(offset));
        }
        expect_agrees(calls, kAfterGuard, context + " at the page start");
        expect_agrees(calls, kBeforeGuard, context + " ending at the page end");
    }
}

// _tcsistrrep on packed occurrences, with replacements shorter than the
// pattern, as long and longer (past the kernels' padded copy of one too).
TEST_P(KernelsTest, DenseReplacements) {
    std::mt19937 random(17);
    const std::string patterns[] = {
        "a", "aa", "abc", "aBa", "abab", "The", "abcdefghABCDEFGH", "abcdefghABCDEFGHa"};
    const std::string replacements[] = {
        "", "X", "xy", "XYZ", "<ab>", "#####", std::string(33, 'r'), std::string(70, 'R')};
    for (const std::string& pattern : patterns) {
        Inputs in;
        in.text = dense_text(random, pattern, 900 + pattern.size() % 7);
        in.pattern = pattern;
        in.c = pattern[0];
        for (const std::string& replacement : replacements) {
            in.replacement = replacement;
            const std::vector<Call> calls = {{Family::kReplacement, in}};
            const std::string context =
                "dense text, pattern '" + pattern + "' replacement '" + replacement + "'";
            for (std::size_t offset = 0; offset < 64; ++offset) {
                expect_agrees(calls, aligned(offset),
                              context + " offset " + std::to_string(offset));
            }
            expect_agrees(calls, kAfterGuard, context + " at the page start");
            expect_agrees(calls, kBeforeGuard, context + " ending at the page end");
        }
    }
}

// Texts on which the candidate filter stops paying, so that the search falls
// back to Two-Way: each position passes the filter and its verification runs
// long before it fails.
TEST_P(KernelsTest, SearchFallback) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coin(0, 99);
    // Blocks of 5 to 25 bytes, each length in three rounds of different
    // contents.
    for (int round = 0; round < 3 * 60; ++round) {
        // A block repeated, with a few bytes changed; the pattern is a
        // stretch of it several blocks long, often with its last byte
        // changed too, so candidates match far before they fail.
        std::string block;
        for (int i = 5 + round % 60 % 21; i > 0; --i) {
            block += "aAb"[coin(random) % 3];
        }
        std::string text;
        while (text.size() < 6000) {
            text += block;
        }
        for (int i = 0; i < 6; ++i) {
            text[static_cast<std::size_t>(coin(random)) * 60] = 'b';
        }
        const std::size_t length = 4 * block.size() + static_cast<std::size_t>(coin(random) % 9);
        std::string pattern = text.substr(static_cast<std::size_t>(coin(random)) * 50, length);
        if (round % 4 != 0) {
            pattern.back() = pattern.back() == 'b' ? 'a' : 'b';
        }
        expect_agrees(search_removal(text, pattern), aligned(0), "round " + std::to_string(round));
    }
}

// The substring routines where the search's filter is stretched: a probe
// byte that turns up at every position while the pattern does not, so the
// scan gives it up partway for two bytes, and then a pair of bytes that does
// the same, so the scan moves to another pair, with the occurrence before, at
// and after each change; and a pattern longer than the head the kernels
// compare, its rare first byte close enough to the text's end that comparing
// the head there would read past the page.
TEST_P(KernelsTest, StretchedSearchFilters) {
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
    for (const auto& [text, pattern] : cases) {
        std::vector<Call> calls = search_removal(text, pattern);
        calls.push_back(calls.front());
        calls.back().family = Family::kReplacement;
        calls.back().inputs.replacement = "<>";
        const std::string context =
            "pattern '" + pattern + "' text length " + std::to_string(text.size());
        expect_agrees(calls, kAfterGuard, context + " at the page start");
        expect_agrees(calls, kBeforeGuard, context + " ending at the page end");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSet, KernelsTest,
                         ::testing::ValuesIn(lorvane::testing::runnable_kernel_sets()),
                         [](const ::testing::TestParamInfo<const KernelSetInfo*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
