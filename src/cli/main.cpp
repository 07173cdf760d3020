// SPDX-License-Identifier: GPL-3.0-or-later
// `mirsa`: the commands run here, on Qt Core and Network alone. The window, and the commands that
// need the desktop session, run in the window program beside this one, which takes this
// process's place.

#include "cli/cli.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The window program, in the directory of this one (build tree and installation alike).
std::string windowProgram()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self);
    if (n <= 0 || n == sizeof self) return {};
    std::string path(self, size_t(n));
    return path.substr(0, path.rfind('/') + 1) + MIRSA_WINDOW_PROGRAM;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (cli::needsDesktop(args)) {
        const std::string program = windowProgram();
        if (!program.empty()) execv(program.c_str(), argv);
        std::fprintf(stderr, "mirsa: cannot start the window program %s: %s\n",
                     program.empty() ? MIRSA_WINDOW_PROGRAM : program.c_str(),
                     std::strerror(errno));
        return 127;
    }
    QCoreApplication core(argc, argv);
    cli::nameApplication();
    return *cli::run(args);
}
