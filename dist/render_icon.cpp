// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the icon's SVG as square PNGs, through the same SVG reader the app shows
// its mark with. Usage: render_icon ICON.svg OUTDIR SIZE... writes OUTDIR/SIZE.png for each.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: render_icon ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    const QDir out(args.at(1));
    for (const QString& arg : args.mid(2)) {
        const int size = arg.toInt();
        QImageReader reader(args.at(0));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString file = out.filePath(arg + QStringLiteral(".png"));
        if (size <= 0 || image.isNull() || !image.save(file)) {
            err << "render_icon: could not draw " << args.at(0) << " at " << arg << " px as "
                << file << ": " << reader.errorString() << "\n";
            return 1;
        }
    }
    return 0;
}
