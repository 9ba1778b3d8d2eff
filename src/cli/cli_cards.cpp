/*
 * Runs `vizaro cards`: it parses the shared roster options together with the card options, then
 * checks them one by one. The first failing check returns its exit status at once, so the order
 * below decides which error the user sees first: help, parse errors, stray arguments, missing
 * --roster or --output, sheet, paper, column numbers, then --pair-by-name without --photos. Only
 * after that does it read the selected rows, build the cards and, with --photos, put a photo on
 * each card. It then writes the PDF with the layout of the chosen sheet on the chosen paper.
 */
#include "cli/cli_cards.h"

#include "board/cardsheet.h"
#include "cli/cli_generate.h"
#include "cli/cli_options.h"
#include "cli/commandapplication.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "roster/textrules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

namespace vizaro {

namespace {

// Gives tr() the "CliCards" context, the same context kHelp is marked in, so every text of this
// command is translated together.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliCards)
};

// QT_TRANSLATE_NOOP only marks the help for translation; it is translated when printed, through
// QCoreApplication::translate with the same context.
const char kHelp[] = QT_TRANSLATE_NOOP(
    "CliCards",
    R"(Utilisation : vizaro cards --roster FICHIER [options de liste] --output FICHIER.pdf
                    [--code-column N] [--group-by N] [--photos DOSSIER [--pair-by-name]]
                    [--sheet cr80|label] [--paper A4|letter]

Écrit un PDF à imprimer : une carte par ligne retenue de la liste, dans l'ordre de la liste,
avec le nom et le prénom (en texte), la classe avec --group-by, et un code QR du code de la
personne, que le lecteur de la séance photo lit sur la carte ou sur une photo de la carte.
Les options de liste sont celles de vizaro generate : --separator, --name-column,
--first-name-column, --sort-column, --no-sort, --descending, --rows.
  --output FICHIER     le PDF à écrire
  --code-column N      la colonne du code de chaque personne ; sans elle, le code est
                       « NOM Prénom »
  --group-by N         la colonne de la classe, écrite sur la carte
  --photos DOSSIER     des badges : la photo de chaque personne, droite, sur sa carte ; les
                       photos sont associées une à une aux lignes dans l'ordre naturel de
                       leurs noms (il en faut autant que de lignes)
  --pair-by-name       avec --photos : chaque ligne prend la photo qui porte son nom et son
                       prénom ; une personne sans photo reçoit une silhouette
  --sheet FORMAT       cr80 (par défaut) : cartes de 85,6 x 54 mm, 10 par page A4, avec des
                       traits de coupe ; label : étiquettes de 63,5 x 38,1 mm, 21 par page A4
  --paper FORMAT       A4 (par défaut) ou letter

Codes de sortie : 0 PDF écrit, 1 refusé (aucune ligne retenue, photos pas aussi nombreuses que
les lignes), 2 erreur d'utilisation, 3 le PDF ne peut pas être écrit.
)");

// Every usage error of this command goes through the shared helper under the name "vizaro cards"
// and returns that helper's exit status.
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro cards"), error);
}

// Refusals are the exit-1 cases of the help: the message on its own, then kExitRefused.
int refusal(const QString& message) {
    writeMessage(message);
    return kExitRefused;
}

} // namespace

int runCardsCommand(const QStringList& args) {
    const CommandApplication application;
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("F"));
    const QCommandLineOption codeColumn(QStringLiteral("code-column"), QString(),
                                        QStringLiteral("N"));
    const QCommandLineOption groupBy(QStringLiteral("group-by"), QString(), QStringLiteral("N"));
    const QCommandLineOption photos(QStringLiteral("photos"), QString(), QStringLiteral("D"));
    const QCommandLineOption pairByName(QStringLiteral("pair-by-name"));
    const QCommandLineOption sheet(QStringLiteral("sheet"), QString(), QStringLiteral("S"));
    const QCommandLineOption paper(QStringLiteral("paper"), QString(), QStringLiteral("P"));
    // The help option is tested before the parse result, so --help is answered before any parse
    // error is reported.
    const Result<GenerateOptions> parsed = parseRosterOptions(
        parser, {help, output, codeColumn, groupBy, photos, pairByName, sheet, paper}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliCards", kHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            Text::tr("argument inattendu « %1 ».").arg(parser.positionalArguments().first()));
    if (parsed->rosterPath.isEmpty())
        return usageError(Text::tr("l'option --roster FICHIER est obligatoire."));
    if (!parser.isSet(output))
        return usageError(Text::tr("l'option --output FICHIER.pdf est obligatoire."));
    // Without --sheet the sheet is cr80. An unrecognised name gives nullopt and a usage error that
    // quotes the value as typed. --paper below works the same way with A4.
    const std::optional<CardSheet> sheetKind =
        parser.isSet(sheet) ? cardSheetNamed(parser.value(sheet)) : CardSheet::Cr80;
    if (!sheetKind)
        return usageError(
            Text::tr("--sheet attend cr80 ou label, pas « %1 ».").arg(parser.value(sheet)));
    const std::optional<PaperSize> paperSize =
        parser.isSet(paper) ? paperSizeNamed(parser.value(paper)) : PaperSize::A4;
    if (!paperSize)
        return usageError(
            Text::tr("--paper attend A4 ou letter, pas « %1 ».").arg(parser.value(paper)));
    std::optional<int> codes;
    std::optional<int> classes;
    // Both column options share one loop through pointers into `codes` and `classes`.
    // names().first() holds the option's name without its dashes, hence the "--%1" in the message.
    for (const auto& [option, column] : {std::pair{&codeColumn, &codes}, {&groupBy, &classes}}) {
        if (!parser.isSet(*option))
            continue;
        *column = columnNumberOf(parser.value(*option));
        if (!*column)
            return usageError(Text::tr("--%1 attend un numéro de colonne, pas « %2 ».")
                                  .arg(option->names().first(), parser.value(*option)));
    }
    if (parser.isSet(pairByName) && !parser.isSet(photos))
        return usageError(Text::tr("--pair-by-name ne va qu'avec --photos."));

    // Reading the roster can fail as a usage error (unreadable file, a bad column, bad --rows),
    // which exits 2, or as a refusal (no row selected), which exits 1.
    const auto rows = selectedRosterRows(*parsed);
    if (!rows) {
        if (rows.error().status == kExitUsage)
            return usageError(rows.error().message);
        return refusal(rows.error().message);
    }
    // Columns are checked against the widest selected row. For example, rows of 3 and 5 fields
    // give 5, so --group-by 6 is refused and --group-by 5 is accepted.
    qsizetype columnCount = 0;
    for (const QStringList& fields : *rows)
        columnCount = std::max(columnCount, fields.size());
    for (const auto& [name, column] : {std::pair{"--code-column", codes}, {"--group-by", classes}})
        if (column && *column > columnCount)
            return usageError(Text::tr("%1 %2 : le fichier de noms n'a que %n colonne(s).", nullptr,
                                       int(columnCount))
                                  .arg(QLatin1String(name))
                                  .arg(*column));

    // The 1-based column numbers become 0-based. Name defaults to column 1 (0), first name to
    // column 2 (1), and an absent --group-by or --code-column gives 0 - 1 = -1.
    QList<Card> cards = cardsOfRows(*rows, parsed->nameColumn.value_or(1) - 1,
                                    parsed->firstNameColumn.value_or(2) - 1,
                                    classes.value_or(0) - 1, codes.value_or(0) - 1);
    // Indexing `cards` by row relies on cardsOfRows giving one card per row, in row order. A row
    // whose code field is empty after trimLowCodes gets a warning quoting the code its card
    // carries instead.
    if (codes)
        for (qsizetype i = 0; i < rows->size(); ++i)
            if (trimLowCodes(rowField(rows->at(i), *codes - 1)).isEmpty())
                writeTo(stderr, Text::tr("%1 : pas de code dans la colonne %2 ; la carte porte "
                                         "« %1 ».\n")
                                    .arg(cards.at(i).code)
                                    .arg(*codes));

    // Badges: each row's photo, paired as `generate` pairs them.
    if (parser.isSet(photos)) {
        // A copy of the options with the photo settings added goes through boardSettingsFrom, so
        // badges pair photos exactly as `generate` does. A pairing refusal, such as a photo count
        // that differs from the row count, exits 1.
        GenerateOptions options = *parsed;
        options.photoFolder = parser.value(photos);
        options.pairByName = parser.isSet(pairByName);
        auto badges = withBoardPhotos(std::move(cards), boardSettingsFrom(options), *rows);
        if (!badges)
            return refusal(badges.error().message);
        cards = std::move(*badges);
    }

    // Only a PDF that cannot be written fails here, with exit 3. Unreadable photos are listed on
    // stderr, and the run still exits 0.
    const Result<CardsReport> written =
        writeCardsPdf(parser.value(output), cards, cardSheetLayout(*sheetKind, *paperSize));
    if (!written) {
        writeMessage(written.error().message);
        return kExitCannotWrite;
    }
    for (const QString& unreadable : written->unreadablePhotos)
        writeTo(stderr,
                Text::tr("Photo illisible, remplacée par une silhouette : %1\n").arg(unreadable));
    return kExitDone;
}

} // namespace vizaro
