/*
 * Adds up elapsed time and runs by name: a ProfScope takes the time when made and adds the
 * difference to one shared map when destroyed, until profDump prints the totals to stderr and
 * empties it.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
struct ProfAcc { double ms = 0; long n = 0; };
inline std::map<std::string, ProfAcc>& profMap() { static std::map<std::string, ProfAcc> m; return m; }
struct ProfScope {
    const char* name; std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    explicit ProfScope(const char* n) : name(n) {}
    /* A nested scope's time counts in the outer name's total too. */
    ~ProfScope() { auto& a = profMap()[name]; a.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); ++a.n; }
};
inline void profDump() { for (auto& [k, v] : profMap()) fprintf(stderr, "  %-30s %8.2f ms %6ld\n", k.c_str(), v.ms, v.n); profMap().clear(); }
