// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ZIP archives and EPUB books made in memory with libzip, so the tests need no binary fixtures.

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

#include <utility>

namespace zipmaker {

using Members = QList<std::pair<QString, QByteArray>>;

// The archive of these members in this order (deflated; `stored` keeps them uncompressed).
inline QByteArray zip(const Members& members, bool stored = false)
{
    // Holds errors only until an archive exists; from then on the archive carries its own.
    zip_error_t error;
    zip_error_init(&error);
    // Starts as an empty memory buffer that libzip allocates and grows as it writes.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) qFatal("zip_source_buffer_create: %s", zip_error_strerror(&error));
    // The archive takes over one reference to the buffer and drops it in zip_close(). This second
    // one keeps the finished bytes readable afterwards, and zip_source_free() below gives it back.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) qFatal("zip_open_from_source: %s", zip_error_strerror(&error));
    for (const auto& [name, data] : members) {
        // libzip reads the data at zip_close, so it must live until then: members outlives it.
        zip_source_t* s =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        // Once added, the source belongs to the archive and is not freed here. Without an
        // overwrite flag a name that is already present is refused, so duplicate members end in
        // the qFatal below.
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) qFatal("zip_file_add: %s", zip_strerror(archive));
        // Only recorded here, as compression happens in zip_close(). It applies to every member
        // alike.
        if (stored) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // Writes the archive into the buffer and frees `archive`; when it fails the archive stays
    // open, so its error can still be read.
    if (zip_close(archive) != 0) qFatal("zip_close: %s", zip_strerror(archive));
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        // Seeking to the end makes tell() give the size. Without the seek back to the start, the
        // read would find nothing left.
        zip_source_seek(buffer, 0, SEEK_END);
        out.resize(qsizetype(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

inline QByteArray container(const QString& opfPath)
{
    // The path counts from the archive's root and goes in as it stands, so characters special to
    // XML must come already escaped.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<container version=\"1.0\" "
               "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
               "  <rootfiles>\n"
               "    <rootfile full-path=\"%1\" media-type=\"application/oebps-package+xml\"/>\n"
               "  </rootfiles>\n"
               "</container>\n")
        .arg(opfPath)
        .toUtf8();
}

// A package document with these manifest items (id, href) and spine idrefs; `version` "2.0"
// or "3.0" changes what an EPUB of that version carries beside them (NCX or nav).
inline QByteArray package(const QList<std::pair<QString, QString>>& items, const QStringList& spine,
                          const QString& version = QStringLiteral("3.0"))
{
    QString manifest, refs;
    for (const auto& [id, href] : items)
        manifest += QStringLiteral(
                        "    <item id=\"%1\" href=\"%2\" media-type=\"application/xhtml+xml\"/>\n")
                        .arg(id, href);
    // The idrefs are not checked against the items, so a spine may also name an id that the
    // manifest lacks.
    for (const QString& id : spine)
        refs += QStringLiteral("    <itemref idref=\"%1\"/>\n").arg(id);
    // The first character decides: "3.0" and "3.1" get the nav item, while "2.0" gets the ncx item
    // and a toc attribute on the spine. Only the entry is written, so nav.xhtml or toc.ncx itself
    // has to be added to the archive beside the package document.
    const bool three = version.startsWith(u'3');
    // One arg() call fills all five places in a single pass, so a "%1" inside an id or href is
    // left as it is.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"%1\" "
               "unique-identifier=\"uid\">\n"
               "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
               "    <dc:identifier id=\"uid\">urn:uuid:0</dc:identifier><dc:title>Test</dc:title>\n"
               "  </metadata>\n"
               "  <manifest>\n%2%3  </manifest>\n"
               "  <spine%4>\n%5  </spine>\n"
               "</package>\n")
        .arg(version, manifest,
             three ? QStringLiteral("    <item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" "
                                    "media-type=\"application/xhtml+xml\"/>\n")
                   : QStringLiteral("    <item id=\"ncx\" href=\"toc.ncx\" "
                                    "media-type=\"application/x-dtbncx+xml\"/>\n"),
             three ? QString() : QStringLiteral(" toc=\"ncx\""), refs)
        .toUtf8();
}

// A chapter: an XHTML document whose body holds these paragraphs.
inline QByteArray chapter(const QStringList& paragraphs,
                          const QString& title = QStringLiteral("Chapter"))
{
    QString body;
    // Paragraphs are inserted unescaped, so they may hold inline markup, and a bare ampersand
    // would break the XHTML. An empty list leaves an empty body.
    for (const QString& p : paragraphs)
        body += QStringLiteral("<p>%1</p>\n").arg(p);
    // Title and body are filled in together; with chained calls, a "%2" in the title would be
    // replaced by the body.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<!DOCTYPE html>\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                          "<head><title>%1</title><style>p { margin: 0 }</style></head>\n"
                          "<body>\n%2</body>\n</html>\n")
        .arg(title, body)
        .toUtf8();
}

} // namespace zipmaker
