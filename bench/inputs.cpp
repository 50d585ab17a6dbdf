/*
 * Builds the benchmark texts in memory, each call seeding its own generator or using none, so
 * equal arguments give equal text within one standard library. The generated texts hold no zero
 * byte, because the timed routines read them as C strings and would stop there.
 */
#include "bench/inputs.h"

#include <random>
#include <vector>

namespace bench {

std::string english_text(std::size_t size) {
    // Each number is a relative weight: "the" is drawn 70 times as often as "lake". Entries must
    // start with a lowercase letter for the capitalising below, and without q the search for
    // "Quixotic" finds nothing.
    static const std::vector<std::pair<const char*, int>> kWords = {
        {"the", 70},    {"of", 36},   {"and", 29},     {"to", 26},       {"a", 23},
        {"in", 21},     {"that", 11}, {"is", 10},      {"was", 10},      {"he", 10},
        {"for", 9},     {"it", 9},    {"with", 7},     {"as", 7},        {"his", 7},
        {"on", 7},      {"be", 6},    {"at", 5},       {"by", 5},        {"had", 5},
        {"are", 4},     {"but", 4},   {"from", 4},     {"or", 4},        {"have", 4},
        {"an", 4},      {"they", 4},  {"which", 4},    {"one", 3},       {"you", 3},
        {"were", 3},    {"her", 3},   {"all", 3},      {"she", 3},       {"there", 3},
        {"would", 3},   {"their", 3}, {"we", 3},       {"him", 3},       {"been", 2},
        {"has", 2},     {"when", 2},  {"who", 2},      {"will", 2},      {"more", 2},
        {"no", 2},      {"if", 2},    {"out", 2},      {"woods", 1},     {"lovely", 1},
        {"dark", 1},    {"deep", 1},  {"promises", 1}, {"keep", 1},      {"miles", 1},
        {"before", 1},  {"sleep", 1}, {"horse", 1},    {"farmhouse", 1}, {"between", 1},
        {"icy", 1},     {"lake", 1},  {"darkest", 1},  {"evening", 1},   {"year", 1},
        {"harness", 1}, {"bells", 1}, {"shake", 1},    {"mistake", 1},   {"sound", 1},
        {"sweep", 1},   {"easy", 1},  {"wind", 1},     {"downy", 1},     {"flake", 1},
        {"village", 1}, {"snow", 1},  {"fill", 1},     {"stopping", 1},  {"little", 1},
        {"think", 1},   {"must", 1},
    };
    std::vector<int> weights;
    for (const auto& word : kWords) {
        weights.push_back(word.second);
    }
    std::mt19937 random(2024);
    std::discrete_distribution<std::size_t> pick_word(weights.begin(), weights.end());
    std::uniform_int_distribution<int> sentence_length(5, 20);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        const int words = sentence_length(random);
        for (int w = 0; w < words; ++w) {
            std::string word = kWords[pick_word(random)].first;
            if (w == 0) {
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            }
            text += word;
            // The last word takes the full stop without drawing a percentage; an extra draw would
            // change all text after it.
            text += w + 1 == words ? "." : (percent(random) < 8 ? ", " : " ");
        }
        text += percent(random) < 15 ? "\n" : " ";
    }
    // Whole sentences overshoot `size`, so the cut may fall inside a word.
    text.resize(size);
    return text;
}

std::string random_text(std::size_t size) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text(size, ' ');
    for (char& c : text) {
        // One draw per byte makes a longer text begin with the shorter one; register_random takes
        // its patterns from beyond that shared part.
        c = static_cast<char>(byte(random));
    }
    return text;
}

std::string with_near_end(std::string text, const std::string& insert, std::size_t from_end) {
    // With 65536 bytes, `from_end` 4096 and an 8-byte insert, bytes 61440 to 61447 change.
    // `from_end` must not exceed the text's size, and a longer `insert` than `from_end` lengthens
    // the text.
    text.replace(text.size() - from_end, insert.size(), insert);
    return text;
}

std::string repeated(const std::string& unit, std::size_t size) {
    std::string text;
    text.reserve(size);
    // Only whole units are added: "abc" at 1048576 gives 1048575 bytes. `unit` must not be empty,
    // or the loop never ends.
    while (text.size() + unit.size() <= size) {
        text += unit;
    }
    return text;
}

}  // namespace bench
