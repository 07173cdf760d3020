// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/curated.h"

#include <QHash>
#include <QStringList>

namespace {

// Keeps the hand-picked titles as a table in the program and serves them by language code. The
// first request turns the rows into a hash of lists, each title tagged with its kind; later
// requests get references to those same lists, which stay valid and unchanged while the program
// runs. The family titles are a separate list, built the same way on first use. In a row, either
// title list may be empty.
struct Row {
    const char* code;
    QStringList series;
    QStringList films;
};

// Joins the two title lists of each row into one. The row "ar" gives five picks: two series, then
// three films. "hu" has no series, so its list starts with a film.
QHash<QString, QList<Pick>> makePicks()
{
    // Titles are the English catalogue names, as the title search expects them.
    const QList<Row> rows{
        {"lev",
         {"AlRawabi School for Girls", "Jinn", "Al Hayba", "Dollar"},
         {"Capernaum", "The Insult", "Theeb"}},
        {"ar", {"Paranormal", "Finding Ola"}, {"Wajib", "Wadjda", "Cairo Station"}},
        {"nl", {"Undercover", "Mocro Maffia", "Ares", "Penoza", "Toon"}, {"Black Book"}},
        {"de",
         {"Dark", "How to Sell Drugs Online (Fast)", "Babylon Berlin", "Barbarians", "Kleo"},
         {"Good Bye Lenin!", "Run Lola Run"}},
        {"es",
         {"Elite", "Money Heist", "Cable Girls", "Narcos", "Club de Cuervos"},
         {"The Platform", "Pan's Labyrinth"}},
        {"fr",
         {"Lupin", "Call My Agent!", "The Hookup Plan", "The Returned"},
         {"The Intouchables", "Amélie"}},
        {"tr",
         {"Love 101", "The Protector", "Ethos", "Midnight at the Pera Palace",
          "Resurrection: Ertugrul", "Magnificent Century"},
         {}},
        {"it",
         {"Baby", "Generation 56K", "My Brilliant Friend", "Suburra: Blood on Rome", "Gomorrah"},
         {"Life Is Beautiful", "Cinema Paradiso"}},
        {"pt",
         {"Sintonia", "3%", "Brotherhood", "Girls from Ipanema"},
         {"City of God", "Central Station"}},
        {"ru", {"Better Than Us", "To the Lake", "The Method"}, {"Leviathan", "Brother"}},
        {"pl", {"Sexify", "High Water", "The Woods", "1983"}, {"Cold War", "Ida"}},
        {"sv", {"Young Royals", "Quicksand", "Snabba Cash", "The Bridge"}, {"A Man Called Ove"}},
        {"no", {"Skam", "Ragnarok", "Occupied", "Exit"}, {"The Worst Person in the World"}},
        {"da", {"Borgen", "The Rain", "The Chestnut Man"}, {"Another Round"}},
        {"fi", {"Bordertown", "Deadwind"}, {"The Unknown Soldier"}},
        {"el", {"Maestro in Blue"}, {"Dogtooth"}},
        {"he", {"Shtisel", "Fauda", "Tehran", "Hostages"}, {}},
        {"hi",
         {"Panchayat", "Kota Factory", "Delhi Crime", "Sacred Games"},
         {"3 Idiots", "Dangal"}},
        {"ur", {"Humsafar", "Zindagi Gulzar Hai", "Churails"}, {"Joyland"}},
        {"uk", {"Servant of the People"}, {}},
        {"ro", {"Umbre"}, {"4 Months, 3 Weeks and 2 Days"}},
        {"cs", {"Wasteland"}, {"Kolya"}},
        {"hu", {}, {"On Body and Soul", "Son of Saul"}},
        {"id", {"Cigarette Girl"}, {"The Raid"}},
        {"vi", {}, {"Furie", "The Scent of Green Papaya"}},
        {"ko",
         {"Reply 1988", "Extraordinary Attorney Woo", "Crash Landing on You", "Squid Game",
          "Kingdom"},
         {"Parasite"}},
        {"ja",
         {"Midnight Diner: Tokyo Stories", "Terrace House: Boys & Girls in the City",
          "Alice in Borderland"},
         {"My Neighbor Totoro", "Spirited Away"}},
        {"zh", {"Meteor Garden", "Go Ahead", "Story of Yanxi Palace"}, {"Eat Drink Man Woman"}},
    };
    QHash<QString, QList<Pick>> picks;
    for (const Row& r : rows) {
        // The [] operator makes an empty list for a new code, so a second row with the same code
        // would add to the first, not replace it. The reference is used up before the next row
        // inserts, since an insertion may move the hash's contents.
        QList<Pick>& list = picks[QString::fromLatin1(r.code)];
        for (const QString& t : r.series)
            list.append({t, QStringLiteral("series")});
        for (const QString& t : r.films)
            list.append({t, QStringLiteral("movie")});
    }
    return picks;
}

} // namespace

// The code must match exactly, in lower case as in the table: "de" finds its titles, "DE" gets the
// empty list.
const QList<Pick>& curatedPicks(const QString& langCode)
{
    static const QHash<QString, QList<Pick>> picks = makePicks();
    // A lasting empty list, because the function returns a reference and a temporary would be gone
    // by the time the caller reads it.
    static const QList<Pick> none;
    const auto it = picks.constFind(langCode);
    return it != picks.cend() ? *it : none;
}

// Series and films are mixed here, unlike in the lists by language, so a caller that needs one
// kind has to look at each pick's type.
const QList<Pick>& familyPicks()
{
    // The lambda runs once, on the first call, and lets all the entries share the two kind
    // strings.
    static const QList<Pick> picks = [] {
        const QString s = QStringLiteral("series");
        const QString m = QStringLiteral("movie");
        return QList<Pick>{{"Peppa Pig", s}, {"SpongeBob SquarePants", s},
                           {"Bluey", s},     {"PAW Patrol", s},
                           {"Pokémon", s},   {"Avatar: The Last Airbender", s},
                           {"Frozen", m},    {"Toy Story", m},
                           {"Shrek", m},     {"The Simpsons", s},
                           {"Friends", s},   {"Harry Potter and the Sorcerer's Stone", m}};
    }();
    return picks;
}
