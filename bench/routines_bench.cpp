// Every routine against the best peers for its job, on the same input in the
// same run. Names read job/input/size/subject; bench/report.py turns the JSON
// output into bench/README.md's table and chart.
//
// Each benchmark times only the job: a routine that changes its text gets a
// fresh copy before every iteration, outside the timed region. Its first
// answer is checked against the step-by-step model (or, where that model is
// quadratic, against the library's portable kernels), so no benchmark ever
// measures a wrong answer.
//
// Options of its own, besides Google Benchmark's:
//   --lorvane_kernels=NAME  runs the `lorvane` lines on that kernel set
//                           (portable, sse2, avx2, neon: one this CPU runs).
#include <strings.h>

#ifdef LORVANE_HAVE_HYPERSCAN
#include <hs.h>
#endif

#include <absl/strings/ascii.h>
#include <absl/strings/str_replace.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/algorithm/string.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/inputs.h"
#include "reference/reference_model.h"
#include "support/kernel_sets.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::KernelSetInfo;
using lorvane::testing::KernelSetScope;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// One run of a job: the text (a fresh copy when the job changes it) and what
// the subject answered.
struct Work {
    std::string text;
    const char* c_result = nullptr;  // a text answer, or null
    std::string_view view_result;    // a text answer from a peer that keeps lengths
    std::string owned;               // storage for a peer's answer
    std::int64_t number = 0;
    char* duplicate = nullptr;  // from the library
    char* malloced = nullptr;   // from glibc
    std::vector<char> scratch;  // a destination that outlives the timed region

    // Room for a copy of the text in `scratch`, placed half a page away from
    // the text's own offset in its page: a copy whose source and destination
    // are a multiple of 4 KiB apart runs several times slower on some CPUs.
    char* destination() {
        const auto page_offset = [](const void* p) {
            return reinterpret_cast<std::uintptr_t>(p) % 4096;
        };
        const std::size_t shift =
            (page_offset(text.data()) + 6144 - page_offset(scratch.data())) % 4096;
        return scratch.data() + shift;
    }
};

enum class Answer { kText, kView, kNumber };

struct Subject {
    std::string name;
    Answer answer;
    std::function<void(Work&)> run;
    // For a baseline that does another job: whether its answer is right for
    // `text`. Every other subject must give the job's expected answer.
    std::function<bool(const Work&, const std::string& text)> baseline_check = {};
    // Given the text and pattern lowercased, as a case-sensitive peer needs
    // them for a case-insensitive job; its answer must be the job's answer
    // lowercased.
    bool lowercased = false;
};

struct Job {
    std::string name;  // job/input/size
    std::shared_ptr<const std::string> text;
    bool changes_text;
    std::vector<Subject> subjects;
    // Gives the expected answer; null when the library's portable kernels do.
    std::function<void(Work&)> model;
    Answer model_answer = Answer::kText;
};

std::string lower_copy(std::string s) {
    for (char& c : s) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
    }
    return s;
}

std::string digest(const Work& work, Answer answer) {
    switch (answer) {
        case Answer::kText:
            return work.c_result == nullptr ? std::string("<null>") : std::string(work.c_result);
        case Answer::kView:
            return std::string(work.view_result);
        case Answer::kNumber:
            return std::to_string(work.number);
    }
    return {};
}

// Most answers own nothing; their release calls nothing, which would weigh
// on the calls timed in batches.
void release(Work& work) {
    if (work.duplicate != nullptr) {
        lorvane_free(work.duplicate);
        work.duplicate = nullptr;
    }
    if (work.malloced != nullptr) {
        std::free(work.malloced);
        work.malloced = nullptr;
    }
}

std::string expected_answer(const Job& job) {
    static std::map<std::string, std::string> cache;
    auto found = cache.find(job.name);
    if (found != cache.end()) {
        return found->second;
    }
    Work work;
    work.text = *job.text;
    work.scratch.resize(job.text->size() + 8192);
    std::string answer;
    if (job.model) {
        job.model(work);
        answer = digest(work, job.model_answer);
    } else {
        const KernelSetScope portable(lorvane::kernels::kPortableSet);
        job.subjects.front().run(work);
        answer = digest(work, job.subjects.front().answer);
    }
    release(work);
    return cache[job.name] = answer;
}

// The text as `subject` is given it.
std::shared_ptr<const std::string> text_for(const Job& job, const Subject& subject) {
    return subject.lowercased ? std::make_shared<const std::string>(lower_copy(*job.text))
                              : job.text;
}

bool right_answer(const Job& job, const Subject& subject, const Work& work) {
    if (subject.baseline_check) {
        return subject.baseline_check(work, *job.text);
    }
    if (subject.lowercased) {
        return lower_copy(digest(work, subject.answer)) == lower_copy(expected_answer(job));
    }
    return digest(work, subject.answer) == expected_answer(job);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void measure(benchmark::State& state, const Job& job, const Subject& subject) {
    const std::shared_ptr<const std::string> text = text_for(job, subject);
    Work work;
    work.text = *text;
    work.scratch.resize(text->size() + 8192);
    // A call that leaves the text alone and takes well under a microsecond
    // (a trim that stops at the first byte, say) is timed in batches, so that
    // the clock's own cost does not swamp it.
    int batch = 1;
    if (!job.changes_text) {
        // Timed warm, over enough calls that the clock's cost and a cold
        // first call do not make a fast call look slow.
        subject.run(work);
        release(work);
        double once = 0;
        for (int trials = 8;; trials *= 2) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < trials; ++i) {
                subject.run(work);
                benchmark::DoNotOptimize(work);
                release(work);
            }
            once = seconds_since(start) / trials;
            if (once * trials >= 2e-6 || trials >= 4096) {
                break;
            }
        }
        batch = static_cast<int>(std::clamp(1e-6 / std::max(once, 1e-9), 1.0, 1000.0));
    }
    bool checked = false;
    for (auto _ : state) {
        if (job.changes_text) {
            work.text.assign(*text);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < batch; ++i) {
            subject.run(work);
            benchmark::DoNotOptimize(work);
            release(work);
        }
        subject.run(work);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count() / batch);
        if (!checked) {
            checked = true;
            if (!right_answer(job, subject, work)) {
                release(work);
                state.SkipWithError("wrong answer");
                break;
            }
        }
        release(work);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(job.text->size()));
}

// Iterations for about `budget` seconds of wall time, copies of the text
// included: Google Benchmark's own stopping rule counts only the timed
// region, and would run a fast subject a billion times over 64 MiB copies.
std::int64_t iterations_for(const Job& job, const Subject& subject, double budget) {
    const std::shared_ptr<const std::string> text = text_for(job, subject);
    Work work;
    work.text = *text;
    work.scratch.resize(text->size() + 8192);
    const auto start = std::chrono::steady_clock::now();
    work.text.assign(*text);
    subject.run(work);
    release(work);
    const double once = seconds_since(start);
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(budget / once), 3, 200000);
}

// Seconds of wall time per benchmark when --benchmark_min_time is given.
double budget_override = 0;

void register_job(const Job& job) {
    static const std::regex filter(benchmark::GetBenchmarkFilter().empty() ||
                                           benchmark::GetBenchmarkFilter() == "all"
                                       ? "."
                                       : benchmark::GetBenchmarkFilter());
    const auto shared = std::make_shared<Job>(job);
    for (std::size_t i = 0; i < shared->subjects.size(); ++i) {
        const std::string name = shared->name + "/" + shared->subjects[i].name;
        if (!std::regex_search(name, filter)) {
            continue;
        }
        const double budget = budget_override > 0                 ? budget_override
                              : shared->text->size() >= 16 * kMiB ? 1.0
                                                                  : 0.25;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [shared, i](benchmark::State& state) { measure(state, *shared, shared->subjects[i]); })
            ->UseManualTime()
            ->Iterations(iterations_for(*shared, shared->subjects[i], budget))
            ->Unit(benchmark::kMillisecond);
    }
}

// ---- Subjects ------------------------------------------------------------

char* text_of(Work& work) {
    return &work.text[0];
}

std::string_view c_view(Work& work) {
    return std::string_view(work.text.c_str());
}

Subject text_subject(std::string name, std::function<const char*(char*)> run) {
    return {std::move(name), Answer::kText,
            [run](Work& work) { work.c_result = run(text_of(work)); }};
}

Subject number_subject(std::string name, std::function<std::int64_t(const char*)> run) {
    return {std::move(name), Answer::kNumber,
            [run](Work& work) { work.number = run(work.text.c_str()); }};
}

// A peer that works on the std::string itself (its length known).
Subject string_subject(std::string name, std::function<void(std::string&)> run) {
    return {std::move(name), Answer::kView, [run](Work& work) {
                run(work.text);
                work.view_result = work.text;
            }};
}

Subject copying_subject(std::string name, std::function<std::string(const std::string&)> run) {
    return {std::move(name), Answer::kView, [run](Work& work) {
                work.owned = run(work.text);
                work.view_result = work.owned;
            }};
}

Subject view_subject(std::string name, std::function<std::string_view(std::string_view)> run) {
    return {std::move(name), Answer::kView,
            [run](Work& work) { work.view_result = run(c_view(work)); }};
}

// The library with a given kernel set, for the sets' own comparison.
Subject on_kernel_set(const KernelSetInfo& set, Subject subject) {
    subject.name += std::string("[") + set.name + "]";
    const auto run = subject.run;
    subject.run = [&set, run](Work& work) {
        const KernelSetScope scope(set);
        run(work);
    };
    return subject;
}

Subject memcpy_subject() {
    return {
        "memcpy", Answer::kNumber,
        [](Work& work) { std::memcpy(work.destination(), work.text.data(), work.text.size() + 1); },
        [](const Work& work, const std::string& text) {
            return std::memcmp(const_cast<Work&>(work).destination(), text.c_str(),
                               text.size() + 1) == 0;
        }};
}

Subject strlen_subject() {
    return {
        "glibc strlen", Answer::kNumber,
        [](Work& work) { work.number = static_cast<std::int64_t>(std::strlen(work.text.c_str())); },
        [](const Work& work, const std::string& text) {
            return work.number == static_cast<std::int64_t>(text.size());
        }};
}

// Appends `text` to `out` with each occurrence of `pattern`, left to right
// and never overlapping, replaced: the plain loop a caller writes with
// std::string, on text already lowercased so that `find` can compare bytes.
void find_append_replace(const std::string& text, const std::string& pattern,
                         const std::string& replacement, std::string& out) {
    out.clear();
    out.reserve(text.size());
    std::size_t kept = 0;
    for (std::size_t hit; (hit = text.find(pattern, kept)) != std::string::npos;
         kept = hit + pattern.size()) {
        out.append(text, kept, hit - kept);
        out += replacement;
    }
    out.append(text, kept, std::string::npos);
}

#ifdef LORVANE_HAVE_HYPERSCAN
// A caseless literal compiled for block mode, with its scratch space: made
// once, outside the timed region, as a caller that searches for the same
// pattern many times would keep them.
class HyperscanLiteral {
  public:
    explicit HyperscanLiteral(const std::string& pattern) : length_(pattern.size()) {
        hs_compile_error_t* error = nullptr;
        if (hs_compile_lit(pattern.data(), HS_FLAG_CASELESS, pattern.size(), HS_MODE_BLOCK, nullptr,
                           &database_, &error) != HS_SUCCESS) {
            const std::string message = error->message;
            hs_free_compile_error(error);
            throw std::runtime_error("hs_compile_lit: " + message);
        }
        if (hs_alloc_scratch(database_, &scratch_) != HS_SUCCESS) {
            hs_free_database(database_);
            throw std::runtime_error("hs_alloc_scratch failed");
        }
    }
    HyperscanLiteral(const HyperscanLiteral&) = delete;
    HyperscanLiteral& operator=(const HyperscanLiteral&) = delete;
    ~HyperscanLiteral() {
        hs_free_scratch(scratch_);
        hs_free_database(database_);
    }

    // Calls on_match(start) for every occurrence, overlapping ones included,
    // in order of their ends (and so of their starts: all have one length),
    // until it returns true.
    template <typename OnMatch>
    void scan(const std::string& text, OnMatch& on_match) const {
        struct Context {
            OnMatch* on_match;
            std::size_t length;
        } context{&on_match, length_};
        const auto report = [](unsigned int, unsigned long long, unsigned long long to,
                               unsigned int, void* raw) -> int {
            const auto* c = static_cast<const Context*>(raw);
            return (*c->on_match)(static_cast<std::size_t>(to) - c->length) ? 1 : 0;
        };
        hs_scan(database_, text.data(), static_cast<unsigned int>(text.size()), 0, scratch_, report,
                &context);
    }

  private:
    std::size_t length_;
    hs_database_t* database_ = nullptr;
    hs_scratch_t* scratch_ = nullptr;
};

// Hyperscan needs SSSE3; without it the peer lines are left out.
bool hyperscan_runs_here() {
    static const bool runs = [] {
        if (hs_valid_platform() == HS_SUCCESS) {
            return true;
        }
        std::fprintf(stderr, "Hyperscan does not run on this CPU: its lines are skipped\n");
        return false;
    }();
    return runs;
}

void add_hyperscan_search(std::vector<Subject>& subjects, const std::string& pattern) {
    if (!hyperscan_runs_here()) {
        return;
    }
    const auto literal = std::make_shared<const HyperscanLiteral>(pattern);
    subjects.push_back({"hyperscan", Answer::kText, [literal](Work& work) {
                            const char* found = nullptr;
                            auto first = [&](std::size_t start) {
                                found = work.text.data() + start;
                                return true;
                            };
                            literal->scan(work.text, first);
                            work.c_result = found;
                        }});
}

void add_hyperscan_replace(std::vector<Subject>& subjects, const std::string& pattern,
                           const std::string& replacement) {
    if (!hyperscan_runs_here()) {
        return;
    }
    const auto literal = std::make_shared<const HyperscanLiteral>(pattern);
    subjects.push_back(
        {"hyperscan replace", Answer::kView, [literal, pattern, replacement](Work& work) {
             const std::string& text = work.text;
             std::string& out = work.owned;
             out.clear();
             out.reserve(text.size());
             std::size_t kept = 0;
             // Hyperscan reports overlapping occurrences too; the ones that
             // start inside the last one replaced are not replaced.
             auto replace = [&](std::size_t start) {
                 if (start >= kept) {
                     out.append(text, kept, start - kept);
                     out += replacement;
                     kept = start + pattern.size();
                 }
                 return false;
             };
             literal->scan(text, replace);
             out.append(text, kept, std::string::npos);
             work.view_result = out;
         }});
}
#else
void add_hyperscan_search(std::vector<Subject>&, const std::string&) {}
void add_hyperscan_replace(std::vector<Subject>&, const std::string&, const std::string&) {}
#endif

// ---- Jobs ----------------------------------------------------------------

struct Input {
    std::string name;  // input/size
    std::shared_ptr<const std::string> text;
    bool large;    // too large for the quadratic step-by-step removals
    bool kernels;  // also time the library on each kernel set
};

Job make_job(const std::string& job, const Input& input, bool changes_text) {
    return {job + "/" + input.name, input.text, changes_text, {}, nullptr};
}

void with_kernel_sets(Job& job, const Input& input) {
    if (!input.kernels) {
        return;
    }
    const Subject library = job.subjects.front();
    for (const KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
        if (set != &lorvane::kernels::kernel_set_in_use()) {
            job.subjects.push_back(on_kernel_set(*set, library));
        }
    }
}

void search_job(const std::string& job_name, const Input& input, const std::string& pattern) {
    Job job = make_job(job_name, input, false);
    job.subjects = {
        text_subject("lorvane", [pattern](char* t) { return _tcsistr(t, pattern.c_str()); }),
        text_subject("glibc strcasestr",
                     [pattern](char* t) { return strcasestr(t, pattern.c_str()); }),
        {"boost ifind_first", Answer::kText,
         [pattern](Work& work) {
             const auto range = boost::algorithm::ifind_first(work.text, pattern);
             work.c_result = range.empty() ? nullptr : &*range.begin();
         }},
        text_subject("step-by-step",
                     [pattern](char* t) { return lorvane::reference::istr(t, pattern.c_str()); }),
        strlen_subject(),
    };
    Subject exact = text_subject(
        "glibc strstr (lowercased)",
        [lowered = lower_copy(pattern)](char* t) { return std::strstr(t, lowered.c_str()); });
    exact.lowercased = true;
    job.subjects.push_back(exact);
    add_hyperscan_search(job.subjects, pattern);
    job.model = [pattern](Work& work) {
        work.c_result = lorvane::reference::istr(text_of(work), pattern.c_str());
    };
    with_kernel_sets(job, input);
    register_job(job);
}

void char_removal_jobs(const Input& input, char c) {
    Job exact = make_job("crem", input, true);
    exact.subjects = {
        text_subject("lorvane", [c](char* t) { return _tcscrem(t, c); }),
        text_subject("byte loop", [c](char* t) { return lorvane::reference::crem(t, c); }),
        string_subject(
            "std::remove",
            [c](std::string& s) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }),
        string_subject("boost erase_all",
                       [c](std::string& s) { boost::algorithm::erase_all(s, std::string(1, c)); }),
        memcpy_subject(),
    };
    exact.model = [c](Work& work) { work.c_result = lorvane::reference::crem(text_of(work), c); };
    with_kernel_sets(exact, input);
    register_job(exact);

    Job folded = make_job("icrem", input, true);
    const char other = static_cast<char>(c ^ 0x20);
    folded.subjects = {
        text_subject("lorvane", [c](char* t) { return _tcsicrem(t, c); }),
        text_subject("byte loop",
                     [c, other](char* t) {
                         char* write = t;
                         for (const char* read = t; *read != '\0'; ++read) {
                             if (*read != c && *read != other) {
                                 *write++ = *read;
                             }
                         }
                         *write = '\0';
                         return t;
                     }),
        text_subject("step-by-step", [c](char* t) { return lorvane::reference::icrem(t, c); }),
        string_subject("boost ierase_all",
                       [c](std::string& s) { boost::algorithm::ierase_all(s, std::string(1, c)); }),
        memcpy_subject(),
    };
    folded.model = [c](Work& work) { work.c_result = lorvane::reference::icrem(text_of(work), c); };
    with_kernel_sets(folded, input);
    register_job(folded);
}

// Cuts every occurrence in one pass over the text, each found with strstr.
char* strstr_removal(char* text, const char* pattern) {
    const std::size_t n = std::strlen(pattern);
    char* write = text;
    const char* read = text;
    for (const char* hit; (hit = std::strstr(read, pattern)) != nullptr; read = hit + n) {
        std::memmove(write, read, static_cast<std::size_t>(hit - read));
        write += hit - read;
    }
    std::memmove(write, read, std::strlen(read) + 1);
    return text;
}

void substring_removal_jobs(const Input& input, const std::string& pattern, bool quadratic_model) {
    const bool model = quadratic_model && !input.large;
    Job exact = make_job("strrem", input, true);
    exact.subjects = {
        text_subject("lorvane", [pattern](char* t) { return _tcsstrrem(t, pattern.c_str()); }),
        text_subject("glibc strstr loop",
                     [pattern](char* t) { return strstr_removal(t, pattern.c_str()); }),
        string_subject("boost erase_all",
                       [pattern](std::string& s) { boost::algorithm::erase_all(s, pattern); }),
        copying_subject("absl StrReplaceAll",
                        [pattern](const std::string& s) {
                            return absl::StrReplaceAll(s, {{pattern, ""}});
                        }),
    };
    if (model) {
        exact.subjects.push_back(text_subject("step-by-step", [pattern](char* t) {
            return lorvane::reference::strrem(t, pattern.c_str());
        }));
        exact.model = exact.subjects.back().run;
    }
    with_kernel_sets(exact, input);
    register_job(exact);

    Job folded = make_job("istrrem", input, true);
    folded.subjects = {
        text_subject("lorvane", [pattern](char* t) { return _tcsistrrem(t, pattern.c_str()); }),
        string_subject("boost ierase_all",
                       [pattern](std::string& s) { boost::algorithm::ierase_all(s, pattern); }),
    };
    if (model) {
        folded.subjects.push_back(text_subject("step-by-step", [pattern](char* t) {
            return lorvane::reference::istrrem(t, pattern.c_str());
        }));
        folded.model = folded.subjects.back().run;
    }
    with_kernel_sets(folded, input);
    register_job(folded);
}

void replacement_jobs(const Input& input, char c, const std::string& old_s,
                      const std::string& new_s) {
    Job exact = make_job("crep", input, true);
    exact.subjects = {
        text_subject("lorvane", [c](char* t) { return _tcscrep(t, c, '#'); }),
        text_subject("byte loop", [c](char* t) { return lorvane::reference::crep(t, c, '#'); }),
        string_subject("std::replace",
                       [c](std::string& s) { std::replace(s.begin(), s.end(), c, '#'); }),
        memcpy_subject(),
    };
    exact.model = [c](Work& work) {
        work.c_result = lorvane::reference::crep(text_of(work), c, '#');
    };
    with_kernel_sets(exact, input);
    register_job(exact);

    Job folded = make_job("icrep", input, true);
    const char other = static_cast<char>(c ^ 0x20);
    folded.subjects = {
        text_subject("lorvane", [c](char* t) { return _tcsicrep(t, c, '#'); }),
        text_subject("byte loop",
                     [c, other](char* t) {
                         const std::size_t end = std::strlen(t);
                         for (std::size_t i = 0; i < end; ++i) {
                             if (t[i] == c || t[i] == other) {
                                 t[i] = '#';
                             }
                         }
                         return t;
                     }),
        text_subject("step-by-step", [c](char* t) { return lorvane::reference::icrep(t, c, '#'); }),
        memcpy_subject(),
    };
    folded.model = [c](Work& work) {
        work.c_result = lorvane::reference::icrep(text_of(work), c, '#');
    };
    with_kernel_sets(folded, input);
    register_job(folded);

    Job substring = make_job("istrrep", input, false);
    substring.subjects = {
        {"lorvane", Answer::kView,
         [old_s, new_s](Work& work) {
             const std::int32_t size =
                 _tcsistrrep(work.text.c_str(), old_s.c_str(), new_s.c_str(), nullptr);
             work.owned.resize(static_cast<std::size_t>(size));
             _tcsistrrep(work.text.c_str(), old_s.c_str(), new_s.c_str(), &work.owned[0]);
             work.view_result = work.owned;
         }},
        copying_subject("boost ireplace_all_copy",
                        [old_s, new_s](const std::string& s) {
                            return boost::algorithm::ireplace_all_copy(s, old_s, new_s);
                        }),
    };
    Subject loop = {"std::string find+append (lowercased)", Answer::kView,
                    [lowered = lower_copy(old_s), new_s](Work& work) {
                        find_append_replace(work.text, lowered, new_s, work.owned);
                        work.view_result = work.owned;
                    }};
    loop.lowercased = true;
    substring.subjects.push_back(loop);
    add_hyperscan_replace(substring.subjects, old_s, new_s);
    if (!input.large) {
        substring.subjects.push_back(
            {"step-by-step", Answer::kView, [old_s, new_s](Work& work) {
                 const std::int32_t size = lorvane::reference::istrrep(
                     work.text.c_str(), old_s.c_str(), new_s.c_str(), nullptr);
                 work.owned.resize(static_cast<std::size_t>(size));
                 lorvane::reference::istrrep(work.text.c_str(), old_s.c_str(), new_s.c_str(),
                                             &work.owned[0]);
                 work.view_result = work.owned;
             }});
        substring.model = substring.subjects.back().run;
        substring.model_answer = Answer::kView;
    }
    with_kernel_sets(substring, input);
    register_job(substring);
}

// Abseil here has a string_view of its own.
template <absl::string_view (*kStrip)(absl::string_view)>
std::string_view absl_strip(std::string_view text) {
    const absl::string_view stripped = kStrip(absl::string_view(text.data(), text.size()));
    return std::string_view(stripped.data(), stripped.size());
}

bool is_default_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void trimming_jobs(const Input& input) {
    Job left = make_job("ltrim", input, false);
    left.subjects = {
        text_subject("lorvane", [](char* t) { return _tcsltrim(t, nullptr); }),
        text_subject("glibc strspn", [](char* t) { return t + std::strspn(t, " \t\n\r"); }),
        view_subject("absl StripLeadingAsciiWhitespace",
                     absl_strip<absl::StripLeadingAsciiWhitespace>),
        text_subject("step-by-step", [](char* t) { return lorvane::reference::ltrim(t, nullptr); }),
    };
    left.model = left.subjects.back().run;
    with_kernel_sets(left, input);
    register_job(left);

    Job right = make_job("rtrim", input, true);
    right.subjects = {
        text_subject("lorvane", [](char* t) { return _tcsrtrim(t, nullptr); }),
        strlen_subject(),
        string_subject(
            "boost trim_right_if",
            [](std::string& s) { boost::algorithm::trim_right_if(s, is_default_space); }),
        view_subject("absl StripTrailingAsciiWhitespace",
                     absl_strip<absl::StripTrailingAsciiWhitespace>),
        text_subject("step-by-step", [](char* t) { return lorvane::reference::rtrim(t, nullptr); }),
    };
    right.model = right.subjects.back().run;
    with_kernel_sets(right, input);
    register_job(right);

    Job both = make_job("trim", input, true);
    both.subjects = {
        text_subject("lorvane", [](char* t) { return _tcstrim(t, nullptr); }),
        string_subject("boost trim_if",
                       [](std::string& s) { boost::algorithm::trim_if(s, is_default_space); }),
        view_subject("absl StripAsciiWhitespace", absl_strip<absl::StripAsciiWhitespace>),
        text_subject("step-by-step", [](char* t) { return lorvane::reference::trim(t, nullptr); }),
    };
    both.model = both.subjects.back().run;
    register_job(both);
}

// A set of more members than the small-set kernels take, against strspn
// with the same set.
void wide_set_ltrim_job(const Input& input, const std::string& set) {
    Job job = make_job("ltrim-wide-set", input, false);
    job.subjects = {
        text_subject("lorvane", [set](char* t) { return _tcsltrim(t, set.c_str()); }),
        text_subject("glibc strspn", [set](char* t) { return t + std::strspn(t, set.c_str()); }),
        text_subject("step-by-step",
                     [set](char* t) { return lorvane::reference::ltrim(t, set.c_str()); }),
    };
    job.model = job.subjects.back().run;
    with_kernel_sets(job, input);
    register_job(job);
}

// The folded removal of the pattern a replacement job replaces, on the same
// text: the replacement is measured against it.
void removal_beside_replacement(const std::string& job_name, const Input& input,
                                const std::string& pattern) {
    Job job = make_job(job_name, input, true);
    job.subjects = {
        text_subject("lorvane", [pattern](char* t) { return _tcsistrrem(t, pattern.c_str()); }),
    };
    if (!input.large) {
        job.subjects.push_back(text_subject("step-by-step", [pattern](char* t) {
            return lorvane::reference::istrrem(t, pattern.c_str());
        }));
        job.model = job.subjects.back().run;
    }
    register_job(job);
}

Subject duplicate_subject(std::string name, std::function<char*(const char*)> make) {
    return {std::move(name), Answer::kText, [make](Work& work) {
                work.duplicate = make(work.text.c_str());
                work.c_result = work.duplicate;
            }};
}

// glibc's duplicates come from malloc; lorvane_free would not match them.
Subject glibc_duplicate_subject(std::string name, std::function<char*(const char*)> make) {
    return {std::move(name), Answer::kText, [make](Work& work) {
                work.malloced = make(work.text.c_str());
                work.c_result = work.malloced;
            }};
}

void duplication_counting_jobs(const Input& input, char c) {
    Job whole = make_job("zdup", input, false);
    whole.subjects = {
        duplicate_subject("lorvane", _tcszdup),
        glibc_duplicate_subject("glibc strdup", strdup),
        duplicate_subject("step-by-step", lorvane::reference::zdup),
    };
    whole.model = whole.subjects.back().run;
    with_kernel_sets(whole, input);
    register_job(whole);

    const std::size_t half = input.text->size() / 2;
    Job prefix = make_job("nzdup", input, false);
    prefix.subjects = {
        duplicate_subject("lorvane", [half](const char* t) { return _tcsnzdup(t, half); }),
        glibc_duplicate_subject("glibc strndup",
                                [half](const char* t) { return strndup(t, half); }),
        duplicate_subject("step-by-step",
                          [half](const char* t) { return lorvane::reference::nzdup(t, half); }),
    };
    prefix.model = prefix.subjects.back().run;
    register_job(prefix);

    Job count = make_job("ccnt", input, false);
    count.subjects = {
        number_subject("lorvane", [c](const char* t) { return _tcsccnt(t, c); }),
        strlen_subject(),
        number_subject(
            "glibc memchr loop",
            [c](const char* t) {
                const char* end = t + std::strlen(t);
                std::int64_t n = 0;
                for (const void* p = t;
                     (p = std::memchr(
                          p, c, static_cast<std::size_t>(end - static_cast<const char*>(p)))) !=
                     nullptr;
                     p = static_cast<const char*>(p) + 1) {
                    ++n;
                }
                return n;
            }),
        number_subject("std::count",
                       [c](const char* t) {
                           const std::string_view s(t);
                           return static_cast<std::int64_t>(std::count(s.begin(), s.end(), c));
                       }),
        number_subject("byte loop", [c](const char* t) { return lorvane::reference::ccnt(t, c); }),
    };
    count.model = count.subjects.back().run;
    count.model_answer = Answer::kNumber;
    with_kernel_sets(count, input);
    register_job(count);
}

// ---- Inputs --------------------------------------------------------------

std::string size_label(std::size_t size) {
    return size >= kMiB ? std::to_string(size / kMiB) + "MiB" : std::to_string(size / kKiB) + "KiB";
}

Input make_input(const std::string& kind, std::size_t size, std::string text, bool kernels) {
    return {kind + "/" + size_label(size), std::make_shared<const std::string>(std::move(text)),
            size > kMiB, kernels};
}

// Patterns of 2 to 32 bytes, absent from the English text but for one copy
// 4 KiB before its end, in another case: rare letters, then common ones.
constexpr const char* kRareLetters = "Quixotic zephyrs vex jumbled kiwis";
constexpr const char* kCommonLetters = "Tehsa odnri tehsal ionret saheoln";

// Every byte the English text holds.
constexpr const char* kEnglishBytes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ,.\n";

void register_english(std::size_t size) {
    const std::string plain = bench::english_text(size);
    const Input text = make_input("english", size, plain, true);
    const std::pair<const char*, const char*> kinds[] = {{"rare", kRareLetters},
                                                         {"common", kCommonLetters}};
    for (const auto& [kind, letters] : kinds) {
        for (const std::size_t m : {2, 4, 8, 16, 32}) {
            const std::string pattern(letters, m);
            const Input near_end = make_input(
                "english", size, bench::with_near_end(plain, lower_copy(pattern), 4096), true);
            search_job(std::string("istr-") + kind + "-" + std::to_string(m), near_end, pattern);
        }
    }
    search_job("istr-absent-8", text, "Quixotic");
    char_removal_jobs(text, 'e');
    substring_removal_jobs(text, "the ", true);
    replacement_jobs(text, 'e', "the", "A");
    removal_beside_replacement("istrrem-the", text, "the");
    const Input padded = make_input("english", size, "  \t" + plain.substr(6) + " \r\n", false);
    trimming_jobs(padded);
    wide_set_ltrim_job(text, kEnglishBytes);
    duplication_counting_jobs(text, 'e');
}

void register_random(std::size_t size) {
    const std::string plain = bench::random_text(size);
    const Input text = make_input("random", size, plain, false);
    const std::string bytes = bench::random_text(size + 97).substr(size + 60);
    for (const std::size_t m : {2, 8, 32}) {
        const Input near_end = make_input(
            "random", size, bench::with_near_end(plain, bytes.substr(0, m), 4096), false);
        search_job("istr-bytes-" + std::to_string(m), near_end, bytes.substr(0, m));
    }
    char_removal_jobs(text, 'e');
    substring_removal_jobs(text, plain.substr(1000, 2), true);
    replacement_jobs(text, 'e', plain.substr(1000, 2), "A");
    trimming_jobs(text);
    duplication_counting_jobs(text, 'e');
}

// A copy and a length of the text: how the time of one linear pass grows
// from one size to the next, caches included.
void baseline_job(const Input& input) {
    Job job = make_job("baseline", input, false);
    job.subjects = {memcpy_subject(), strlen_subject()};
    register_job(job);
}

// Inputs that defeat filters and naive loops, at two sizes 16 times apart
// so the report can check that time grows linearly; both are larger than the
// per-core caches, so that the growth is the algorithm's, not the caches'.
void register_adversarial(std::size_t size) {
    const Input one_letter = make_input("a-run", size, std::string(size, 'a'), false);
    baseline_job(one_letter);
    const std::string almost = std::string(31, 'a') + "b";
    search_job("istr-aaab", one_letter, almost);
    substring_removal_jobs(one_letter, almost, false);

    const Input matches = make_input("all-matches", size, bench::repeated("abc", size), false);
    baseline_job(matches);
    substring_removal_jobs(matches, "abc", false);
    replacement_jobs(matches, 'a', "abc", "XY");
    char_removal_jobs(make_input("all-matches", size, std::string(size, 'a'), false), 'a');
    const Input spaces = make_input("all-matches", size, std::string(size, ' '), true);
    trimming_jobs(spaces);
    duplication_counting_jobs(make_input("all-matches", size, std::string(size, 'a'), false), 'a');

    const Input alternate = make_input("every-other", size, bench::repeated("xa", size), false);
    baseline_job(alternate);
    substring_removal_jobs(alternate, "a", false);
    replacement_jobs(alternate, 'a', "a", "bb");
    char_removal_jobs(alternate, 'a');
    duplication_counting_jobs(alternate, 'a');
}

}  // namespace

// Takes --lorvane_kernels=NAME out of argv and switches to that set; notes
// the --benchmark_min_time given in seconds, which the iteration counts then
// follow. Returns false with a message when the set is not one this CPU runs.
bool take_options(int* argc, char** argv) {
    constexpr std::string_view kKernels = "--lorvane_kernels=";
    constexpr std::string_view kMinTime = "--benchmark_min_time=";
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, kMinTime.size()) == kMinTime) {
            char* end = nullptr;
            const double seconds = std::strtod(argv[i] + kMinTime.size(), &end);
            if (*end == '\0' || *end == 's') {
                budget_override = seconds;
            }
        }
        if (arg.substr(0, kKernels.size()) != kKernels) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string_view name = arg.substr(kKernels.size());
        const KernelSetInfo* chosen = nullptr;
        for (const KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
            chosen = set->name == name ? set : chosen;
        }
        if (chosen == nullptr) {
            std::fprintf(stderr, "--lorvane_kernels: \"%.*s\" is not a set this CPU runs; it runs",
                         static_cast<int>(name.size()), name.data());
            for (const KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
                std::fprintf(stderr, " %s", set->name);
            }
            std::fprintf(stderr, "\n");
            return false;
        }
        lorvane::kernels::use_kernel_set(*chosen);
    }
    *argc = kept;
    argv[kept] = nullptr;
    return true;
}

int main(int argc, char** argv) {
    if (!take_options(&argc, argv)) {
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("lorvane_kernels", lorvane::kernels::kernel_set_in_use().name);
    register_english(64 * kKiB);
    register_english(64 * kMiB);
    register_random(64 * kKiB);
    register_random(64 * kMiB);
    register_adversarial(kMiB);
    register_adversarial(16 * kMiB);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
