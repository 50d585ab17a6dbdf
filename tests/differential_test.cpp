// The library against the reference model on many random cases, with every
// kernel set this CPU can run, every text laid at each start alignment from 0
// to 63, right after a guard page and right before one.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "reference/differential.h"
#include "support/kernel_sets.h"

namespace {

using lorvane::testing::compare_family;
using lorvane::testing::Family;
using lorvane::testing::Inputs;
using lorvane::testing::Placement;
using lorvane::testing::Where;

constexpr int kCases = 20000;
constexpr std::uint32_t kSeed = 20261222;

// Alphabets small enough that matches, overlaps and case pairs are common.
const std::string kAlphabets[] = {
    "aA",
    "abAB",
    "aAbB\xe4\xc4\xff\x80",      // high bytes, and Latin-1 case pairs ASCII folding keeps apart
    " \t\n\rxX",                 // the default trimming set
    "aAzZ@[`{\x01\x7f\x9a\xba",  // the bytes next to the letters, high bytes 0x20 apart
};

class Draw {
  public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}

    std::size_t below(std::size_t n) { return engine_() % n; }
    bool one_in(std::size_t n) { return below(n) == 0; }
    char from(const std::string& alphabet) { return alphabet[below(alphabet.size())]; }

    std::string text(const std::string& alphabet, std::size_t max_length) {
        std::string text(below(max_length + 1), '\0');
        for (char& c : text) {
            c = from(alphabet);
        }
        return text;
    }

    // A piece of `text`, its ASCII letters' case flipped at random, so that
    // the searches find it.
    std::string piece_of(const std::string& text) {
        const std::size_t start = below(text.size() + 1);
        std::string piece = text.substr(start, below(6));
        for (char& c : piece) {
            if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && one_in(2)) {
                c = static_cast<char>(c ^ 0x20);
            }
        }
        return piece;
    }

  private:
    std::mt19937 engine_;
};

Inputs random_inputs(Draw& draw) {
    const std::string& alphabet = kAlphabets[draw.below(std::size(kAlphabets))];
    Inputs in;
    const std::string text = draw.text(alphabet, draw.one_in(4) ? 200 : 24);
    if (!draw.one_in(64)) {
        in.text = text;
    }
    if (!draw.one_in(16)) {
        in.pattern = draw.one_in(2) ? draw.piece_of(text) : draw.text(alphabet, 4);
    }
    if (!draw.one_in(16)) {
        in.replacement = draw.text(alphabet, draw.one_in(4) ? 12 : 3);
    }
    in.c = draw.one_in(16) ? '\0' : draw.from(alphabet);
    in.new_c = draw.one_in(8) ? '\0' : draw.from(alphabet);
    in.n = draw.below(text.size() + 4);
    return in;
}

std::string family_name(Family family) {
    switch (family) {
        case Family::kSearchRemoval:
            return "SearchRemoval";
        case Family::kReplacement:
            return "Replacement";
        case Family::kTrimming:
            return "Trimming";
        case Family::kDuplicationCounting:
            return "DuplicationCounting";
    }
    return "Unknown";
}

// One family of routines run with one kernel set.
struct Run {
    const lorvane::kernels::KernelSetInfo* set;
    Family family;
};

std::string name_of(const Run& run) {
    return std::string(run.set->name) + "_" + family_name(run.family);
}

void PrintTo(const Run& run, std::ostream* out) {
    *out << name_of(run);
}

std::vector<Run> every_run() {
    std::vector<Run> runs;
    for (const lorvane::kernels::KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
        for (const Family family : {Family::kSearchRemoval, Family::kReplacement, Family::kTrimming,
                                    Family::kDuplicationCounting}) {
            runs.push_back({set, family});
        }
    }
    return runs;
}

class DifferentialTest : public ::testing::TestWithParam<Run> {
  protected:
  private:
    lorvane::testing::KernelSetScope scope_{*GetParam().set};
};

TEST_P(DifferentialTest, LibraryAgreesWithModel) {
    const Family family = GetParam().family;
    Draw draw(kSeed);
    int failures = 0;
    for (int i = 0; i < kCases && failures < 10; ++i) {
        const Inputs in = random_inputs(draw);
        const Where places[] = {{Placement::kAligned, static_cast<unsigned>(i % 64)},
                                {Placement::kAfterGuard, 0},
                                {Placement::kBeforeGuard, 0}};
        for (const Where& where : places) {
            const std::string differences = compare_family(family, in, where);
            if (!differences.empty()) {
                ADD_FAILURE() << "case " << i << "\n" << differences;
                ++failures;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSet, DifferentialTest, ::testing::ValuesIn(every_run()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return name_of(info.param);
                         });

}  // namespace
