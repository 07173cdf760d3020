// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_library.h"

#include "services/freq_load.h"

#include <QImage>

using Json = nlohmann::ordered_json;

namespace {

// German words the sentences are made of, most frequent first: the word list of the fake.
const QStringList& words()
{
    // The order counts twice: it sets the frequencies in the served word list, and paragraph()
    // picks words by position. Any change here alters the text of the books.
    static const QStringList w{"der",   "die",    "und",     "in",   "den",   "von",     "zu",
                               "das",   "mit",    "sich",    "des",  "auf",   "für",     "ist",
                               "im",    "dem",    "nicht",   "ein",  "eine",  "als",     "auch",
                               "es",    "an",     "er",      "hat",  "aus",   "bei",     "sie",
                               "nach",  "wird",   "Haus",    "Wald", "König", "Tochter", "Brunnen",
                               "Kugel", "golden", "spielte", "fiel", "weinte"};
    return w;
}

// Also escapes double quotes, which newznab() needs because it puts the link inside an attribute.
QByteArray xmlText(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

} // namespace

QString FakeLibrary::paragraph(int index)
{
    const QStringList& w = words();
    QStringList sentences;
    for (int s = 0; s < 3; ++s) {
        QStringList sentence;
        // Steps through the list by threes and wraps at its 40 words, so the eight words of a
        // sentence differ. Paragraph 0 starts with entries 0, 3, 6 and so on: "Der in zu sich für
        // dem eine es."
        for (int k = 0; k < 8; ++k)
            sentence << w[(index * 7 + s * 5 + k * 3) % w.size()];
        // Changes the sentence's own copy of the word; the shared list stays as it is.
        sentence[0][0] = sentence[0][0].toUpper();
        sentences << sentence.join(' ') + '.';
    }
    // The words repeat after 40 paragraphs, so the number is what tells paragraph 0, ending in
    // (1), from paragraph 40, ending in (41).
    return QStringLiteral("%1 (%2)").arg(sentences.join(' ')).arg(index + 1);
}

FakeLibrary::FakeLibrary()
{
    // The names become variables such as MIRSA_GUTENBERG_BASE, so all these services share one
    // server and are told apart by path alone.
    for (const char* name : {"GUTENBERG", "GUTENBERG_COVERS", "TORBOX", "FREQ", "FREQ2016"})
        qputenv(QByteArray("MIRSA_") + name + "_BASE", server.base().toUtf8());
    // Word lists of any language (/<code>/<code>_50k.txt), made of the same words; routed first,
    // so every other route takes precedence.
    server.route("/*", [this](const FakeServer::Request& r) {
        // This route also catches any path that no other route takes, and answers it with 503.
        if (!freqUp || !r.path().endsWith("_50k.txt")) return FakeServer::text("down", 503);
        QByteArray list;
        // Lowered before each line is written: "der" gets 999000 and the fortieth word 960000, so
        // the counts fall strictly.
        int count = 1000000;
        for (const QString& w : words())
            list += QStringLiteral("%1 %2\n").arg(w.toLower()).arg(count -= 1000).toUtf8();
        return FakeServer::text(list);
    });
    books = {{"2591", "Kinder- und Hausmärchen"}, {"5323", "Der Zauberberg"}};
    // Uses the same ids as books: opds() lists from books, while text() serves from paragraphs and
    // answers 404 for an id that is not there.
    paragraphs = {{"2591", 80}, {"5323", 1000}};
    server.route("/ebooks/*", [this](const FakeServer::Request& r) { return text(r); });
    // The pattern above matches these paths too; coming later lets this one win.
    server.route("/ebooks/search.opds/*", [this](const FakeServer::Request&) { return opds(); });
    server.route("/cache/epub/*", FakeServer::png(QImage(64, 96, QImage::Format_RGB32)));
    server.route("/indexer/api", [this](const FakeServer::Request&) { return newznab(); });
    server.route("/v1/api/*", [this](const FakeServer::Request& r) { return torbox(r); });
    server.route("/files/*", [this](const FakeServer::Request& r) {
        // The id is the last part of the path, so the link number that torbox() appends as a query
        // has no effect.
        const qint64 id = r.path().section('/', -1).toLongLong();
        return files.contains(id) ? FakeServer::Response{200, files[id], {}}
                                  : FakeServer::text("gone", 404);
    });
}

FakeServer::Response FakeLibrary::opds() const
{
    QByteArray entries;
    // The feed lists all books, whatever was searched for.
    for (const auto& [id, title] : books)
        entries += "<entry><title>" + xmlText(title) +
                   "</title><content type=\"text\">Brüder Grimm</content><id>"
                   "https://www.gutenberg.org/ebooks/" +
                   id.toUtf8() + ".opds</id></entry>";
    return FakeServer::text("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Books</title>" +
                            entries + "</feed>");
}

FakeServer::Response FakeLibrary::text(const FakeServer::Request& request) const
{
    // Takes the id from the second path part up to its first dot, so /ebooks/2591.txt gives 2591.
    const QString id = request.path().section('/', 2, 2).section('.', 0, 0);
    if (!paragraphs.contains(id)) return FakeServer::text("no such book", 404);
    QString body = QStringLiteral("*** START OF THE PROJECT GUTENBERG EBOOK ***\n\n");
    for (int i = 0; i < paragraphs[id]; ++i)
        body += paragraph(i) + QStringLiteral("\n\n");
    // The marker lines enclose the book as in Project Gutenberg's own text files, with blank lines
    // between the paragraphs.
    body += QStringLiteral("*** END OF THE PROJECT GUTENBERG EBOOK ***\n");
    return FakeServer::text(body.toUtf8());
}

FakeServer::Response FakeLibrary::newznab() const
{
    QByteArray items;
    // The search terms are not looked at: the test decides the result by filling hits. Links need
    // escaping as well, since an & in a query would break the XML.
    for (const Hit& h : hits)
        items += "<item><title>" + xmlText(h.title) + "</title><enclosure url=\"" +
                 xmlText(h.link) + "\" length=\"" + QByteArray::number(h.size) +
                 "\" type=\"application/x-nzb\"/></item>";
    return FakeServer::text("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\">"
                            "<channel><title>fake indexer</title>" +
                            items + "</channel></rss>");
}

FakeServer::Response FakeLibrary::torbox(const FakeServer::Request& request)
{
    // Comes before the choice of call, so all of the API fails with this text. Links already given
    // out still work, as /files/ has its own route.
    if (!torboxDown.isEmpty())
        return FakeServer::json({{"success", false}, {"detail", torboxDown.toStdString()}}, 403);
    auto itemJson = [](const Item& item) {
        Json files = Json::array();
        for (const File& f : item.files)
            files.push_back({{"id", f.id}, {"short_name", f.name.toStdString()}, {"size", f.size}});
        return Json{{"id", item.id},
                    {"name", item.name.toStdString()},
                    {"download_state", item.state.toStdString()},
                    {"progress", item.progress},
                    {"download_finished", item.finished},
                    {"files", files}};
    };
    const QString path = request.path();
    if (path.endsWith("/createusenetdownload")) {
        Item item;
        // nextId is used as it stands and not advanced here, so a second send without changing it
        // takes the place of the first item.
        item.id = nextId;
        item.name = QStringLiteral("sent");
        items.insert(item.id, item);
        return FakeServer::json({{"success", true}, {"data", {{"usenetdownload_id", nextId}}}});
    }
    // Only the file id goes into the link, not the item's, so file ids must be unique across
    // items.
    if (path.endsWith("/requestdl")) {
        // A link of its own each time, as TorBox's links are temporary.
        const QString link = server.url(
            QStringLiteral("/files/%1?link=%2").arg(request.param("file_id")).arg(++linksGiven));
        return FakeServer::json({{"success", true}, {"data", link.toStdString()}});
    }
    if (path.endsWith("/mylist")) {
        const bool usenet = path.contains("/usenet/");
        // With an id the data is a single object, not a list, and the usenet flag is not compared.
        // An unknown id yields a default item, still marked as a success.
        if (const QString id = request.param("id"); !id.isEmpty())
            return FakeServer::json(
                {{"success", true}, {"data", itemJson(items.value(id.toLongLong()))}});
        Json all = Json::array();
        // Lists the items of one kind only, chosen by whether the path contains /usenet/.
        for (const Item& item : items)
            if (item.usenet == usenet) all.push_back(itemJson(item));
        return FakeServer::json({{"success", true}, {"data", all}});
    }
    return FakeServer::text("unknown", 404);
}
