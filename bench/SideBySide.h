#pragma once
// Times a subject and its anchor in turn within every iteration of one
// benchmark, so that both see the same load on the machine, and reports the
// time of each and their ratio (subject / anchor) as counters, with the
// processor time of the subject's thread, which other programs' load
// stretches less than the wall-clock time. Run with --benchmark_repetitions
// and read the medians.

#include <benchmark/benchmark.h>

#include <chrono>

#include <time.h>

// Processor time of the calling thread, in milliseconds.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Returns the subject's mean time in milliseconds.
template <typename Subject, typename Anchor>
double RunSideBySide(benchmark::State& state, Subject&& subject, Anchor&& anchor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration subjectTime{0};
    Clock::duration anchorTime{0};
    double subjectCpuMs = 0.0;
    bool anchorFirst = false;
    for (auto _ : state) {
        // Turn about, so that neither always runs on the other's warm caches.
        const auto timed = [](auto&& work, Clock::duration& total) {
            const Clock::time_point start = Clock::now();
            work();
            total += Clock::now() - start;
        };
        const auto timedSubject = [&] {
            const double cpuStart = ThreadCpuMs();
            timed(subject, subjectTime);
            subjectCpuMs += ThreadCpuMs() - cpuStart;
        };
        if (anchorFirst) {
            timed(anchor, anchorTime);
            timedSubject();
        } else {
            timedSubject();
            timed(anchor, anchorTime);
        }
        anchorFirst = !anchorFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double subjectMs = std::chrono::duration<double, std::milli>(subjectTime).count() / iterations;
    const double anchorMs = std::chrono::duration<double, std::milli>(anchorTime).count() / iterations;
    state.counters["subject_ms"] = subjectMs;
    state.counters["anchor_ms"] = anchorMs;
    state.counters["subject_cpu_ms"] = subjectCpuMs / iterations;
    state.counters["ratio"] = anchorMs > 0 ? subjectMs / anchorMs : 0.0;
    return subjectMs;
}
