// pellorin-lint PACKAGE_DIR [--manifest FILE]
// Checks a built game package against the content rules; prints one line per fault
// ("FILE: KEY: what is wrong") and exits with 1 when there is any, 2 on bad arguments.

#include <cstdio>
#include <string>

#include "tools/content/lint/check_package.h"

int main(int argc, char** argv) {
    std::string packageDir, manifest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--manifest" && i + 1 < argc)
            manifest = argv[++i];
        else if (packageDir.empty() && arg.rfind("--", 0) != 0)
            packageDir = arg;
        else
            packageDir.clear(), argc = 0;
    }
    if (packageDir.empty()) {
        std::fprintf(stderr, "usage: pellorin-lint PACKAGE_DIR [--manifest FILE]\n");
        return 2;
    }
    lint::Report report;
    lint::checkPackage(packageDir, manifest, lint::labelTextFits, report);
    for (const lint::Fault& fault : report.faults()) std::printf("%s\n", fault.line().c_str());
    if (!report.clean()) std::fprintf(stderr, "pellorin-lint: %zu faults\n", report.faults().size());
    return report.clean() ? 0 : 1;
}
