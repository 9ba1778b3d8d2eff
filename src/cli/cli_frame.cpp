/*
 * Runs `vizaro frame`: it turns the cell ratio into a crop ratio, then frames the named photos on
 * a pool of two workers, each with its own face finder. The outcomes reach a single handler in
 * photo order. That handler prints the dry-run lines, names photos with no face, several faces or
 * a tight framing, and raises the exit status. The status only rises, through std::max: a refused
 * photo gives 1 and a failed write gives 3, so a single failed write makes the run end with 3
 * whatever else happened.
 */
#include "cli/cli_frame.h"

#include "board/codecfile.h"
#include "cli/cli_options.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "photoedit/editmessages.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoedit/workingfolder.h"
#include "roster/batchrunner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

namespace vizaro {

namespace {

// Gives tr() the "CliFrame" context, the one the help text is marked in.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliFrame)
};

// Marked for translation only; it is translated when printed, in the "CliFrame" context.
const char kHelp[] = QT_TRANSLATE_NOOP(
    "CliFrame", R"(Utilisation : vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...

Cadre chaque portrait sur son visage, sur place, l'une après l'autre : le visage trouvé sur
la photo est placé au même endroit et à la même taille sur toutes, les yeux sur la ligne du
tiers supérieur, le visage centré, la tête (du sommet du crâne au menton) occupant à peu près
la moitié de la hauteur du cadre. Le cadre a les proportions de celui du gestionnaire
d'images pour les cases du trombinoscope :
  --ratio R              rapport largeur/hauteur de chaque case, écrit « 0,75 » ou « 0.75 »
                         (0,75 par défaut)
  --ignore-first-name    les cases n'affichent pas de prénom (la photo y est plus haute)
  --dry-run              n'écrit rien ; affiche pour chaque photo son cadre en pixels de la
                         photo redressée : PHOTO, x, y, largeur, hauteur, séparés par une
                         tabulation, ou PHOTO puis « - » quand aucun visage n'est trouvé ;
                         une photo laissée telle quelle a pour cadre la photo entière

Une photo trop serrée pour ce cadrage (un gros plan) reçoit le plus grand cadre qui garde les
yeux sur la ligne du tiers et le visage aussi centré que possible ; elle est signalée comme
serrée sur la sortie d'erreur. Une photo que le cadre couvrirait presque entièrement (98 % au
moins dans les deux sens) est laissée telle quelle, de même qu'une photo déjà aux proportions
du cadre dont les yeux sont sur la ligne du tiers et le visage à la taille voulue, à la
précision près avec laquelle un visage est trouvé : cadrer deux fois ne change rien la seconde
fois. Une photo sans visage est laissée telle quelle et nommée sur la sortie d'erreur, de
même qu'une photo où plusieurs visages se valent (plusieurs personnes : rien ne dit laquelle
est le portrait).
La photo cadrée est enregistrée redressée (JPEG de qualité 90 ou PNG selon son contenu), sans
ses métadonnées, écrite à côté de l'ancienne puis la remplaçant d'un seul coup. Un nom qui
commence par « - » se donne après « -- ».

Codes de sortie : 0 toutes les photos sont cadrées (ou l'étaient déjà), 1 une ou plusieurs
n'ont pas de visage, en ont plusieurs ou n'ont pas pu être lues, 2 erreur d'utilisation, 3 une
ou plusieurs n'ont pas pu être réenregistrées (elles sont laissées intactes).
)");

// Usage errors are reported under the name "vizaro frame".
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro frame"), error);
}

// Prints one stderr line: the message alone, or the message, a space and its detail when a detail
// is given.
void tell(const Failure& failure) {
    writeTo(stderr, failure.detail.isEmpty()
                        ? failure.message + u'\n'
                        : QStringLiteral("%1 %2\n").arg(failure.message, failure.detail));
}

using FramingOutcome = Result<PhotoFraming, FramingFailure>;

// Photos framed at once: a 12-megapixel photo cut the long way holds about 100 MB while it is
// written, so two at a time keep a class within 250 MB, and keep up with two decoding processes.
constexpr int kFramingWorkers = 2;

} // namespace

int runFrameCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption ratio(QStringLiteral("ratio"), QString(), QStringLiteral("R"));
    const QCommandLineOption ignoreFirstName(QStringLiteral("ignore-first-name"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    // The plain option parser is used, with no roster options. Help is tested before the parse
    // result, so --help is answered before any parse error.
    const Result<void> parsed = parseOptions(parser, {help, ratio, ignoreFirstName, dryRun}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliFrame", kHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    // Every positional argument is a photo; a name starting with "-" has to come after "--".
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(Text::tr("il manque les photos à cadrer."));

    // The ratio reaches cropRatioForCellRatio as text, defaulting to "0,75"; that function turns
    // the text, plus the no-first-name case, into the crop's ratio.
    const double cropRatio =
        cropRatioForCellRatio(parser.isSet(ratio) ? parser.value(ratio) : QStringLiteral("0,75"),
                              parser.isSet(ignoreFirstName));
    // Leftover working folders are cleared only on a writing run, before any photo is framed, so a
    // dry run changes nothing on disk.
    const bool writing = !parser.isSet(dryRun);
    if (writing)
        removeLeftoverWorkingFolders();
    // A writing run reads, plans and writes through framePhotoFile. A dry run only reads and
    // plans, so its failures carry written = false and can raise the status to 1 but never to 3.
    const auto frameOne = [&](FaceFinder& finder,
                              const QString& file) -> Result<PhotoFraming, FramingFailure> {
        if (writing)
            return framePhotoFile(finder, file, cropRatio);
        const Result<QByteArray> bytes = codec::readPhotoBytes(file);
        if (!bytes)
            return FramingFailure{bytes.error(), false};
        const Result<PhotoFraming> plan = planFraming(finder, *bytes, file, cropRatio);
        if (!plan)
            return FramingFailure{plan.error(), false};
        return *plan;
    };
    // Each worker has its own face finder (a detector is not shared between threads), made at
    // its first photo; what is printed keeps the order of the photos.
    BatchRunner runner(kFramingWorkers);
    // One slot per worker, empty until that worker's first photo. The slot index is the worker
    // number, so each finder is used only by its own worker.
    std::vector<std::unique_ptr<FaceFinder>> finders(size_t(runner.workerCount()));
    // Starts at kExitDone and is only raised by the outcome handler.
    int status = kExitDone;
    runner.runInOrder(
        int(files.size()),
        [&](int i, int worker) {
            std::unique_ptr<FaceFinder>& finder = finders[size_t(worker)];
            if (!finder)
                finder = std::make_unique<FaceFinder>();
            return frameOne(*finder, files.at(i));
        },
        [&](int i, FramingOutcome&& framing) {
            const QString& file = files.at(i);
            // The failure's `written` flag chooses the status: 3 when writing back failed (the
            // photo is left intact), 1 when the photo could not be read or planned.
            if (!framing) {
                tell(framing.error());
                status =
                    std::max(status, framing.error().written ? kExitCannotWrite : kExitRefused);
                return;
            }
            const bool noFace = framing->kind == PhotoFraming::Kind::NoFace;
            // Dry-run line: the photo, then x, y, width and height of its frame, separated by
            // tabs. A photo with no face gets "-" instead of the four numbers.
            if (!writing) {
                const QRect frame = framing->frame;
                writeTo(stdout, noFace ? file + QStringLiteral("\t-\n")
                                       : QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                                             .arg(file)
                                             .arg(frame.x())
                                             .arg(frame.y())
                                             .arg(frame.width())
                                             .arg(frame.height()));
            }
            // No face and several faces each set at least 1. A tight framing is only reported; the
            // photo is still framed and the status is unchanged.
            if (noFace) {
                writeTo(stderr, Text::tr("Aucun visage trouvé sur la photo %1 : elle est "
                                         "laissée telle quelle.\n")
                                    .arg(quotedPath(file)));
                status = std::max(status, kExitRefused);
            } else if (framing->kind == PhotoFraming::Kind::SeveralFaces) {
                writeTo(stderr, Text::tr("Plusieurs visages sur la photo %1 : elle est "
                                         "laissée telle quelle.\n")
                                    .arg(quotedPath(file)));
                status = std::max(status, kExitRefused);
            } else if (framing->tight) {
                writeTo(stderr, Text::tr("La photo %1 est serrée : le visage y est trop près "
                                         "des bords pour le cadrage habituel.\n")
                                    .arg(quotedPath(file)));
            }
        });
    return status;
}

} // namespace vizaro
