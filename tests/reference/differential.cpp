#include "reference/differential.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "reference/reference_model.h"
#include "support/guarded_buffer.h"
#include "textlib/text_routines.h"

namespace lorvane::testing {

namespace {

// Bytes laid around a buffer that no routine may write: after it, and before
// it up to the start of its page. As many as the widest kernel block, so they
// cover the blocks that hold the first byte and the terminator. The half next
// to the buffer is a letter the tests' texts use, which a kernel reading past
// the terminator would count or match; the far half a byte none uses, which a
// kernel writing a whole block would change whatever it writes.
constexpr std::size_t kGuardBytes = 64;
constexpr char kNearGuard = 'Z';
constexpr char kFarGuard = '#';
constexpr char kUnwritten = '\xA5';

enum Side { kAfter, kBefore };

// `count` guard bytes to lay on `side` of a buffer.
std::string guard_bytes(std::size_t count, Side side) {
    std::string bytes(count, kFarGuard);
    const std::size_t near = std::min(count, kGuardBytes / 2);
    std::fill_n(side == kAfter ? bytes.begin() : bytes.end() - near, near, kNearGuard);
    return bytes;
}

// A routine's answer: a returned pointer as an offset into its text, or a
// returned number; none for a null pointer.
using Answer = std::optional<long long>;

Answer offset_in(const char* text, const char* returned) {
    if (returned == nullptr) {
        return std::nullopt;
    }
    return returned - text;
}

std::string shown(const Answer& answer) {
    return answer ? std::to_string(*answer) : std::string("null");
}

std::string shown(const std::optional<std::string>& bytes) {
    return quoted(bytes);
}

enum Role { kText, kPattern, kReplacement, kResult, kRoles };

GuardedBuffer& buffer_for(Role role) {
    static GuardedBuffer* buffers[kRoles] = {};
    if (buffers[role] == nullptr) {
        buffers[role] = new GuardedBuffer(1 << 16);
    }
    return *buffers[role];
}

std::string with_terminator(const std::string& text) {
    return std::string(text.c_str(), text.size() + 1);
}

// The bytes a test lays down for a writable buffer: `bytes`, then guard bytes
// unless the buffer must end at a guard page.
std::vector<char> layout_of(std::string bytes, const Where& where) {
    if (where.placement != Placement::kBeforeGuard) {
        bytes += guard_bytes(kGuardBytes, kAfter);
    }
    return {bytes.begin(), bytes.end()};
}

// Guard bytes laid before a buffer that starts at `first`: up to kGuardBytes,
// none when it starts a page.
std::size_t lead_of(Role role, const char* first) {
    return std::min(kGuardBytes, static_cast<std::size_t>(first - buffer_for(role).begin()));
}

// Copies `layout` into the guarded buffer of `role` as `where` says, with
// guard bytes before it.
char* lay(Role role, const std::vector<char>& layout, const Where& where) {
    GuardedBuffer& buffer = buffer_for(role);
    buffer.reserve(layout.size() + 64);
    char* first = buffer.begin();
    if (where.placement == Placement::kAligned) {
        first += where.alignment % 64;
    } else if (where.placement == Placement::kBeforeGuard) {
        first = buffer.end() - layout.size();
    }
    const std::string lead = guard_bytes(lead_of(role, first), kBefore);
    std::copy(lead.begin(), lead.end(), first - lead.size());
    std::copy(layout.begin(), layout.end(), first);
    return first;
}

// A read-only argument for the library, laid in its own guarded buffer with
// its terminator last when `where` says so.
const char* lay_argument(Role role, const std::optional<std::string>& text, const Where& where) {
    if (!text) {
        return nullptr;
    }
    const std::string bytes = with_terminator(*text);
    return lay(role, {bytes.begin(), bytes.end()}, where);
}

const char* model_argument(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

class Report {
  public:
    Report(const Inputs& inputs, const Where& where) : inputs_(inputs), where_(where) {}

    template <typename Value>
    void compare(const char* routine, const char* what, const Value& library, const Value& model) {
        if (library == model) {
            return;
        }
        lines_ += std::string(routine) + ": " + what + " differ on " + inputs() +
                  "\n  library: " + shown(library) + "\n  model:   " + shown(model) + "\n";
    }

    const std::string& lines() const { return lines_; }

  private:
    std::string inputs() const {
        static const char* const kPlacements[] = {"aligned", "after guard", "before guard"};
        char characters[64];
        std::snprintf(characters, sizeof characters, " c 0x%02x new_c 0x%02x n %zu",
                      static_cast<unsigned char>(inputs_.c),
                      static_cast<unsigned char>(inputs_.new_c), inputs_.n);
        return "text " + quoted(inputs_.text) + " pattern " + quoted(inputs_.pattern) +
               " replacement " + quoted(inputs_.replacement) + characters + ", " +
               kPlacements[static_cast<int>(where_.placement)] + " " +
               std::to_string(where_.alignment);
    }

    const Inputs& inputs_;
    const Where& where_;
    std::string lines_;
};

// Calls `library` on `layout` laid in the guarded buffer of `role` and
// `model` on a plain copy of it (both get null for a missing layout), then
// compares their answers and every byte of the layout afterwards.
template <typename Library, typename Model>
void compare_on(Report& report, const char* routine, const std::optional<std::vector<char>>& layout,
                Role role, const Where& where, Library library, Model model) {
    if (!layout) {
        report.compare(routine, "answers", library(nullptr), model(nullptr));
        return;
    }
    char* laid = lay(role, *layout, where);
    const std::size_t lead = lead_of(role, laid);
    const Answer library_answer = library(laid);
    const std::string library_bytes(laid, layout->size());
    const std::string library_lead(laid - lead, lead);
    std::vector<char> copy = *layout;
    const Answer model_answer = model(copy.data());
    report.compare(routine, "answers", library_answer, model_answer);
    report.compare(routine, "bytes", library_bytes, std::string(copy.begin(), copy.end()));
    report.compare(routine, "guard bytes before the buffer", library_lead,
                   guard_bytes(lead, kBefore));
}

std::optional<std::vector<char>> text_layout(const Inputs& inputs, const Where& where) {
    if (!inputs.text) {
        return std::nullopt;
    }
    return layout_of(with_terminator(*inputs.text), where);
}

// A routine that returns a pointer into its text, with the text as its first
// argument and `rest` after it.
template <typename Library, typename Model, typename... Rest>
void compare_pointer_routine(Report& report, const char* routine, const Inputs& inputs,
                             const Where& where, Library library, Model model,
                             const std::pair<Rest, Rest>&... rest) {
    compare_on(
        report, routine, text_layout(inputs, where), kText, where,
        [&](char* text) { return offset_in(text, library(text, rest.first...)); },
        [&](char* text) { return offset_in(text, model(text, rest.second...)); });
}

void compare_search_removal(Report& report, const Inputs& in, const Where& where) {
    const std::pair<const char*, const char*> pattern{lay_argument(kPattern, in.pattern, where),
                                                      model_argument(in.pattern)};
    const std::pair<char, char> c{in.c, in.c};
    compare_pointer_routine(report, "_tcsistr", in, where, _tcsistr, reference::istr, pattern);
    compare_pointer_routine(report, "_tcscrem", in, where, _tcscrem, reference::crem, c);
    compare_pointer_routine(report, "_tcsicrem", in, where, _tcsicrem, reference::icrem, c);
    compare_pointer_routine(report, "_tcsstrrem", in, where, _tcsstrrem, reference::strrem,
                            pattern);
    compare_pointer_routine(report, "_tcsistrrem", in, where, _tcsistrrem, reference::istrrem,
                            pattern);
}

// _tcsistrrep without a result buffer, into a buffer of exactly the result's
// size, and into the own buffer of each of its texts in turn.
void compare_istrrep(Report& report, const Inputs& in, const Where& where) {
    const std::optional<std::string>* arguments[] = {&in.text, &in.pattern, &in.replacement};
    const Role roles[] = {kText, kPattern, kReplacement};
    const char* model[3];
    const char* laid[3];
    const auto lay_all = [&] {
        for (int i = 0; i < 3; ++i) {
            model[i] = model_argument(*arguments[i]);
            laid[i] = lay_argument(roles[i], *arguments[i], where);
        }
    };

    lay_all();
    compare_on(
        report, "_tcsistrrep", text_layout(in, where), kText, where,
        [&](char* text) { return Answer(_tcsistrrep(text, laid[1], laid[2], nullptr)); },
        [&](char* text) { return Answer(reference::istrrep(text, model[1], model[2], nullptr)); });

    const auto result_length =
        static_cast<std::size_t>(reference::istrrep(model[0], model[1], model[2], nullptr));
    lay_all();
    compare_on(
        report, "_tcsistrrep into a result buffer",
        layout_of(std::string(result_length + 1, kUnwritten), where), kResult, where,
        [&](char* result) { return Answer(_tcsistrrep(laid[0], laid[1], laid[2], result)); },
        [&](char* result) {
            return Answer(reference::istrrep(model[0], model[1], model[2], result));
        });

    static const char* const kOwnBuffer[] = {"_tcsistrrep into the text's own buffer",
                                             "_tcsistrrep into the old substring's own buffer",
                                             "_tcsistrrep into the new substring's own buffer"};
    for (int own = 0; own < 3; ++own) {
        if (!*arguments[own]) {
            continue;
        }
        std::string bytes = with_terminator(**arguments[own]);
        if (bytes.size() < result_length + 1) {
            bytes.resize(result_length + 1, kUnwritten);
        }
        lay_all();
        // Both sides get their own copy of the buffer in place of the argument.
        const auto call = [own](auto routine, const char* const* texts, char* buffer) {
            const char* args[3] = {texts[0], texts[1], texts[2]};
            args[own] = buffer;
            return Answer(routine(args[0], args[1], args[2], buffer));
        };
        compare_on(
            report, kOwnBuffer[own], layout_of(bytes, where), roles[own], where,
            [&](char* buffer) { return call(_tcsistrrep, laid, buffer); },
            [&](char* buffer) { return call(reference::istrrep, model, buffer); });
    }
}

void compare_replacement(Report& report, const Inputs& in, const Where& where) {
    const std::pair<char, char> old_c{in.c, in.c};
    const std::pair<char, char> new_c{in.new_c, in.new_c};
    compare_pointer_routine(report, "_tcscrep", in, where, _tcscrep, reference::crep, old_c, new_c);
    compare_pointer_routine(report, "_tcsicrep", in, where, _tcsicrep, reference::icrep, old_c,
                            new_c);
    compare_istrrep(report, in, where);
}

void compare_trimming(Report& report, const Inputs& in, const Where& where) {
    const std::pair<const char*, const char*> set{lay_argument(kPattern, in.pattern, where),
                                                  model_argument(in.pattern)};
    compare_pointer_routine(report, "_tcsltrim", in, where, _tcsltrim, reference::ltrim, set);
    compare_pointer_routine(report, "_tcsrtrim", in, where, _tcsrtrim, reference::rtrim, set);
    compare_pointer_routine(report, "_tcstrim", in, where, _tcstrim, reference::trim, set);
}

// The bytes of a duplicate, `size` of them, or none for null; each side
// releases its own duplicate its own way.
std::optional<std::string> contents(char* duplicate, std::size_t size, void (*release)(char*)) {
    if (duplicate == nullptr) {
        return std::nullopt;
    }
    std::string bytes(duplicate, size);
    release(duplicate);
    return bytes;
}

void release_model_duplicate(char* duplicate) {
    delete[] duplicate;
}

void compare_duplication_counting(Report& report, const Inputs& in, const Where& where) {
    const std::size_t text_length = in.text ? in.text->size() : 0;
    const char* text = lay_argument(kText, in.text, where);
    const char* model_text = model_argument(in.text);
    report.compare(
        "_tcszdup", "duplicates", contents(_tcszdup(text), text_length + 16, lorvane_free),
        contents(reference::zdup(model_text), text_length + 16, release_model_duplicate));

    // Only the bytes _tcsnzdup may read are laid down: no terminator when n
    // stops short of it.
    std::optional<std::string> readable;
    if (in.text) {
        readable = std::string(in.text->c_str(), std::min(in.n, in.text->size() + 1));
    }
    const char* prefix = nullptr;
    if (readable) {
        prefix = lay(kText, {readable->begin(), readable->end()}, where);
    }
    report.compare(
        "_tcsnzdup", "duplicates", contents(_tcsnzdup(prefix, in.n), in.n + 16, lorvane_free),
        contents(reference::nzdup(model_text, in.n), in.n + 16, release_model_duplicate));

    compare_on(
        report, "_tcsccnt", text_layout(in, where), kText, where,
        [&](char* laid) { return Answer(_tcsccnt(laid, in.c)); },
        [&](char* laid) { return Answer(reference::ccnt(laid, in.c)); });
}

}  // namespace

std::string compare_family(Family family, const Inputs& inputs, const Where& where) {
    Report report(inputs, where);
    switch (family) {
        case Family::kSearchRemoval:
            compare_search_removal(report, inputs, where);
            break;
        case Family::kReplacement:
            compare_replacement(report, inputs, where);
            break;
        case Family::kTrimming:
            compare_trimming(report, inputs, where);
            break;
        case Family::kDuplicationCounting:
            compare_duplication_counting(report, inputs, where);
            break;
    }
    return report.lines();
}

std::string quoted(const std::optional<std::string>& text) {
    if (!text) {
        return "null";
    }
    std::string out = "\"";
    for (const char c : *text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= ' ' && b <= '~' && b != '"' && b != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace lorvane::testing
