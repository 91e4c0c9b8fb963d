// The crash tool's breadcrumb trail: the last breadcrumbs before a crash, kept in memory and in
// breadcrumbs.log of the data directory, so the trail of a run that crashed can be read after.
// Publisher layer (stand-in). Bounded: only the newest kMaxBreadCrumbs are kept.
#pragma once
#include <deque>
#include <string>

namespace norva {

class NorvaCrashTool {
public:
    static constexpr size_t kMaxBreadCrumbs = 200;
    static constexpr const char* kFileName = "breadcrumbs.log";

    static void AddBreadCrumb(const std::string& breadCrumb);
};

}  // namespace norva
