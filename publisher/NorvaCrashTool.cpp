/*
 * Keeps a capped trail of breadcrumbs in memory and mirrors it to a file in the data directory.
 * AddBreadCrumb appends, drops the oldest beyond the cap and rewrites the file; ReadTrail, called
 * when the directory is set, puts the file's lines before those already held. Escape and Unescape
 * must stay inverses of each other, or a trail changes with each restart.
 */
#include "publisher/NorvaCrashTool.h"
#include <fstream>
#include "engine/app/Log.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace {
// One breadcrumb a line: line breaks and backslashes inside one are written as \n, \r and \\.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash is doubled so that a typed backslash followed by n is not read back as a
        // line break.
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (line[i] == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::string TrailPath(const NorvaStandIn& s) { return s.dataDirectory + "/" + NorvaCrashTool::kFileName; }

void Trim(std::deque<std::string>& trail) {
    while (trail.size() > NorvaCrashTool::kMaxBreadCrumbs) trail.pop_front();
}

void WriteTrail(NorvaStandIn& s) {
    if (s.dataDirectory.empty()) return;
    // Written anew each time, because Trim drops lines from the front, which appending could not
    // do.
    std::ofstream out(TrailPath(s), std::ios::trunc);
    for (const std::string& crumb : s.breadCrumbs) out << Escape(crumb) << '\n';
    if (!out && !s.breadCrumbWriteFailed) {
        s.breadCrumbWriteFailed = true;  // said once, not for every breadcrumb
        engine::Debug::LogWarning("Norva:: " + TrailPath(s) + " cannot be written; breadcrumbs are kept in memory only");
    }
}
}  // namespace

namespace CrashToolFiles {
// The trail an earlier run left comes first, so a crash's last steps can be read after a restart.
void ReadTrail() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.dataDirectory.empty()) return;
    std::ifstream in(TrailPath(s));
    if (!in) return;
    std::deque<std::string> earlier;
    for (std::string line; std::getline(in, line);) {
        // An empty breadcrumb is written as an empty line, so it does not come back after a
        // restart.
        if (line.empty()) continue;
        earlier.push_back(Unescape(line));
        // Trimming inside the loop bounds the memory used, however long the file is.
        Trim(earlier);
    }
    for (std::string& crumb : s.breadCrumbs) earlier.push_back(std::move(crumb));
    // The two trails together may exceed the cap; the earlier run's oldest lines go first.
    Trim(earlier);
    s.breadCrumbs = std::move(earlier);
}
}  // namespace CrashToolFiles

void NorvaCrashTool::AddBreadCrumb(const std::string& breadCrumb) { NorvaService::Current().AddBreadCrumb(breadCrumb); }

void NorvaStandIn::AddBreadCrumb(const std::string& breadCrumb) {
    breadCrumbs.push_back(breadCrumb);
    Trim(breadCrumbs);
    WriteTrail(*this);
}

const std::deque<std::string>& NorvaTestHooks::BreadCrumbs() { return NorvaStandIn::Get().breadCrumbs; }

}  // namespace norva
