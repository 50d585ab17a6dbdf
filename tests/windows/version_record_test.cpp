// Reads the self-check program's version record back from the built
// executable, as Windows shows it, and checks it entry by entry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "textlib/version.h"

namespace {

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

// One node of a version record: wLength, wValueLength, wType and a
// NUL-terminated key, then its value and its children, each starting on a
// 4-byte boundary. Offsets count from the start of the record.
struct Node {
    // One past the node's last byte, children included. It is not rounded up, so the next sibling
    // starts at align4(end).
    std::size_t end;
    std::size_t value_length;  // bytes for a binary value, characters for text
    std::wstring key;
    std::size_t value;
};

// Walks the record by offsets into the caller's bytes. It keeps a reference, so the vector must
// outlive the reader, and the offsets passed in must lie inside a well-formed record.
class RecordReader {
  public:
    explicit RecordReader(const std::vector<unsigned char>& record) : record_(record) {}

    // The key starts after three 2-byte words, at offset + 6. For a node at 0 with the key "Ab",
    // the characters are at 6 and 8, the terminator at 10 and the value at 12.
    Node node_at(std::size_t offset) const {
        Node node{offset + word_at(offset), word_at(offset + 2), {}, 0};
        std::size_t key = offset + 6;
        for (; word_at(key) != 0; key += 2) {
            node.key.push_back(static_cast<wchar_t>(word_at(key)));
        }
        node.value = align4(key + 2);
        return node;
    }

    // The children of `parent`, after its value of `value_bytes` bytes.
    std::vector<Node> children_of(const Node& parent, std::size_t value_bytes) const {
        std::vector<Node> children;
        // The caller gives the value's size in bytes because value_length may count characters.
        // For the root, the 15-character key puts the value at 40; its 52 bytes end at 92, where
        // the first child starts. A parent with nothing after its value yields no children.
        for (std::size_t child = align4(parent.value + value_bytes); child < parent.end;
             child = align4(children.back().end)) {
            children.push_back(node_at(child));
        }
        return children;
    }

    std::wstring text_of(const Node& node) const {
        std::wstring text;
        // The length counts characters, hence two bytes for each step.
        for (std::size_t i = 0; i < node.value_length; ++i) {
            text.push_back(static_cast<wchar_t>(word_at(node.value + 2 * i)));
        }
        // The stated length may include the terminator. One is dropped, so the text compares equal
        // whether or not it was counted.
        if (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        return text;
    }

  private:
    WORD word_at(std::size_t offset) const {
        WORD w;
        // Copied rather than read through a cast pointer, as the vector holds plain bytes.
        std::memcpy(&w, record_.data() + offset, sizeof w);
        return w;
    }

    const std::vector<unsigned char>& record_;
};

// The same form as the string entries: 1, 2, 3 and 4 give "1, 2, 3, 4".
std::wstring dotted_version() {
    return std::to_wstring(LORVANE_VERSION_MAJOR) + L", " + std::to_wstring(LORVANE_VERSION_MINOR) +
           L", " + std::to_wstring(LORVANE_VERSION_PATCH) + L", " +
           std::to_wstring(LORVANE_VERSION_TWEAK);
}

class VersionRecord : public ::testing::Test {
  protected:
    // Loads the record anew for each test. A fatal failure here keeps the test body from running,
    // so the tests can rely on a filled record_.
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(LORVANE_SELFCHECK_PATH, &ignored);
        ASSERT_NE(size, 0u) << "no version record in " << LORVANE_SELFCHECK_PATH;
        record_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(LORVANE_SELFCHECK_PATH, 0, size, record_.data()));
    }

    std::vector<unsigned char> record_;
};

TEST_F(VersionRecord, FixedPartHoldsTheProjectVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    // The pointer returned by the query points into record_, so it is not freed and lasts only as
    // long as that buffer.
    ASSERT_TRUE(VerQueryValueW(record_.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, which is why minor comes before major: version 1.2 gives
    // 0x00010002.
    const DWORD high = MAKELONG(LORVANE_VERSION_MINOR, LORVANE_VERSION_MAJOR);
    const DWORD low = MAKELONG(LORVANE_VERSION_TWEAK, LORVANE_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionRecord, OneTranslationUsEnglishUnicode) {
    WORD* translation = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(record_.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &size));
    ASSERT_EQ(size, 2 * sizeof(WORD));
    // These two numbers in hexadecimal, 0409 and 04B0, make up the key of the string table,
    // "040904B0". The values must agree, since programs build the table's path from them.
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);
}

TEST_F(VersionRecord, OneStringTableWithTheEntriesInOrder) {
    const RecordReader reader(record_);
    const Node root = reader.node_at(0);
    ASSERT_EQ(root.key, L"VS_VERSION_INFO");
    std::vector<Node> tables;
    // The root's value is binary, so its value_length is already in bytes.
    for (const Node& block : reader.children_of(root, root.value_length)) {
        if (block.key == L"StringFileInfo") {
            // This block and the table below it have no value of their own, so their children
            // follow the key directly.
            tables = reader.children_of(block, 0);
        }
    }
    // Must be fatal: without a StringFileInfo block `tables` stays empty, and tables[0] would not
    // exist.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].key, L"040904B0");

    Entries entries;
    for (const Node& string : reader.children_of(tables[0], 0)) {
        entries.emplace_back(string.key, reader.text_of(string));
    }
    const Entries expected = {
        {L"Article", L"https://lorvane.example/"},
        {L"E-mail", L"maintainers@lorvane.example"},
        {L"FileDescription", L"LorvaneTest.exe"},
        {L"FileVersion", dotted_version()},
        {L"LegalCopyright", L"Copyright (C) 2026 The Lorvane developers"},
        {L"OriginalFilename", L"LorvaneTest.exe"},
        {L"ProductName", L"LorvaneTest"},
        {L"ProductVersion", dotted_version()},
    };
    // Compares position by position, so a changed order or an extra entry fails as well as a wrong
    // text.
    EXPECT_EQ(entries, expected);
}

// What other programs ask for, the way they ask for it.
TEST_F(VersionRecord, EntriesAnswerQueriesByName) {
    wchar_t* value = nullptr;
    UINT size = 0;
    // The path names the block, the table and the entry, so this goes through the system's own
    // lookup instead of RecordReader.
    ASSERT_TRUE(VerQueryValueW(record_.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void**>(&value), &size));
    EXPECT_EQ(std::wstring(value), dotted_version());
}

}  // namespace
