// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_texts.h"

#include "data/languages.h"
#include "services/scoring.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>

namespace demo {
namespace {

// Everyday lines, and harder ones whose rarer words raise a title's level.
struct Phrasebook {
    // Has to be an id that langOf finds, because madeSubtitleLangs and madeSubtitles dereference
    // its result unchecked.
    QString lang; // id in the language table, or "en"
    // Neither this list nor the hard one may be empty: the makers below pick a line by the
    // remainder of a division by the list's size.
    QStringList plain;
    QStringList hard;
};

const QList<Phrasebook>& phrasebooks()
{
    // Built on the first call and kept until the program ends, so the pointers to single books
    // that bookOf and the makers below hold stay valid. Each book has 12 plain and 8 hard lines.
    static const QList<Phrasebook> books{
        {"de",
         {"Guten Morgen, wie geht es dir heute?", "Ich habe keine Zeit, wir sehen uns später.",
          "Kannst du mir bitte das Wasser geben?", "Das Wetter ist heute wirklich schön.",
          "Wo ist der Bahnhof? Ich muss nach Hause.", "Wir essen heute Abend bei meiner Mutter.",
          "Ich weiß nicht, was ich sagen soll.", "Komm schnell, der Film fängt gleich an!",
          "Mein Bruder arbeitet jetzt in einer großen Stadt.",
          "Hast du Hunger? Ich mache uns etwas zu essen.", "Es tut mir leid, ich war zu spät.",
          "Morgen fahren wir mit dem Zug ans Meer."},
         {"Die Verhandlungen über den Vertrag wurden überraschend abgebrochen.",
          "Der Kommissar bezweifelt die Aussage des einzigen Zeugen.",
          "Ihre Großmutter hinterließ ein verschlüsseltes Tagebuch voller Andeutungen.",
          "Die Gemeinde streitet seit Jahren über den Bau der Umgehungsstraße.",
          "Er verheimlichte seine Schulden vor der gesamten Verwandtschaft.",
          "Trotz der Dürre weigerten sich die Bauern, ihre Felder zu verkaufen.",
          "Das Gutachten widerspricht den Behauptungen der Staatsanwaltschaft.",
          "Sie kündigte ihre Stelle und eröffnete eine kleine Buchbinderei."}},
        {"en",
         {"Good morning, how are you today?", "I don't have time, see you later.",
          "Can you pass me the water, please?", "The weather is really nice today.",
          "Where is the station? I have to go home.",
          "We are having dinner at my mother's tonight.", "I don't know what to say.",
          "Come quickly, the film is about to start!", "My brother works in a big city now.",
          "Are you hungry? I'll make us something to eat.", "I'm sorry, I was late.",
          "Tomorrow we are taking the train to the sea."},
         {"The negotiations over the contract collapsed unexpectedly.",
          "The inspector doubts the statement of the only witness.",
          "Her grandmother left behind an encrypted diary full of hints.",
          "The council has argued for years about building the bypass.",
          "He concealed his debts from the entire family.",
          "Despite the drought, the farmers refused to sell their fields.",
          "The expert report contradicts the prosecutor's claims.",
          "She resigned and opened a small bookbindery."}},
        {"es",
         {"Buenos días, ¿cómo estás hoy?", "No tengo tiempo, nos vemos luego.",
          "¿Me pasas el agua, por favor?", "Hoy hace un tiempo muy bueno.",
          "¿Dónde está la estación? Tengo que ir a casa.",
          "Esta noche cenamos en casa de mi madre.", "No sé qué decir.",
          "¡Ven rápido, la película va a empezar!",
          "Mi hermano trabaja ahora en una ciudad grande.",
          "¿Tienes hambre? Voy a preparar algo de comer.", "Lo siento, llegué tarde.",
          "Mañana vamos en tren al mar."},
         {"Las negociaciones del contrato se rompieron de forma inesperada.",
          "El inspector duda de la declaración del único testigo.",
          "Su abuela dejó un diario cifrado lleno de insinuaciones.",
          "El ayuntamiento lleva años discutiendo la construcción de la carretera.",
          "Ocultó sus deudas a toda la familia.",
          "A pesar de la sequía, los campesinos se negaron a vender sus tierras.",
          "El informe pericial contradice las afirmaciones del fiscal.",
          "Renunció a su puesto y abrió una pequeña encuadernación."}},
        {"fr",
         {"Bonjour, comment ça va aujourd'hui ?", "Je n'ai pas le temps, à plus tard.",
          "Tu peux me passer l'eau, s'il te plaît ?", "Il fait vraiment beau aujourd'hui.",
          "Où est la gare ? Je dois rentrer à la maison.", "Ce soir, on dîne chez ma mère.",
          "Je ne sais pas quoi dire.", "Viens vite, le film va commencer !",
          "Mon frère travaille maintenant dans une grande ville.",
          "Tu as faim ? Je vais nous préparer quelque chose.", "Je suis désolé, j'étais en retard.",
          "Demain, nous prenons le train pour la mer."},
         {"Les négociations sur le contrat ont échoué de façon inattendue.",
          "L'inspecteur doute de la déposition du seul témoin.",
          "Sa grand-mère a laissé un journal chiffré plein d'allusions.",
          "Le conseil municipal se dispute depuis des années sur la déviation.",
          "Il cachait ses dettes à toute la famille.",
          "Malgré la sécheresse, les paysans refusaient de vendre leurs champs.",
          "L'expertise contredit les affirmations du procureur.",
          "Elle a démissionné et ouvert un petit atelier de reliure."}},
        {"it",
         {"Buongiorno, come stai oggi?", "Non ho tempo, ci vediamo dopo.",
          "Mi passi l'acqua, per favore?", "Oggi il tempo è davvero bello.",
          "Dov'è la stazione? Devo tornare a casa.", "Stasera ceniamo da mia madre.",
          "Non so cosa dire.", "Vieni presto, il film sta per cominciare!",
          "Mio fratello adesso lavora in una grande città.",
          "Hai fame? Preparo qualcosa da mangiare.", "Mi dispiace, sono arrivato tardi.",
          "Domani prendiamo il treno per il mare."},
         {"Le trattative sul contratto si sono interrotte all'improvviso.",
          "L'ispettore dubita della deposizione dell'unico testimone.",
          "Sua nonna ha lasciato un diario cifrato pieno di allusioni.",
          "Il comune discute da anni sulla costruzione della tangenziale.",
          "Nascondeva i suoi debiti a tutta la famiglia.",
          "Nonostante la siccità, i contadini rifiutarono di vendere i campi.",
          "La perizia contraddice le affermazioni del procuratore.",
          "Si è licenziata e ha aperto una piccola legatoria."}},
        {"pt",
         {"Bom dia, como você está hoje?", "Não tenho tempo, a gente se vê depois.",
          "Você pode me passar a água, por favor?", "O tempo está muito bonito hoje.",
          "Onde fica a estação? Preciso ir para casa.",
          "Hoje à noite vamos jantar na casa da minha mãe.", "Não sei o que dizer.",
          "Vem rápido, o filme já vai começar!", "Meu irmão agora trabalha numa cidade grande.",
          "Você está com fome? Vou fazer alguma coisa para a gente comer.",
          "Desculpa, eu cheguei atrasado.", "Amanhã vamos de trem para o mar."},
         {"As negociações do contrato foram interrompidas de repente.",
          "O inspetor duvida do depoimento da única testemunha.",
          "A avó deixou um diário cifrado cheio de insinuações.",
          "A prefeitura discute há anos a construção do contorno rodoviário.",
          "Ele escondia as dívidas da família inteira.",
          "Apesar da seca, os agricultores se recusaram a vender as terras.",
          "O laudo pericial contradiz as alegações do promotor.",
          "Ela pediu demissão e abriu uma pequena encadernadora."}},
        {"nl",
         {"Goedemorgen, hoe gaat het vandaag?", "Ik heb geen tijd, tot straks.",
          "Kun je me het water even geven?", "Het weer is vandaag echt mooi.",
          "Waar is het station? Ik moet naar huis.", "Vanavond eten we bij mijn moeder.",
          "Ik weet niet wat ik moet zeggen.", "Kom snel, de film begint zo!",
          "Mijn broer werkt nu in een grote stad.", "Heb je honger? Ik maak iets te eten voor ons.",
          "Het spijt me, ik was te laat.", "Morgen gaan we met de trein naar zee."},
         {"De onderhandelingen over het contract liepen onverwacht vast.",
          "De inspecteur twijfelt aan de verklaring van de enige getuige.",
          "Haar grootmoeder liet een versleuteld dagboek vol toespelingen na.",
          "De gemeente ruziet al jaren over de aanleg van de rondweg.",
          "Hij verzweeg zijn schulden voor de hele familie.",
          "Ondanks de droogte weigerden de boeren hun akkers te verkopen.",
          "Het deskundigenrapport spreekt de beweringen van de aanklager tegen.",
          "Ze nam ontslag en begon een kleine boekbinderij."}},
    };
    return books;
}

// The table's row of an id, or English; none for an id of no language (langById would give
// German instead).
const Lang* langOf(const QString& id)
{
    // English is asked for on its own row, so it is found whether or not the table lists it.
    if (id == englishLang().id) return &englishLang();
    for (const Lang& l : allLangs())
        if (l.id == id) return &l;
    return nullptr;
}

// Null for a language without a phrasebook, which wordList turns into an empty list.
const Phrasebook* bookOf(const Lang& lang)
{
    for (const Phrasebook& b : phrasebooks())
        if (b.lang == lang.id) return &b;
    return nullptr;
}

// An SRT time from milliseconds, which must not be negative: 193400 becomes 00:03:13,400. The zero
// padding matters, as the format has fixed widths for minutes, seconds and milliseconds.
QString stamp(int ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// Every word of the phrasebook, most frequent first (everyday lines count thrice).
QByteArray madeList(const Lang& lang, const Phrasebook& book)
{
    // The hash holds the counts and `order` the words as they first appear. A QHash has no
    // dependable order of its own, so the list can't be taken from its keys.
    QHash<QString, int> counts;
    QStringList order;
    auto add = [&](const QStringList& lines, int weight) {
        for (const QString& line : lines)
            for (const Token& t : tokenize(line, lang)) {
                // Has to come before the line below, whose operator[] inserts the word and would
                // make it look already known.
                if (!counts.contains(t.word)) order << t.word;
                counts[t.word] += weight;
            }
    };
    // A word that occurs twice in the plain lines and once in the hard ones counts 2 * 3 + 1 = 7.
    add(book.plain, 3);
    add(book.hard, 1);
    // A stable sort leaves words of equal count in order of first appearance, plain lines before
    // hard ones, so the list comes out the same on each run.
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString& a, const QString& b) { return counts[a] > counts[b]; });
    QByteArray out;
    // One "word count" pair a line. The factor of 1000 only scales the numbers: a count of 7 is
    // written as 7000, and the ranking stays as sorted.
    for (const QString& w : std::as_const(order))
        out += w.toUtf8() + ' ' + QByteArray::number(counts[w] * 1000) + '\n';
    return out;
}

} // namespace

QList<SubtitleFile> realSubtitleFiles()
{
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    // An unset variable and an empty one are treated alike; without this check the path below
    // would start at the file system's root.
    if (data.isEmpty()) return {};
    QList<SubtitleFile> files;
    const QDir dir(data + QStringLiteral("/fixtures/subs"));
    const QStringList patterns{QStringLiteral("*.srt"), QStringLiteral("*.vtt")};
    // QDir::Size sorts the largest file first. The language is the part of the name before its
    // first underscore, so "de_film.srt" counts as "de", and files with another beginning are
    // skipped. A folder that doesn't exist simply lists nothing.
    for (const QFileInfo& f : dir.entryInfoList(patterns, QDir::Files, QDir::Size))
        if (const Lang* lang = langOf(f.fileName().section(u'_', 0, 0)))
            files << SubtitleFile{f.absoluteFilePath(), lang->osCode};
    return files;
}

QStringList madeSubtitleLangs()
{
    QStringList codes;
    // Gives the add-on's code, not the table id stored in the book; filmLangs turns these codes
    // back into ids.
    for (const Phrasebook& b : phrasebooks())
        codes << langOf(b.lang)->osCode;
    return codes;
}

QByteArray madeSubtitles(const QString& lang, const QString& titleId)
{
    const Phrasebook* book = nullptr;
    // Compares with all add-on codes of the language, not just osCode, so a language with several
    // codes is found by each of them.
    for (const Phrasebook& b : phrasebooks())
        if (langOf(b.lang)->osAll().contains(lang)) book = &b;
    if (!book) return {};
    // 0 %, 8 %, 20 % or 35 % harder lines, and a starting line, by title.
    const uint seed = qHash(titleId, 11);
    // The title's hash makes two separate choices: its remainder by 4 picks the share, the rest
    // picks the starting line. The hash has a fixed seed of 11, not the random one of the process,
    // so a title keeps its level and text from run to run.
    const uint hardShare = std::array{0u, 8u, 20u, 35u}[seed % 4];
    QString srt;
    for (int i = 0; i < 60; ++i) {
        // With a seed of 42 the share is 20 and the first n is 10: 370 % 100 = 70 is not below 20,
        // so the line is plain[10]. The next n is 11: 407 % 100 = 7 is below 20, so it is hard[11
        // % 8], that is hard[3]. Multiplying by 37 scatters the hard lines among the plain ones
        // instead of bunching them. The numbers are unsigned, so an overflow just wraps around.
        const uint n = seed / 4 + uint(i);
        const QStringList& lines = (n * 37) % 100 < hardShare ? book->hard : book->plain;
        // A line starts every 3.2 s and lasts 2.6 s, which leaves 0.6 s of silence; the last one
        // runs from 190.8 s to 193.4 s. Neither the title nor the language enters the times. The
        // film's tones and the subtitles made for other titles match only as long as that holds.
        const int start = 2000 + i * 3200;
        // The last arg call fills its three places in one pass, so a percent sign with a digit in
        // a sentence would not be taken for a place.
        srt += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                   .arg(i + 1)
                   .arg(stamp(start), stamp(start + 2600), lines[qsizetype(n % lines.size())]);
    }
    return srt.toUtf8();
}

QByteArray madeBook(const QString& langId, int number)
{
    const Phrasebook* book = nullptr;
    // Looks for the table id itself, unlike madeSubtitles, which takes an add-on code.
    for (const Phrasebook& b : phrasebooks())
        if (b.lang == langId) book = &b;
    if (!book) return {};
    // Book numbers 0 to 3 have 10, 25, 45 and 70 percent hard sentences, and 4 starts again at 10.
    // The cast to unsigned keeps the index within the array for a negative number too.
    const uint hardShare = std::array{10u, 25u, 45u, 70u}[uint(number) % 4];
    QString text = QStringLiteral("The Project Gutenberg eBook, a demo book\n\n"
                                  "*** START OF THE PROJECT GUTENBERG EBOOK ***\n\n");
    // 400 paragraphs of five sentences, 2000 in all.
    for (uint p = 0; p < 400; ++p) {
        QStringList sentences;
        for (uint s = 0; s < 5; ++s) {
            // p * 5 + s numbers the sentences of the book without gaps, and the book's number
            // shifts where it starts. As 37 and 100 share no factor, any 100 consecutive values of
            // n hit each remainder once, so the hard share is met exactly unless n wraps around.
            const uint n = uint(number) * 13 + p * 5 + s;
            const QStringList& lines = (n * 37) % 100 < hardShare ? book->hard : book->plain;
            // Steps through the list by sevens, so neighbouring sentences don't follow its order.
            // In book 1 the first n is 13: 481 % 100 = 81 is not below 25, so the sentence is
            // plain, and 91 % 12 = 7 picks plain[7].
            sentences << lines[qsizetype((n * 7) % lines.size())];
        }
        text += sentences.join(u' ') + QStringLiteral("\n\n");
    }
    text += QStringLiteral("*** END OF THE PROJECT GUTENBERG EBOOK ***\n");
    return text.toUtf8();
}

QByteArray wordList(const QString& code, bool from2016)
{
    // English is tried first and the !lang test keeps the first match, so a later row with the
    // same code can't replace it.
    const Lang* lang = code == englishLang().freqCode ? &englishLang() : nullptr;
    for (const Lang& l : allLangs())
        if (!lang && l.freqCode == code) lang = &l;
    if (!lang) return {};
    // Only a code of the table reaches the file name.
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    // Names are tried in order. With from2016 set, "de" reads de_50k_2016.txt and falls back to
    // de_50k.txt when the first can't be opened.
    QStringList names{lang->freqCode + QStringLiteral("_50k.txt")};
    if (from2016) names.prepend(lang->freqCode + QStringLiteral("_50k_2016.txt"));
    for (const QString& name : names) {
        QFile file(data + QStringLiteral("/data/freq/") + name);
        // The data folder is tested before the file is opened, so without one no path at the file
        // system's root is tried. A file that opens is returned as it is, even when empty.
        if (!data.isEmpty() && file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    // The made list is the last resort, and from2016 makes no difference to it.
    const Phrasebook* book = bookOf(*lang);
    return book ? madeList(*lang, *book) : QByteArray();
}

} // namespace demo
