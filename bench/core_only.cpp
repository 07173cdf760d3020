// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for bench_cli: a program on Qt Core alone that makes its application object, prints
// a line and exits, as `mirsa --version` does.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    QTextStream(stdout) << "core_only\n";
    return 0;
}
