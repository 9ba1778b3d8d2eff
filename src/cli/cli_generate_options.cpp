// Options and help of `vizaro generate`.
#include "cli/cli_generate.h"
#include "cli/cli_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <functional>
#include <vector>

namespace vizaro {

namespace {

// Declares static tr() functions under the CliGenerate context, so every French message of this
// file is looked up in that one translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliGenerate)
};

// Only the exact texts ";" and "," and a tab character or the word "tab" in any case are accepted;
// anything else, including the empty text or a separator with spaces around it, gives no value,
// which the separator rule turns into a usage error.
std::optional<QChar> separatorFrom(const QString& text) {
    if (text == u";" || text == u",")
        return text.at(0);
    if (text == u"\t" || text.compare(u"tab", Qt::CaseInsensitive) == 0)
        return QChar(u'\t');
    return std::nullopt;
}

// One option of the command: how it is written, and what it does to the options when it is
// given (with its value; the empty text for an option without value). `apply` returns the French
// error without the option's name in front, or the empty text.
struct OptionRule {
    // The long name, written after "--" on the command line and placed in front of the rule's
    // error message.
    QString name;
    QString valueName; // empty for an option without value
    // Gets the options being filled and the option's value, sets the matching field, and returns
    // the empty text on success or the error otherwise.
    std::function<QString(GenerateOptions&, const QString&)> apply;
};

// An option that stores its value as typed.
auto text(QString GenerateOptions::*field) {
    // The pointer to member lets one lambda serve every text field; the value is stored untrimmed,
    // so spaces typed around a title are kept.
    return [field](GenerateOptions& options, const QString& value) {
        options.*field = value;
        return QString();
    };
}

// An option that stores a column number (1, 2, 3...).
auto column(std::optional<int> GenerateOptions::*field) {
    return [field](GenerateOptions& options, const QString& value) {
        bool ok = false;
        // Spaces around the number are tolerated (" 3" gives 3), while "0", "-2", "3a" and the
        // empty text fail; the number stays 1-based here and is turned into a 0-based column only
        // where the roster is read.
        const int number = value.trimmed().toInt(&ok);
        if (!ok || number < 1)
            return Text::tr("attend un numéro de colonne (1, 2, 3...) : « %1 »").arg(value);
        options.*field = number;
        return QString();
    };
}

// An option without value that sets a switch.
auto flag(bool GenerateOptions::*field) {
    // The value is ignored, so giving the switch twice has the same effect as giving it once.
    return [field](GenerateOptions& options, const QString&) {
        options.*field = true;
        return QString();
    };
}

// Every option of the command, in the order of its help.
const std::vector<OptionRule>& optionRules() {
    using O = GenerateOptions;
    // Built once on the first call and shared by both parsers below; rules are applied in this
    // order, not in command-line order, so with two faulty values the error names the option
    // listed first here.
    static const std::vector<OptionRule> rules = {
        {"roster", "FICHIER", text(&O::rosterPath)},
        {"photos", "DOSSIER", text(&O::photoFolder)},
        {"output", "FICHIER", text(&O::outputPath)},
        {"separator", "SEP",
         [](O& o, const QString& v) {
             // The typed text is checked by separatorFrom, and nothing is stored when it gives no
             // value, so the default ';' stays.
             const std::optional<QChar> separator = separatorFrom(v);
             if (!separator)
                 return Text::tr("attend « ; », « , » ou « tab » : « %1 »").arg(v);
             o.separator = *separator;
             return QString();
         }},
        {"name-column", "N", column(&O::nameColumn)},
        {"first-name-column", "N", column(&O::firstNameColumn)},
        {"ignore-first-name", "", flag(&O::ignoreFirstName)},
        {"sort-column", "N", column(&O::sortColumn)},
        {"no-sort", "", flag(&O::noSort)},
        {"descending", "", flag(&O::descending)},
        {"rows", "LISTE", text(&O::rows)},
        {"title", "T", text(&O::title)},
        {"subtitle", "S", text(&O::subtitle)},
        {"ratio", "R", text(&O::ratio)},
        {"portrait", "", flag(&O::portrait)},
        {"background", "COULEUR",
         [](O& o, const QString& v) {
             // QColor::fromString reads "#RRGGBB" forms and colour names; an unknown name gives an
             // invalid colour and the error below.
             QColor colour = QColor::fromString(v);
             if (!colour.isValid())
                 return Text::tr("attend une couleur (#RRVVBB ou un nom comme « white ») : "
                                 "« %1 »")
                     .arg(v);
             // A colour typed with an alpha channel is made fully opaque, so the background never
             // comes out translucent.
             colour.setAlpha(255);
             o.background = colour;
             return QString();
         }},
        {"copies", "", flag(&O::copies)},
        {"print", "", flag(&O::print)},
        {"paper", "FORMAT",
         [](O& o, const QString& v) {
             // The value is trimmed before the lookup; when paperSizeNamed gives no value, `paper`
             // is left empty and that emptiness is what triggers the error.
             o.paper = paperSizeNamed(v.trimmed());
             if (!o.paper)
                 return Text::tr("attend A4, A3 ou letter : « %1 »").arg(v);
             return QString();
         }},
        {"dry-run", "", flag(&O::dryRun)},
        {"check-names", "", flag(&O::checkNames)},
        {"pair-by-name", "", flag(&O::pairByName)},
        {"group-by", "N", column(&O::groupBy)},
        {"keep-going", "", flag(&O::keepGoing)},
    };
    return rules;
}

// Rules between options, once all are read.
QString checkCombination(const GenerateOptions& options) {
    // The checks run in this order and only the first one that fails is reported, so a missing
    // --roster is named before a missing --photos.
    if (options.rosterPath.isEmpty())
        return Text::tr("l'option --roster FICHIER est obligatoire");
    if (options.photoFolder.isEmpty())
        return Text::tr("l'option --photos DOSSIER est obligatoire");
    // --output may be left out only when nothing is to be written, that is with --dry-run or
    // --check-names.
    if (options.outputPath.isEmpty() && !options.dryRun && !options.checkNames)
        return Text::tr("l'option --output FICHIER est obligatoire (sauf avec --dry-run "
                        "ou --check-names)");
    if (options.keepGoing && !options.groupBy)
        return Text::tr("--keep-going ne s'emploie qu'avec --group-by");
    if (options.groupBy && options.checkNames)
        return Text::tr("--group-by ne se combine pas encore avec --check-names");
    if (options.paper && !options.print)
        return Text::tr("--paper ne s'emploie qu'avec --print");
    // Any given --sort-column counts, even "--sort-column 1", which repeats the default.
    if (options.noSort && (options.sortColumn || options.descending))
        return Text::tr("--no-sort ne se combine ni avec --sort-column ni avec --descending");
    return {};
}

} // namespace

// Declares help plus one QCommandLineOption per rule, with a value name only for rules that take a
// value, then parses; the rules and the combination checks run only after parsing has succeeded.
Result<GenerateOptions> parseGenerateArguments(const QStringList& args) {
    QList<QCommandLineOption> options = {helpOption()};
    for (const OptionRule& rule : optionRules())
        options.append(rule.valueName.isEmpty()
                           ? QCommandLineOption(rule.name)
                           : QCommandLineOption(rule.name, {}, rule.valueName));
    QCommandLineParser parser;
    const Result<void> parsed = parseOptions(parser, options, args);
    GenerateOptions result;
    // Help is looked at before the parse result, so "--help --unknown" still shows the help
    // instead of a usage error.
    if (parser.isSet(helpOption().names().constFirst())) {
        result.help = true;
        return result;
    }
    if (!parsed)
        return parsed.error();
    // Positional arguments are not used by this command; only the first unexpected one is named.
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return Failure{Text::tr("argument inattendu : « %1 »").arg(extra.constFirst()), {}};
    for (const OptionRule& rule : optionRules()) {
        if (!parser.isSet(rule.name))
            continue;
        // Options without value receive the empty text, which their flag rules ignore.
        const QString value = rule.valueName.isEmpty() ? QString() : parser.value(rule.name);
        // The option's name goes in front of the rule's message, e.g. "--name-column attend un
        // numéro de colonne (1, 2, 3...) : « x »".
        if (const QString error = rule.apply(result, value); !error.isEmpty())
            return Failure{QStringLiteral("--%1 %2").arg(rule.name, error), {}};
    }
    if (const QString error = checkCombination(result); !error.isEmpty())
        return Failure{error, {}};
    return result;
}

// Only the roster subset of the rules is registered beside the caller's options, so a generate
// option such as --title is an unknown option here. checkCombination is not run, so --roster is
// not required; only the --no-sort conflict is checked. The parser keeps what it read even on
// failure, which lets the caller look for its help option first.
Result<GenerateOptions> parseRosterOptions(QCommandLineParser& parser,
                                           const QList<QCommandLineOption>& own,
                                           const QStringList& args) {
    static const QStringList kRosterOptions = {
        "roster",      "separator", "name-column", "first-name-column",
        "sort-column", "no-sort",   "descending",  "rows"};
    QList<QCommandLineOption> options = own;
    for (const OptionRule& rule : optionRules())
        if (kRosterOptions.contains(rule.name))
            options.append(rule.valueName.isEmpty()
                               ? QCommandLineOption(rule.name)
                               : QCommandLineOption(rule.name, {}, rule.valueName));
    const Result<void> parsed = parseOptions(parser, options, args);
    if (!parsed)
        return parsed.error();
    GenerateOptions result;
    for (const OptionRule& rule : optionRules()) {
        if (!kRosterOptions.contains(rule.name) || !parser.isSet(rule.name))
            continue;
        const QString value = rule.valueName.isEmpty() ? QString() : parser.value(rule.name);
        if (const QString error = rule.apply(result, value); !error.isEmpty())
            return Failure{QStringLiteral("--%1 %2").arg(rule.name, error), {}};
    }
    if (result.noSort && (result.sortColumn || result.descending))
        return Failure{
            Text::tr("--no-sort ne se combine ni avec --sort-column ni avec --descending"), {}};
    return result;
}

// Collects 0-based rows in a set and returns them sorted. For example, "5-7,3,6" with 10 rows
// gives {4,5,6} and {2}, the repeated 6 collapses, and the result is [2,4,5,6]. The empty text
// splits into one empty part and fails.
Result<QList<int>> parseRowSelection(const QString& text, int rowCount) {
    QSet<int> chosen;
    for (const QString& rawPart : text.split(u',')) {
        const QString part = rawPart.trimmed();
        // A dash always separates bounds, so "3-" and "-3" leave an empty bound that fails to
        // convert, and a negative number cannot be written.
        const QStringList bounds = part.split(u'-');
        bool firstOk = false;
        // Starts true because a single number has no second bound to read; `last` then equals
        // `first`.
        bool lastOk = true;
        const int first = bounds.value(0).trimmed().toInt(&firstOk);
        const int last = bounds.size() == 2 ? bounds.at(1).trimmed().toInt(&lastOk) : first;
        // "9-5" fails through first > last, and "1-2-3" through having three bounds.
        if (part.isEmpty() || bounds.size() > 2 || !firstOk || !lastOk || first > last)
            return Failure{Text::tr("--rows : « %1 » n'est ni un numéro de ligne ni un "
                                    "intervalle comme 5-9")
                               .arg(part),
                           {}};
        // Reported separately from malformed text so that the message can give the valid range,
        // e.g. « 40 » for a 31-row roster names 1 to 31.
        if (first < 1 || last > rowCount)
            return Failure{Text::tr("--rows : « %1 » sort des lignes du fichier (1 à %2)")
                               .arg(part)
                               .arg(rowCount),
                           {}};
        for (int row = first; row <= last; ++row)
            chosen.insert(row - 1);
    }
    // QSet keeps no order, so the rows are sorted after copying.
    QList<int> rows(chosen.begin(), chosen.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The whole help passes through tr as one block; it is written by hand, not built from
// optionRules, so any new or changed option must be described here as well.
QString generateHelpText() {
    return Text::tr(
        R"(Utilisation : vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]
             vizaro generate --roster FICHIER --photos DOSSIER --check-names [options]

Construit le trombinoscope d'une liste de noms et d'un dossier de photos, sans fenêtre.
Les photos JPG, JPEG et PNG du dossier (sans ses sous-dossiers), triées par nom dans l'ordre
naturel (photo9 avant photo10), sont associées une à une aux lignes retenues, prises de haut en
bas après le tri de la liste. Leurs nombres doivent être égaux. Sur un terminal, une barre
indique l'avancement sur la sortie d'erreur.

Fichiers :
  --roster FICHIER         liste de noms CSV ou TXT, une personne par ligne
  --photos DOSSIER         dossier des photos
  --output FICHIER         trombinoscope à écrire ; le format suit l'extension :
                           .pdf, .png, .jpg ou .jpeg, sinon BMP (.bmp)
  --print                  écrit plutôt un PDF pour impression, quelle que soit
                           l'extension : page au format du papier, noms et titres en
                           texte, photos à 300 points par pouce
  --paper FORMAT           papier du PDF pour impression : A4 (par défaut), A3 ou letter

Liste de noms (colonnes et lignes numérotées à partir de 1) :
  --separator SEP          séparateur des champs : ';' (par défaut), ',' ou tab
  --name-column N          colonne des noms de famille (1 par défaut)
  --first-name-column N    colonne des prénoms (2 par défaut)
  --ignore-first-name      n'écrit pas les prénoms sur le trombinoscope
  --sort-column N          trie la liste par cette colonne (1 par défaut) dans l'ordre
                           naturel, comme la fenêtre après le chargement du fichier
  --no-sort                garde l'ordre du fichier
  --descending             trie en ordre décroissant
  --rows LISTE             lignes retenues après le tri, par exemple 2-31 ou 1,3,5-9
                           (toutes par défaut)

Affichage :
  --title T                titre
  --subtitle S             sous-titre
  --ratio R                rapport largeur/hauteur de chaque case, de 0,2 à 5, écrit
                           « 0,75 » ou « 0.75 » (0,75 par défaut, ou si R n'est pas un nombre)
  --portrait               page en portrait (paysage par défaut)
  --background COULEUR     arrière-plan des photos : #RRVVBB ou un nom (white par défaut)

Autres :
  --copies                 copie aussi chaque photo sous le nom NOM.Prénom.ext dans le
                           dossier « Copies » à côté du trombinoscope
  --pair-by-name           associe à chaque ligne la photo dont le nom de fichier est fait
                           de ses nom et prénom, dans un ordre ou l'autre (« DUPONT Jean.jpg »,
                           « jean-dupont_2.png » ; majuscules, accents, espaces, tirets,
                           apostrophes et chiffres ignorés) au lieu de suivre l'ordre des
                           fichiers ; une ligne sans photo reçoit une silhouette, une photo
                           sans ligne est laissée de côté, et les deux sont nommées sur la
                           sortie d'erreur (« Sans photo : », « Photo sans personne : »)
  --group-by N             un trombinoscope par valeur de la colonne N (la classe), dans
                           l'ordre naturel des classes, chacun titré « TITRE – CLASSE » (ou
                           la classe seule sans --title) ; les photos d'une classe sont dans
                           le sous-dossier de --photos qui porte son nom, sinon dans --photos
                           lui-même avec --pair-by-name. Un .pdf contient une page par classe
                           avec un signet chacune (de même avec --print) ; .png, .jpg et .bmp
                           donnent un fichier par
                           classe, « NOM - CLASSE.ext » ; les copies vont dans Copies/CLASSE.
                           Une classe impossible à faire est nommée et rien n'est écrit
  --keep-going             avec --group-by : fait tout de même les autres classes
  --dry-run                n'écrit rien ; affiche chaque association (photo ou « - », nom,
                           prénom, séparés par une tabulation) puis la grille choisie
  --check-names            vérifie les associations : une photo dont le nom de fichier
                           contient un nom (« DUPONT Jean.jpg », pas « IMG_0042.jpg ») où
                           le nom de famille associé n'apparaît pas (sans tenir compte des
                           majuscules, accents, espaces, tirets et apostrophes) est
                           douteuse. Seule (sans --output ni --dry-run), n'écrit rien et
                           affiche chaque association douteuse (photo, nom, prénom, séparés
                           par une tabulation) ; sinon, les signale sur la sortie d'erreur
  -h, --help               affiche cette aide

Codes de sortie :
  0  trombinoscope enregistré (ou --dry-run terminé, ou --check-names seul sans
     association douteuse)
  1  refusé : rapport hors limites, nombre de photos différent du nombre de lignes
     (sans --pair-by-name), aucune ligne retenue, ou trop de photos pour la page
  2  erreur d'utilisation : option inconnue ou incomplète, liste de noms introuvable ou
     illisible, colonne ou ligne inexistante
  3  le trombinoscope ou son dossier ne peut pas être écrit
  4  --check-names seul : au moins une association douteuse
)");
}

} // namespace vizaro
