// Options and help of `vizaro generate`.
#include "app/cli_generate.h"

#include <QSet>
#include <algorithm>

namespace vizaro {

namespace {

// Option names without their "--". Each one takes a value, given either after "=" or as the next
// argument.
const QStringList kValueOptions = {
    QStringLiteral("roster"),      QStringLiteral("photos"),
    QStringLiteral("output"),      QStringLiteral("separator"),
    QStringLiteral("name-column"), QStringLiteral("first-name-column"),
    QStringLiteral("sort-column"), QStringLiteral("rows"),
    QStringLiteral("title"),       QStringLiteral("subtitle"),
    QStringLiteral("ratio"),       QStringLiteral("background"),
};

// Flags take no value. A flag written with "=", such as "--copies=1", is not in the value list
// either, so it is reported as an unknown option.
const QStringList kFlagOptions = {
    QStringLiteral("ignore-first-name"), QStringLiteral("no-sort"), QStringLiteral("descending"),
    QStringLiteral("portrait"),          QStringLiteral("copies"),  QStringLiteral("dry-run"),
};

std::optional<QChar> separatorFrom(const QString& text) {
    // Only exact matches count: no trimming is done, so " ;" is refused. A literal tab character
    // or "tab" in any case ("TAB", "Tab") gives a tab.
    if (text == u";" || text == u",")
        return text.at(0);
    if (text == u"\t" || text.compare(u"tab", Qt::CaseInsensitive) == 0)
        return QChar(u'\t');
    return std::nullopt;
}

std::optional<int> columnFrom(const QString& text) {
    bool ok = false;
    // Trimming lets " 3 " give 3; "0", "-1" and "2x" give no column.
    const int column = text.trimmed().toInt(&ok);
    if (!ok || column < 1)
        return std::nullopt;
    return column;
}

// Stores one option's value; returns the French error, or the empty text.
QString applyValue(GenerateOptions& options, const QString& name, const QString& value) {
    // The message is built up front but returned only by the column branch.
    const QString columnError = QStringLiteral("--%1 attend un numéro de colonne (1, 2, 3...) : "
                                               "« %2 »")
                                    .arg(name, value);
    // A repeated option simply overwrites the earlier value, so the last one wins. The final else
    // handles the three column options, because the caller passes only names from kValueOptions.
    if (name == u"roster")
        options.rosterPath = value;
    else if (name == u"photos")
        options.photoFolder = value;
    else if (name == u"output")
        options.outputPath = value;
    else if (name == u"rows")
        options.rows = value;
    else if (name == u"title")
        options.title = value;
    else if (name == u"subtitle")
        options.subtitle = value;
    else if (name == u"ratio")
        options.ratio = value;
    else if (name == u"separator") {
        const std::optional<QChar> separator = separatorFrom(value);
        if (!separator)
            return QStringLiteral("--separator attend « ; », « , » ou « tab » : « %1 »").arg(value);
        options.separator = *separator;
    } else if (name == u"background") {
        QColor colour = QColor::fromString(value);
        if (!colour.isValid())
            return QStringLiteral("--background attend une couleur (#RRVVBB ou un nom comme "
                                  "« white ») : « %1 »")
                .arg(value);
        // QColor::fromString also accepts an alpha (#AARRGGBB); forcing 255 keeps the photo
        // background opaque.
        colour.setAlpha(255);
        options.background = colour;
    } else {
        const std::optional<int> column = columnFrom(value);
        if (!column)
            return columnError;
        if (name == u"name-column")
            options.nameColumn = column;
        else if (name == u"first-name-column")
            options.firstNameColumn = column;
        else
            options.sortColumn = column;
    }
    return {};
}

// The final else is --dry-run. This is called only with names from kFlagOptions, and a repeated
// flag changes nothing.
void applyFlag(GenerateOptions& options, const QString& name) {
    if (name == u"ignore-first-name")
        options.ignoreFirstName = true;
    else if (name == u"no-sort")
        options.noSort = true;
    else if (name == u"descending")
        options.descending = true;
    else if (name == u"portrait")
        options.portrait = true;
    else if (name == u"copies")
        options.copies = true;
    else
        options.dryRun = true;
}

// Rules between options, once all are read.
QString checkCombination(const GenerateOptions& options) {
    // Checked in order, so the first missing option is the one reported. --output may be left out
    // only with --dry-run. Because this runs after every argument has been read, "--sort-column 2
    // --no-sort" is refused just as the reverse order is.
    if (options.rosterPath.isEmpty())
        return QStringLiteral("l'option --roster FICHIER est obligatoire");
    if (options.photoFolder.isEmpty())
        return QStringLiteral("l'option --photos DOSSIER est obligatoire");
    if (options.outputPath.isEmpty() && !options.dryRun)
        return QStringLiteral("l'option --output FICHIER est obligatoire (sauf avec --dry-run)");
    if (options.noSort && (options.sortColumn || options.descending))
        return QStringLiteral("--no-sort ne se combine ni avec --sort-column ni avec --descending");
    return {};
}

} // namespace

GenerateArguments parseGenerateArguments(const QStringList& args) {
    GenerateArguments parsed;
    GenerateOptions& options = parsed.options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Help stops the parse at once, before the combination check, so "--help --bogus" gives
        // help. An error that comes earlier wins, though: "--bogus --help" gives the error.
        if (arg == u"--help" || arg == u"-h") {
            options.help = true;
            return parsed;
        }
        // A lone "--" and anything without "--", such as "-x" or a stray path, is unexpected.
        if (!arg.startsWith(u"--") || arg.size() == 2) {
            parsed.error = QStringLiteral("argument inattendu : « %1 »").arg(arg);
            return parsed;
        }
        const qsizetype equals = arg.indexOf(u'=');
        // The name stops at the first "=". For "--title=A=B", equals is 7, the name is mid(2, 5) =
        // "title", and the value is "A=B".
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        if (kFlagOptions.contains(name) && equals < 0) {
            applyFlag(options, name);
            continue;
        }
        if (!kValueOptions.contains(name)) {
            parsed.error = QStringLiteral("option inconnue : « %1 »").arg(arg);
            return parsed;
        }
        QString value;
        if (equals >= 0) {
            value = arg.mid(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            parsed.error = QStringLiteral("l'option --%1 attend une valeur").arg(name);
            return parsed;
        }
        // The first bad value ends the parse with its message.
        parsed.error = applyValue(options, name, value);
        if (!parsed.ok())
            return parsed;
    }
    parsed.error = checkCombination(options);
    return parsed;
}

// Turns a list of 1-based rows or inclusive ranges into sorted 0-based positions with no
// duplicates. For example, "5-7,2,6" with 10 rows collects {4, 5, 6, 1} and returns [1, 4, 5, 6].
// error must point to a string.
std::optional<QList<int>> parseRowSelection(const QString& text, int rowCount, QString* error) {
    QSet<int> chosen;
    for (const QString& rawPart : text.split(u',')) {
        const QString part = rawPart.trimmed();
        // "-3" splits into "" and "3", so the empty first bound fails toInt and the part is
        // refused as malformed. Spaces around the dash, as in "2 - 4", are allowed.
        const QStringList bounds = part.split(u'-');
        bool firstOk = false;
        bool lastOk = true;
        const int first = bounds.value(0).trimmed().toInt(&firstOk);
        const int last = bounds.size() == 2 ? bounds.at(1).trimmed().toInt(&lastOk) : first;
        // This refuses empty parts (empty text, "1,,2" or a trailing comma), more than one dash,
        // non-numbers or overflowing numbers, and reversed ranges such as "9-5".
        if (part.isEmpty() || bounds.size() > 2 || !firstOk || !lastOk || first > last) {
            *error = QStringLiteral("--rows : « %1 » n'est ni un numéro de ligne ni un intervalle "
                                    "comme 5-9")
                         .arg(part);
            return std::nullopt;
        }
        // The range is checked before the loop, so a huge range like "1-100000" is refused instead
        // of being walked. With 0 rows, every number is out of range.
        if (first < 1 || last > rowCount) {
            *error = QStringLiteral("--rows : « %1 » sort des lignes du fichier (1 à %2)")
                         .arg(part)
                         .arg(rowCount);
            return std::nullopt;
        }
        for (int row = first; row <= last; ++row)
            chosen.insert(row - 1);
    }
    QList<int> rows(chosen.begin(), chosen.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString generateHelpText() {
    // The raw literal keeps line breaks and quotes as typed, and the text ends with the newline
    // before )".
    return QString::fromUtf8(
        R"(Utilisation : vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]

Construit le trombinoscope d'une liste de noms et d'un dossier de photos, sans fenêtre.
Les photos JPG, JPEG et PNG du dossier (sans ses sous-dossiers), triées par nom dans l'ordre
naturel (photo9 avant photo10), sont associées une à une aux lignes retenues, prises de haut en
bas après le tri de la liste. Leurs nombres doivent être égaux.

Fichiers :
  --roster FICHIER         liste de noms CSV ou TXT, une personne par ligne
  --photos DOSSIER         dossier des photos
  --output FICHIER         trombinoscope à écrire ; le format suit l'extension :
                           .pdf, .png, .jpg ou .jpeg, sinon BMP (.bmp)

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
  --dry-run                n'écrit rien ; affiche chaque association (photo, nom, prénom,
                           séparés par une tabulation) puis la grille choisie
  -h, --help               affiche cette aide

Codes de sortie :
  0  trombinoscope enregistré (ou --dry-run terminé)
  1  refusé : rapport hors limites, nombre de photos différent du nombre de lignes,
     aucune ligne retenue, ou trop de photos pour la page
  2  erreur d'utilisation : option inconnue ou incomplète, liste de noms introuvable ou
     illisible, colonne ou ligne inexistante
  3  le trombinoscope ou son dossier ne peut pas être écrit
)");
}

} // namespace vizaro
