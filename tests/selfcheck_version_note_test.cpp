// The version record of the self-check executable on ELF systems: a
// package-metadata note (owner "FDO", type 0xcafe1a7e) whose description is a
// JSON object of eight string entries in a fixed order.
#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "selfcheck_child.h"
#include "textlib/version.h"

namespace lorvane::selfcheck_test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr std::uint32_t kPackageMetadataType = 0xcafe1a7e;

// The tests compare whole vectors, so an entry that is missing, added, renamed or out of order
// makes them unequal. The version fills two entries, and both must change together.
Entries expected_entries() {
    // Four numbers joined by a comma and a space: 1, 2, 3 and 4 give "1, 2, 3, 4".
    const std::string version =
        std::to_string(LORVANE_VERSION_MAJOR) + ", " + std::to_string(LORVANE_VERSION_MINOR) +
        ", " + std::to_string(LORVANE_VERSION_PATCH) + ", " + std::to_string(LORVANE_VERSION_TWEAK);
    return {
        {"Article", "https://lorvane.example/"},
        {"E-mail", "maintainers@lorvane.example"},
        {"FileDescription", "LorvaneTest.exe"},
        {"FileVersion", version},
        {"LegalCopyright", "Copyright (C) 2026 The Lorvane developers"},
        {"OriginalFilename", "LorvaneTest.exe"},
        {"ProductName", "LorvaneTest"},
        {"ProductVersion", version},
    };
}

// Reads a compact JSON object whose values are all strings without escapes,
// the form the note takes; nullopt for anything else.
std::optional<Entries> parse_string_object(std::string_view json) {
    std::size_t at = 0;
    // Moves on only when the wanted character is there. A failed call leaves `at` where it was,
    // and at the end of the text it returns false without reading.
    const auto take = [&](char wanted) {
        const bool found = at < json.size() && json[at] == wanted;
        at += found ? 1 : 0;
        return found;
    };
    // The search stops at the first quote or backslash. A backslash found first means an escape,
    // which is refused rather than decoded, and so is a string with no closing quote.
    const auto take_string = [&](std::string& text) {
        if (!take('"')) {
            return false;
        }
        const std::size_t end = json.find_first_of("\"\\", at);
        if (end == std::string_view::npos || json[end] != '"') {
            return false;
        }
        text = json.substr(at, end - at);
        at = end + 1;
        return true;
    };
    Entries entries;
    if (!take('{')) {
        return std::nullopt;
    }
    // The body runs before any comma is looked for, so "{}" is refused, as is a comma with no
    // entry after it.
    do {
        std::string key;
        std::string value;
        if (!take_string(key) || !take(':') || !take_string(value)) {
            return std::nullopt;
        }
        entries.emplace_back(std::move(key), std::move(value));
    } while (take(','));
    // Nothing may follow the closing brace, not even a newline.
    if (!take('}') || at != json.size()) {
        return std::nullopt;
    }
    return entries;
}

// Copies a Record out of the image, or gives nullopt when it would not fit. The offset is compared
// first so that the subtraction cannot wrap: with 100 bytes and offset 90, 10 are left, too few
// for a 12-byte record. The copy is needed because the bytes at `offset` may not be aligned for
// Record.
template <typename Record>
std::optional<Record> record_at(const std::string& image, std::size_t offset) {
    if (offset > image.size() || image.size() - offset < sizeof(Record)) {
        return std::nullopt;
    }
    Record record;
    std::memcpy(&record, image.data() + offset, sizeof record);
    return record;
}

// Rounds up to a multiple of `alignment`: with 4, a size of 5 becomes 8, while 0 and 8 stay as
// they are.
std::size_t padded(std::size_t size, std::size_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

// The description of the first note of `owner` and `type` in the loaded note
// segments (PT_NOTE) of an executable of this machine's ELF class, without its
// terminating zero byte.
std::optional<std::string> find_loaded_note(const std::string& image, std::string_view owner,
                                            std::uint32_t type) {
    const auto header = record_at<ElfW(Ehdr)>(image, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < header->e_phnum; ++i) {
        // The step between program headers is the size the file states, not sizeof.
        const auto segment =
            record_at<ElfW(Phdr)>(image, header->e_phoff + i * header->e_phentsize);
        if (!segment || segment->p_type != PT_NOTE) {
            continue;
        }
        const std::size_t alignment = segment->p_align == 8 ? 8 : 4;
        const std::size_t end = segment->p_offset + segment->p_filesz;
        std::size_t at = segment->p_offset;
        // `at` moves to the next note before the match is tested, so a note of another owner or
        // type is simply passed over. With 4-byte alignment, a note at 0 with a 4-byte name and a
        // 30-byte description has its name at 12, its description at 16 and its successor at 48.
        while (const auto note = record_at<ElfW(Nhdr)>(image, at)) {
            const std::size_t name_at = at + sizeof *note;
            const std::size_t description_at = name_at + padded(note->n_namesz, alignment);
            at = description_at + padded(note->n_descsz, alignment);
            // Must come before the name and description are read, since their sizes come from the
            // file. It also ends the walk: a header read from bytes just past the segment
            // describes a note that ends beyond `end`.
            if (at > end || at > image.size()) {
                break;
            }
            const std::string_view name(image.data() + name_at, note->n_namesz);
            // The stored name size counts its zero byte, so "FDO" takes 4 bytes and is cut at the
            // zero before it is compared.
            if (note->n_type == type && name.substr(0, name.find('\0')) == owner) {
                const std::string description(image, description_at, note->n_descsz);
                return description.substr(0, description.find('\0'));
            }
        }
    }
    return std::nullopt;
}

TEST(VersionNote, LoadedNoteHoldsEntriesInOrder) {
    const std::string image = read_file(kSelfCheckPath);
    const std::optional<std::string> metadata =
        find_loaded_note(image, "FDO", kPackageMetadataType);
    ASSERT_TRUE(metadata.has_value()) << "no FDO package-metadata note in a PT_NOTE segment";
    // The parser's nullopt never equals the expected entries, so a malformed description fails
    // here and is printed as found.
    EXPECT_EQ(parse_string_object(*metadata), expected_entries()) << *metadata;
}

// What a person would run to read the record.
TEST(VersionNote, ReadelfShowsIt) {
    // The quotes keep a path with spaces as one argument. Diagnostics join the output, so a
    // failure message shows them.
    const std::string command = std::string("readelf --notes --wide '") + kSelfCheckPath + "' 2>&1";
    FILE* readelf = popen(command.c_str(), "r");
    ASSERT_NE(readelf, nullptr);
    std::string shown;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, readelf)) > 0) {
        shown.append(chunk, got);
    }
    // A nonzero status covers both a readelf that fails and a shell that cannot find it.
    ASSERT_EQ(pclose(readelf), 0) << shown;

    // Later searches start at this heading, so text under an earlier section cannot satisfy them.
    const std::size_t section = shown.find("Displaying notes found in: .note.package\n");
    ASSERT_NE(section, std::string::npos) << shown;
    EXPECT_NE(shown.find("FDO_PACKAGING_METADATA", section), std::string::npos) << shown;
    constexpr std::string_view kLabel = "Packaging Metadata: ";
    const std::size_t label = shown.find(kLabel, section);
    ASSERT_NE(label, std::string::npos) << shown;
    const std::size_t start = label + kLabel.size();
    // The JSON runs to the end of its line. The label has 20 characters, so if it is found at 100
    // and the newline is at 400, the 280 characters from 120 are taken.
    const std::string json = shown.substr(start, shown.find('\n', start) - start);
    EXPECT_EQ(parse_string_object(json), expected_entries()) << json;
}

}  // namespace
}  // namespace lorvane::selfcheck_test
